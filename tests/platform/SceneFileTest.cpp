/*
 * Checks scenes kept as JSON documents: field values, references by path, templates, error reports
 * and loads requested during a build. Two small component types are registered by name with their
 * fields; a test builds a document into a scene and then inspects the objects found by path and
 * the list of errors in the report. Building goes on past a faulty entry, so a test can check both
 * the message and what was loaded around it. The registry, the template library and the log sink
 * are global, which is why the fixture prepares them before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneFile.h"
#include "support/TempDir.h"

namespace plat {
namespace {

// Has a field for each kind of value the documents here use: numbers, text, a flag, a vector, a
// reference to an object, one to a component, and a list of those. The initial values matter,
// since tests compare with 3, 1.5 and false to show that a field was left alone.
class Marker : public Component {
  public:
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    bool flag = false;
    Vec3 offset;
    GameObject* target = nullptr;
    Marker* peer = nullptr;
    std::vector<Marker*> list;
    // What Awake saw, to show fields are set before it runs.
    int countAtAwake = -1;
    bool awoken = false;
    void Awake() override {
        countAtAwake = count;
        awoken = true;
    }
};

// Asks for another scene from inside Awake, while its own scene is still being built. A negative
// index, the default, asks for nothing.
class Loader : public Component {
  public:
    int sceneToLoad = -1;
    void Awake() override {
        if (sceneToLoad >= 0) Engine::Get().LoadScene(sceneToLoad);
    }
};

class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        PrefabLibrary::Clear();
        // The layer has to be defined before a document names it, since an unknown layer name is
        // reported as an error.
        LayerMask::Define("Room");
        // The text is the key used in documents and the member pointer says where the value goes.
        // The type of the member decides which JSON form is accepted: an array of 3 numbers for
        // offset, a path or null for target.
        ComponentRegistry::Get()
            .Register<Marker>("Marker")
            .Field("count", &Marker::count)
            .Field("speed", &Marker::speed)
            .Field("label", &Marker::label)
            .Field("flag", &Marker::flag)
            .Field("offset", &Marker::offset)
            .Field("target", &Marker::target)
            .Field("peer", &Marker::peer)
            .Field("list", &Marker::list);
        ComponentRegistry::Get().Register<Loader>("Loader").Field("sceneToLoad",
                                                                  &Loader::sceneToLoad);
        // Swallows the log output, as several tests provoke errors on purpose. The former sink is
        // kept so that TearDown can put it back.
        m_oldSink = Log::SetSink([](LogLevel, std::string_view) {});
    }
    void TearDown() override {
        Log::SetSink(m_oldSink);
        PrefabLibrary::Clear();
        Engine::Reset();
    }
    // Gives null both when no object stands at the path and when the object has no Marker. Callers
    // that dereference the result at once rely on the document having been built.
    static Marker* MarkerAt(Scene& s, std::string_view path) {
        GameObject* o = s.Find(path);
        return o ? o->GetComponent<Marker>() : nullptr;
    }
    Log::Sink m_oldSink;
};

// A refers to B and B/Child, which stand after it, so these references can be resolved only once
// the later objects exist. B sets no field, and Child starts inactive.
const char* kScene = R"({
  "objects": [
    { "name": "A", "layer": "Room", "tag": "Player", "position": [1, 2, 3],
      "components": [ { "type": "Marker", "count": 7, "speed": 0.25, "label": "first",
                        "flag": true, "offset": [0, 1, 0], "target": "B/Child",
                        "peer": "B", "list": ["B", null, "A"] } ] },
    { "name": "B",
      "components": [ { "type": "Marker" } ],
      "children": [ { "name": "Child", "active": false,
                      "components": [ { "type": "Marker", "count": 9 } ] } ] }
  ]
})";

TEST_F(SceneFileTest, FieldsAndForwardReferencesAreSetBeforeAwake) {
    Scene& s = *Engine::Get().activeScene();
    LoadReport r = SceneFile::Build(Json::parse(kScene), "test", s);
    // The message is evaluated only when the check fails, so front() is not called on the empty
    // list of a good load.
    EXPECT_TRUE(r.ok()) << r.errors.front();
    Marker* a = MarkerAt(s, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->countAtAwake, 7);
    EXPECT_FLOAT_EQ(a->speed, 0.25f);
    EXPECT_EQ(a->label, "first");
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->offset, Vec3(0, 1, 0));
    EXPECT_EQ(a->target, s.Find("B/Child"));
    // The document names an object by path; for a field that points to a component, the Marker on
    // that object is stored.
    EXPECT_EQ(a->peer, MarkerAt(s, "B"));
    ASSERT_EQ(a->list.size(), 3u);
    EXPECT_EQ(a->list[0], MarkerAt(s, "B"));
    // A null entry keeps its place, so positions in the list match those in the document.
    EXPECT_EQ(a->list[1], nullptr);
    EXPECT_EQ(a->list[2], a);
    EXPECT_EQ(s.Find("A")->layer(), LayerMask::NameToLayer("Room"));
    EXPECT_EQ(s.Find("A")->tag(), "Player");
    EXPECT_EQ(s.Find("A")->transform()->position(), Vec3(1, 2, 3));
    // Untouched fields keep their defaults; an inactive object waits to wake.
    EXPECT_EQ(MarkerAt(s, "B")->count, 3);
    EXPECT_FALSE(MarkerAt(s, "B/Child")->awoken);
    // Waking happens within this call: no frame is run before the next check.
    s.Find("B/Child")->SetActive(true);
    EXPECT_EQ(MarkerAt(s, "B/Child")->countAtAwake, 9);
}

TEST_F(SceneFileTest, SavedSceneLoadsBackToTheSameDocument) {
    Scene& s = *Engine::Get().activeScene();
    SceneFile::Build(Json::parse(kScene), "test", s);
    Json saved = SceneFile::Save(s);
    Scene copy("copy", -1);
    LoadReport r = SceneFile::Build(saved, "saved", copy);
    EXPECT_TRUE(r.ok());
    // Compares two saves with each other and not with the handwritten text, which may leave out
    // values that a save writes.
    EXPECT_EQ(SceneFile::Save(copy), saved);
    EXPECT_EQ(saved["objects"][0]["components"][0]["label"], "first");
    // 0.25 is exact in binary, so passing through a float field does not change it.
    EXPECT_EQ(saved["objects"][0]["components"][0]["speed"], 0.25);
    EXPECT_EQ(saved["objects"][1]["children"][0]["active"], false);
}

TEST_F(SceneFileTest, AChangedFileIsSeenAtTheNextLoad) {
    const mh::test::TempDir dir("mh-scenefile-test");
    auto path = dir.file("Level.json");
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // next load reads it.
    auto write = [&](int count) {
        std::ofstream(path) << R"({ "objects": [ { "name": "M", "components": [
            { "type": "Marker", "count": )"
                            << count << " } ] } ] }";
    };
    write(11);
    // Registered once and loaded twice, by index and by name: the builder has to read the file at
    // each load and not keep the first document.
    Engine::Get().RegisterScene(3, "Level", SceneFile::Builder(path));
    Engine::Get().LoadScene(3);
    EXPECT_EQ(MarkerAt(*Engine::Get().activeScene(), "M")->countAtAwake, 11);
    write(12);
    Engine::Get().LoadScene("Level");
    EXPECT_EQ(MarkerAt(*Engine::Get().activeScene(), "M")->countAtAwake, 12);
}

TEST_F(SceneFileTest, ProblemsNameTheFileAndObjectAndTheRestStillLoads) {
    const char* bad = R"({ "objects": [
      { "name": "Rooms", "children": [ { "name": "Vault", "layer": "NoSuchLayer", "colour": 1,
        "components": [
          { "type": "Marker", "cuont": 4, "count": "many", "label": "kept", "peer": "Nowhere",
            "list": ["Rooms/Vault", "Missing"] },
          { "type": "NoSuchType" } ] } ] } ] })";
    Scene& s = *Engine::Get().activeScene();
    LoadReport r = SceneFile::Build(Json::parse(bad), "scenes/World9.json", s);
    // Compared as a whole, order included. The unknown component type comes ahead of the field
    // errors of the Marker that stands before it in the document.
    std::vector<std::string> expected = {
        "scenes/World9.json: Rooms/Vault: layer: no layer \"NoSuchLayer\"",
        "scenes/World9.json: Rooms/Vault: unknown key 'colour'",
        "scenes/World9.json: Rooms/Vault: no component type 'NoSuchType'",
        "scenes/World9.json: Rooms/Vault: Marker: no field 'cuont'",
        "scenes/World9.json: Rooms/Vault: Marker.count: expected a number",
        "scenes/World9.json: Rooms/Vault: Marker.peer: no object at 'Nowhere'",
        "scenes/World9.json: Rooms/Vault: Marker.list: [1]: no object at 'Missing'",
    };
    EXPECT_EQ(r.errors, expected);
    Marker* m = MarkerAt(s, "Rooms/Vault");
    ASSERT_NE(m, nullptr);
    // The text "many" was refused, so count keeps its default, while label in the same component
    // is still set.
    EXPECT_EQ(m->count, 3);
    EXPECT_EQ(m->label, "kept");
    ASSERT_EQ(m->list.size(), 2u);
    EXPECT_EQ(m->list[0], m);
    // An unresolved path leaves a null in its slot and does not shorten the list.
    EXPECT_EQ(m->list[1], nullptr);
}

TEST_F(SceneFileTest, ValuesOfTheWrongFormKeepTheirDefaults) {
    struct Case {
        const char* field;
        const char* value;
        const char* message;
    };
    // 4294967296 is 2^32, one more than 32 unsigned bits can hold, so it fails on range; 2.5 would
    // be in range but is not whole.
    const Case cases[] = {
        {"count", "2.5", "expected a whole number"},
        {"count", "4294967296", "number out of range"},
        {"speed", "\"fast\"", "expected a number"},
        {"flag", "1", "expected true or false"},
        {"offset", "[1, 2]", "expected an array of 3 numbers"},
        {"target", "5", "expected a reference path or null"},
        {"list", "{}", "expected an array"},
    };
    for (const Case& c : cases) {
        // Drops the objects of the case before. The registered types outlast the reset, or Marker
        // would be unknown here.
        Engine::Reset();
        // The literal ends with an opening quote that is closed after the field name, so the first
        // case gives a component with "count": 2.5.
        std::string doc =
            std::string(R"({ "objects": [ { "name": "M", "components": [ { "type": "Marker", ")") +
            c.field + "\": " + c.value + " } ] } ] }";
        Scene& s = *Engine::Get().activeScene();
        LoadReport r = SceneFile::Build(Json::parse(doc), "f", s);
        ASSERT_EQ(r.errors.size(), 1u) << c.field;
        EXPECT_EQ(r.errors[0], std::string("f: M: Marker.") + c.field + ": " + c.message);
        Marker* m = MarkerAt(s, "M");
        EXPECT_EQ(m->count, 3);
        EXPECT_FLOAT_EQ(m->speed, 1.5f);
        EXPECT_FALSE(m->flag);
    }
}

TEST_F(SceneFileTest, TemplateReferencesStayInsideEachInstance) {
    // A path that begins with a dot is taken from the object holding the component: ./Left is its
    // own child and a lone dot is itself. This lets each instance point into its own tree.
    PrefabLibrary::Add("Pair", Json::parse(R"({ "name": "Pair",
        "components": [ { "type": "Marker", "target": "./Left", "peer": "." } ],
        "children": [ { "name": "Left" } ] })"));
    // An entry can add to its template: One sets a position and Two gains a further child.
    const char* scene = R"({ "objects": [
        { "name": "One", "prefab": "Pair", "position": [5, 0, 0] },
        { "name": "Two", "prefab": "Pair", "children": [ { "name": "Extra" } ] } ] })";
    Scene& s = *Engine::Get().activeScene();
    LoadReport r = SceneFile::Build(Json::parse(scene), "f", s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(MarkerAt(s, "One")->target, s.Find("One/Left"));
    EXPECT_EQ(MarkerAt(s, "Two")->target, s.Find("Two/Left"));
    EXPECT_EQ(MarkerAt(s, "One")->peer, MarkerAt(s, "One"));
    EXPECT_EQ(s.Find("One")->transform()->position(), Vec3(5, 0, 0));
    EXPECT_NE(s.Find("Two/Extra"), nullptr);

    // The parent also has a child named Left, so the check below shows that the path starts at the
    // new object and not at its parent.
    GameObject* three = SceneFile::Instantiate("Pair", s.Find("One")->transform());
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->GetComponent<Marker>()->target,
              three->transform()->Find("Left")->gameObject());
    EXPECT_TRUE(three->GetComponent<Marker>()->awoken);
    // Saved on its own, the tree keeps its references relative.
    Json saved = SceneFile::SaveObject(*three);
    EXPECT_EQ(saved["components"][0]["target"], "./Left");
    EXPECT_EQ(saved["components"][0]["peer"], ".");
}

TEST_F(SceneFileTest, AMissingTemplateIsReportedAndLeavesAnEmptyObject) {
    Scene& s = *Engine::Get().activeScene();
    LoadReport r = SceneFile::Build(
        Json::parse(R"({ "objects": [ { "name": "Hud", "prefab": "NoSuchTemplate" } ] })"), "f", s);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("f: Hud: no template 'NoSuchTemplate'"), std::string::npos);
    EXPECT_NE(s.Find("Hud"), nullptr);
    // There is no report to carry the problem here, so the direct call tells it by returning null.
    EXPECT_EQ(SceneFile::Instantiate("NoSuchTemplate"), nullptr);
}

TEST_F(SceneFileTest, ALoadAskedForWhileASceneIsBuiltFollowsTheBuild) {
    // Loading scene 1 runs this builder. L wakes and asks for scene 2, and the request is held
    // until the build is done; switching at once would take away the scene that is still being
    // filled.
    Engine::Get().RegisterScene(1, "First", [](Scene& s) {
        SceneFile::Build(Json::parse(R"({ "objects": [
            { "name": "L", "components": [ { "type": "Loader", "sceneToLoad": 2 } ] },
            { "name": "Late", "components": [ { "type": "Marker" } ] } ] })"),
                         "first", s);
    });
    Engine::Get().RegisterScene(2, "Second", [](Scene& s) {
        SceneFile::Build(
            Json::parse(
                R"({ "objects": [ { "name": "M", "components": [ { "type": "Marker" } ] } ] })"),
            "second", s);
    });
    Engine::Get().LoadScene(1);
    // No frame is run in between: the held request is carried out before the outer LoadScene
    // returns.
    EXPECT_EQ(Engine::Get().activeScene()->name(), "Second");
    EXPECT_TRUE(MarkerAt(*Engine::Get().activeScene(), "M")->awoken);
}

}  // namespace
}  // namespace plat
