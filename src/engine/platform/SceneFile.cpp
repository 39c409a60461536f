/*
 * Turns JSON documents into scene objects and back. Loading takes two passes through one Reader:
 * the first creates objects and components and queues each component's JSON, the second fills the
 * queued fields, so a reference may name an object that appears later in the document. Problems
 * are logged and added to a LoadReport, and reading goes on with the next key or entry where it
 * can. Template documents come from a cache keyed by name, which nested entries and direct
 * instantiation share. Saving walks the object tree and leaves out most default values.
 */
#include "platform/SceneFile.h"

#include <map>
#include <memory>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace plat {
namespace {

// Bounds templates that include each other or themselves, which would otherwise recurse without
// end. Scene entries start at depth 0 and each nested template adds 1, so an entry at depth 16 may
// no longer name a template.
constexpr int kMaxTemplateDepth = 16;

/// The path of `o` from `root` ("." for the root, "./A/B" below it), or its
/// scene path when it lies outside the tree.
std::string RelativePath(const GameObject& root, const GameObject* o) {
    if (!o) return {};
    if (o == &root) return ".";
    std::string rel;
    // Climbs from the object towards the root, putting each name in front. For B under A under the
    // root, rel becomes "B", then "A/B", and reaching the root gives "./A/B". If the climb runs
    // out of parents first, the object lies outside the tree.
    for (const Transform* t = o->transform(); t; t = t->parent()) {
        if (t == root.transform()) return "./" + rel;
        rel = rel.empty() ? t->gameObject()->name() : t->gameObject()->name() + "/" + rel;
    }
    return o->Path();
}

// Serves one load. ApplyFields must run after the last ReadObject or ReadTemplate call, since
// until then the components exist but hold none of the values from the document.
class Reader {
  public:
    Reader(Scene& scene, LoadReport& report) : m_scene(scene), m_report(report) {}

    /// Reads a template document: its root becomes the root of "./" paths.
    GameObject* ReadTemplate(const Json& doc, Transform* parent, const std::string& label,
                             int depth) {
        return ReadObject(doc, parent, nullptr, true, label, depth);
    }

    // Creates the object for one entry, then its components and children, and returns null only
    // when the entry is not a JSON object. `localRoot` is what "./" paths start from; it is null
    // for entries of a scene file. `templateRoot` marks the top entry of a template, which becomes
    // that root itself.
    GameObject* ReadObject(const Json& j, Transform* parent, GameObject* localRoot,
                           bool templateRoot, const std::string& label, int depth) {
        const std::string where = parent ? parent->gameObject()->Path() + "/" : std::string();
        if (!j.is_object()) {
            Error(label, where + "?", "expected an object");
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Error(label, where + name, "name: expected a string");
        }

        GameObject* obj = nullptr;
        GameObject* innerRoot = localRoot;  // root of "./" paths for this entry's own keys
        if (auto it = j.find("prefab"); it != j.end()) {
            std::string err;
            const Json* doc = nullptr;
            if (!it->is_string())
                err = "prefab: expected a template name";
            else if (depth >= kMaxTemplateDepth)
                err = "templates nest more than " + std::to_string(kMaxTemplateDepth) + " deep";
            else
                doc = PrefabLibrary::Find(it->get<std::string>(), &err);
            if (doc)
                obj = ReadTemplate(*doc, parent, PrefabLibrary::PathOf(it->get<std::string>()),
                                   depth + 1);
            // A missing or unreadable template still yields an empty object, so the entry's other
            // keys and children are read and the hierarchy keeps its shape. An empty `err` here
            // means the document was found but was not a JSON object.
            if (!obj) {
                Error(label, where + name, err.empty() ? "the template could not be read" : err);
                obj = m_scene.CreateObject(name, parent);
            }
            // The entry's name replaces the one set inside the template, so several uses of one
            // template can be told apart by path.
            obj->SetName(name);
            // In other entries "./" in the entry's own components keeps pointing at the root of
            // the enclosing document; the nested template's components were already queued with
            // their own root.
            if (templateRoot) innerRoot = obj;
        } else {
            obj = m_scene.CreateObject(name, parent);
            if (templateRoot) innerRoot = obj;
        }

        // The remaining keys are applied on top of whatever the template set up, which is why
        // "name" and "prefab" had to be handled first: they decide which object exists.
        for (auto& [key, value] : j.items()) {
            if (key == "name" || key == "prefab") continue;
            if (key == "active") {
                if (value.is_boolean())
                    obj->SetActive(value.get<bool>());
                else
                    Error(label, obj->Path(), "active: expected true or false");
            } else if (key == "layer") {
                ReadLayer(value, *obj, label);
            } else if (key == "tag") {
                if (value.is_string())
                    obj->SetTag(value.get<std::string>());
                else
                    Error(label, obj->Path(), "tag: expected a string");
            } else if (key == "position" || key == "rotation" || key == "scale") {
                ReadTransform(key, value, *obj, label);
            } else if (key == "components") {
                if (!value.is_array()) {
                    Error(label, obj->Path(), "components: expected an array");
                    continue;
                }
                for (const Json& c : value) AddComponent(c, *obj, innerRoot, label);
            } else if (key == "children") {
                if (!value.is_array()) {
                    Error(label, obj->Path(), "children: expected an array");
                    continue;
                }
                // Children keep the same depth because it counts nested templates, not levels of
                // the hierarchy. They also inherit the root for "./" paths.
                for (const Json& c : value)
                    ReadObject(c, obj->transform(), innerRoot, false, label, depth);
            } else {
                Error(label, obj->Path(), "unknown key '" + key + "'");
            }
        }
        return obj;
    }

    /// Second pass: every object exists, so references resolve.
    void ApplyFields() {
        // Entries are handled in the order they were queued. A nested template is read completely
        // before the keys of the entry using it, so its component fields are applied first.
        for (const Pending& p : m_pending) {
            for (auto& [key, value] : p.json->items()) {
                if (key == "type") continue;
                if (key == "enabled") {
                    if (value.is_boolean())
                        p.component->SetEnabled(value.get<bool>());
                    else
                        Error(p.label, p.object->Path(),
                              p.type->name + ".enabled: expected true or false");
                    continue;
                }
                const FieldInfo* f = p.type->FindField(key);
                if (!f) {
                    Error(p.label, p.object->Path(), p.type->name + ": no field '" + key + "'");
                    continue;
                }
                FieldContext ctx;
                GameObject* localRoot = p.localRoot;
                // The root is the one queued with this component, so "./" means the template the
                // component was written in, even when one load mixes several templates.
                ctx.resolve = [this, localRoot](std::string_view path) {
                    return Resolve(path, localRoot);
                };
                const std::string prefix = p.type->name + "." + key + ": ";
                // Captures `p` and `prefix` by reference, so the callback is valid only during
                // this loop step and must not be kept by a field reader.
                ctx.error = [this, &p, &prefix](std::string m) {
                    Error(p.label, p.object->Path(), prefix + m);
                };
                f->read(*p.component, value, ctx);
            }
        }
        m_pending.clear();
    }

  private:
    // A component waiting for its fields. `json` points into the source document and is not owned,
    // so that document must stay alive and unchanged until ApplyFields has run. The label is a
    // copy, because the string it came from may be a temporary.
    struct Pending {
        Component* component;
        const ComponentType* type;
        const Json* json;
        GameObject* object;
        GameObject* localRoot;
        std::string label;
    };

    // Adds the component at once but leaves its fields for the second pass. An entry without a
    // string "type", or with an unregistered one, is reported and skipped; the object and its
    // other components are kept.
    void AddComponent(const Json& c, GameObject& obj, GameObject* localRoot,
                      const std::string& label) {
        auto t = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || t == c.end() || !t->is_string()) {
            Error(label, obj.Path(), "a component needs a \"type\" name");
            return;
        }
        const ComponentType* type = ComponentRegistry::Get().Find(t->get<std::string>());
        if (!type) {
            Error(label, obj.Path(), "no component type '" + t->get<std::string>() + "'");
            return;
        }
        Component* comp = type->add(obj);
        m_pending.push_back({comp, type, &c, &obj, localRoot, label});
    }

    void ReadLayer(const Json& v, GameObject& obj, const std::string& label) {
        // Stays -1 for values that are neither a string nor an integer, such as true or 2.5, so
        // these fail the range check below and share its error message.
        int layer = -1;
        if (v.is_string())
            layer = LayerMask::NameToLayer(v.get<std::string>());
        else if (v.is_number_integer())
            layer = v.get<int>();
        if (layer < 0 || layer >= LayerMask::kLayerCount) {
            Error(label, obj.Path(), "layer: no layer " + v.dump());
            return;
        }
        obj.SetLayer(layer);
    }

    // Values are local to the parent, and rotation is given as Euler angles. When the value cannot
    // be read as a vector, the transform keeps what it had, which may come from a template.
    void ReadTransform(const std::string& key, const Json& v, GameObject& obj,
                       const std::string& label) {
        FieldContext ctx;
        ctx.error = [&](std::string m) { Error(label, obj.Path(), key + ": " + m); };
        Vec3 value;
        if (!FieldCodec<Vec3>::Read(v, value, ctx)) return;
        Transform* t = obj.transform();
        if (key == "position")
            t->SetLocalPosition(value);
        else if (key == "rotation")
            t->SetLocalEulerAngles(value);
        else
            t->SetLocalScale(value);
    }

    // "." and "./A/B" look only inside the local root and give null when there is none. Other
    // paths are searched in the scene being loaded first, then in the persistent scene, so a
    // loaded object can refer to one that is kept across scenes but a local match wins.
    GameObject* Resolve(std::string_view path, GameObject* localRoot) const {
        if (path == ".") return localRoot;
        if (path.starts_with("./")) {
            if (!localRoot) return nullptr;
            Transform* t = localRoot->transform()->Find(path.substr(2));
            return t ? t->gameObject() : nullptr;
        }
        if (GameObject* o = m_scene.Find(path)) return o;
        Scene* kept = Engine::Get().persistentScene();
        return kept && kept != &m_scene ? kept->Find(path) : nullptr;
    }

    void Error(const std::string& label, const std::string& objectPath, const std::string& msg) {
        std::string line = label + ": " + objectPath + ": " + msg;
        Log::Error(line);
        m_report.errors.push_back(std::move(line));
    }

    Scene& m_scene;
    LoadReport& m_report;
    std::vector<Pending> m_pending;
};

// Writes an object and its whole subtree. No "prefab" key is written, so an object that came from
// a template is saved with its full contents instead of a link to it.
Json ObjectJson(const GameObject& o, const FieldContext& ctx) {
    Json j;
    j["name"] = o.name();
    if (!o.activeSelf()) j["active"] = false;
    if (o.layer() != 0) {
        std::string layer = LayerMask::LayerToName(o.layer());
        // A layer without a name is written as its number; ReadLayer accepts both forms.
        j["layer"] = layer.empty() ? Json(o.layer()) : Json(layer);
    }
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    const Transform* t = o.transform();
    if (t->localPosition() != Vec3::zero())
        j["position"] = FieldCodec<Vec3>::Write(t->localPosition(), ctx);
    if (!(t->localRotation() == Quat::identity()))
        j["rotation"] = FieldCodec<Quat>::Write(t->localRotation(), ctx);
    if (t->localScale() != Vec3::one()) j["scale"] = FieldCodec<Vec3>::Write(t->localScale(), ctx);
    Json comps = Json::array();
    for (const auto& c : o.components()) {
        const ComponentType* type = ComponentRegistry::Get().TypeOf(*c);
        // Components whose type is not registered are left out, as there is no type name to load
        // them by.
        if (!type) continue;
        Json cj;
        cj["type"] = type->name;
        if (!c->enabled()) cj["enabled"] = false;
        for (const FieldInfo& f : type->fields) cj[f.name] = f.write(*c, ctx);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    if (t->childCount() > 0) {
        Json children = Json::array();
        for (const Transform* c : t->children())
            children.push_back(ObjectJson(*c->gameObject(), ctx));
        j["children"] = std::move(children);
    }
    return j;
}

// The cache of template documents. The transparent comparator lets Find look up a string_view
// without building a string. Adding other names does not move a document, so pointers to it last
// until its own name is replaced or the cache is cleared.
std::map<std::string, std::unique_ptr<Json>, std::less<>>& Templates() {
    static std::map<std::string, std::unique_ptr<Json>, std::less<>> docs;
    return docs;
}

}  // namespace

// ---- scenes ------------------------------------------------------------------

LoadReport SceneFile::Load(const std::string& path, Scene& scene) {
    LoadReport report;
    std::string error;
    auto doc = ReadJsonFile(path, error);
    if (!doc) {
        Log::Error(error);
        report.errors.push_back(error);
        return report;
    }
    return Build(*doc, path, scene);
}

// A document without an "objects" array is reported before anything is created, so the scene is
// left as it was. Otherwise the scene may be filled even when the report holds errors.
LoadReport SceneFile::Build(const Json& doc, std::string_view label, Scene& scene) {
    LoadReport report;
    const std::string where(label);
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
        std::string line = where + ": a scene file holds an \"objects\" array";
        Log::Error(line);
        report.errors.push_back(line);
        return report;
    }
    // Spans both passes: the batch ends only when this function returns, after the fields have
    // been applied.
    CreationBatch batch;
    Reader reader(scene, report);
    for (const Json& o : *objects) reader.ReadObject(o, nullptr, nullptr, false, where, 0);
    reader.ApplyFields();
    return report;
}

// The report is dropped here, so for scenes built this way problems show up only in the log.
SceneBuilder SceneFile::Builder(std::string path) {
    return [path = std::move(path)](Scene& scene) { Load(path, scene); };
}

std::string SceneFile::ScenePath(std::string_view name) {
    return Application::dataRoot() + "/scenes/" + std::string(name) + ".json";
}

void SceneFile::Register(int buildIndex, std::string name) {
    // The path is taken at load time, so a data root set later still counts.
    Engine::Get().RegisterScene(buildIndex, name,
                                [name](Scene& scene) { Load(ScenePath(name), scene); });
}

namespace {
// Null means the template could not be found or its document is not an object; a returned root may
// still come with errors in the report. Errors are appended to the caller's report, so one report
// can collect several calls.
GameObject* InstantiateIn(std::string_view templateName, Scene& scene, Transform* parent,
                          LoadReport* report) {
    LoadReport local;
    LoadReport& r = report ? *report : local;
    std::string error;
    const Json* doc = PrefabLibrary::Find(templateName, &error);
    if (!doc) {
        Log::Error(error);
        r.errors.push_back(error);
        return nullptr;
    }
    CreationBatch batch;
    Reader reader(scene, r);
    GameObject* root = reader.ReadTemplate(*doc, parent, PrefabLibrary::PathOf(templateName), 0);
    reader.ApplyFields();
    return root;
}
}  // namespace

GameObject* SceneFile::Instantiate(std::string_view templateName, Transform* parent,
                                   LoadReport* report) {
    // The parent decides the scene, which keeps a child in the same scene as its parent. Without a
    // parent there must be an active scene, since the pointer is dereferenced.
    Scene* scene = parent ? parent->gameObject()->scene() : Engine::Get().activeScene();
    return InstantiateIn(templateName, *scene, parent, report);
}

GameObject* SceneFile::Instantiate(std::string_view templateName, Scene& scene,
                                   LoadReport* report) {
    return InstantiateIn(templateName, scene, nullptr, report);
}

// References are written as full scene paths, and a null reference as an empty string. Roots
// waiting to be destroyed are left out by GetRootGameObjects.
Json SceneFile::Save(const Scene& scene) {
    FieldContext ctx;
    ctx.pathOf = [](const GameObject* o) { return o ? o->Path() : std::string(); };
    Json objects = Json::array();
    for (GameObject* root : scene.GetRootGameObjects()) objects.push_back(ObjectJson(*root, ctx));
    Json doc;
    doc["objects"] = std::move(objects);
    return doc;
}

// References inside the tree are written relative to `root`, so they still resolve when the result
// is used as a template under another name or parent. References to objects outside it keep their
// scene path.
Json SceneFile::SaveObject(const GameObject& root) {
    FieldContext ctx;
    ctx.pathOf = [&root](const GameObject* o) { return RelativePath(root, o); };
    return ObjectJson(root, ctx);
}

// ---- templates ---------------------------------------------------------------

const Json* PrefabLibrary::Find(std::string_view name, std::string* error) {
    auto& docs = Templates();
    if (auto it = docs.find(name); it != docs.end()) return it->second.get();
    std::string err;
    auto doc = ReadJsonFile(PathOf(name), err);
    if (!doc) {
        if (error) *error = "no template '" + std::string(name) + "' (" + err + ")";
        return nullptr;
    }
    return docs.emplace(std::string(name), std::move(doc)).first->second.get();
}

// The document takes precedence over a file of the same name, because Find checks the cache first.
// Replacing an entry frees the old document and invalidates pointers Find returned for it.
void PrefabLibrary::Add(std::string name, Json doc) {
    Templates()[std::move(name)] = std::make_unique<Json>(std::move(doc));
}

void PrefabLibrary::Clear() {
    Templates().clear();
}

std::string PrefabLibrary::PathOf(std::string_view name) {
    return Application::dataRoot() + "/prefabs/" + std::string(name) + ".json";
}

}  // namespace plat
