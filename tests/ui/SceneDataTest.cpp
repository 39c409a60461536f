/*
 * Loads the game's real scene and template files through the engine and checks that the data in
 * them is complete and wired to the code that uses it. Most tests follow one path: make a
 * UiTestWorld, load a scene by index, perhaps run some frames, then find live components and
 * inspect their references. Some also trigger an event and step the engine until its effect shows.
 * State is global (the engine, GameManager, UIManager, the event manager), so the world must exist
 * before a load, and loops over scenes make a new one per pass. Many tests end by requiring that
 * the world collected no errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "UiTestWorld.h"
#include "characters/AIEmployeeVip.h"
#include "characters/AIManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/SceneIndex.h"
#include "events/RobberyEvent.h"
#include "platform/ComponentRegistry.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/SceneFile.h"
#include "platform/View.h"
#include "rooms/DayNightDecor.h"
#include "rooms/Room.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

// The order matters: the room test compares it with the game's room list entry by entry, and
// "Vault" has to stay at index 6.
const std::vector<std::string> kBankRooms = {
    "MoneyPrint", "DaySecurity", "Customers",      "VIPLoan",          "NightSecurity",
    "Intern",     "Vault",       "FileAssessment", "ObjectEvaluation", "ParkingLot"};

// Appends to a copy, so the shared bank list stays unchanged and the first ten indexes mean the
// same in every world.
std::vector<std::string> With(std::vector<std::string> extra) {
    auto all = kBankRooms;
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

TEST(SceneData, EverySceneFileLoadsWithoutProblems) {
    for (const char* name : {"Boot", "MainScene", "World1", "World2", "World3", "World4",
                             "EventChristmas", "EventHeaven"}) {
        SCOPED_TRACE(name);
        // Declared before the scene, so it is destroyed after it: locals go in reverse order.
        test::UiTestWorld world;
        plat::Scene scene(name, 1);
        plat::LoadReport r = plat::SceneFile::Load(plat::SceneFile::ScenePath(name), scene);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // error list. It shows the first problem only.
        EXPECT_TRUE(r.ok()) << r.errors.front();
    }
}

// "Any" need not be a real template: its path is used only to find the folder, so a newly added
// template is covered without touching this test.
TEST(SceneData, EveryTemplateFileInstantiatesWithoutProblems) {
    // A template's unknown field (a base class's field its type does not
    // register, say) is only logged when the template is first used.
    const std::filesystem::path dir =
        std::filesystem::path(plat::PrefabLibrary::PathOf("Any")).parent_path();
    // Counts the templates tried; without it a folder holding no .json files would pass having
    // checked nothing.
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        test::UiTestWorld world;
        plat::Scene scene("Templates", 1);
        plat::LoadReport r;
        EXPECT_NE(plat::SceneFile::Instantiate(name, scene, &r), nullptr);
        EXPECT_TRUE(r.ok()) << r.errors.front();
        ++seen;
    }
    EXPECT_GT(seen, 0) << "no template files in " << dir;
}

TEST(SceneData, TheChristmasSceneStaffWalksToItsSeatsAndTheSmokeShows) {
    test::UiTestWorld world;
    plat::Engine::Get().LoadScene(SceneIndex::FirstEvent);
    plat::Engine::Get().Run(2);
    std::vector<AIEmployeeVip*> staff = plat::Engine::Get().FindObjectsOfType<AIEmployeeVip>();
    // Stops the test here on a wrong count, because staff[0] is read below.
    ASSERT_EQ(staff.size(), 2u);
    // CheckScene returns a list of problems, so empty means the employee's references are in
    // order.
    for (const AIEmployeeVip* e : staff) EXPECT_TRUE(e->CheckScene().empty());
    plat::GameObject* smoke = staff[0]->m_effectSmoke;
    ASSERT_NE(smoke, nullptr);
    // Must hold before the event: if the smoke were already on, the loop below would end at once
    // and the test would pass without anyone walking.
    EXPECT_FALSE(smoke->activeSelf());
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    // Steps until the smoke appears, with a limit of 1200 frames, so an employee who never arrives
    // gives a failure rather than an endless loop.
    for (int i = 0; i < 60 * 20 && !smoke->activeSelf(); ++i) plat::Engine::Get().Step();
    EXPECT_TRUE(smoke->activeSelf()) << "an employee reached its seat";
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(SceneData, BanksGetTheirRobbersByCarAndEventScenesThroughAPortal) {
    // Every scene has a day-security room to send guards from, so the game
    // manager starts each one's robbery on its schedule.
    struct Case {
        int index;
        bool portal, scheduled;
    };
    // Each case reads index, portal, scheduled. Case{1, false, true} therefore expects scene 1 to
    // have a null m_portal, a set m_CarRobbery and a robbery known to the game manager.
    for (Case c :
         {Case{1, false, true}, Case{2, false, true}, Case{3, false, true}, Case{4, false, true},
          Case{SceneIndex::FirstEvent, true, true}, Case{SceneIndex::FirstEvent + 1, true, true}}) {
        SCOPED_TRACE("scene " + std::to_string(c.index));
        test::UiTestWorld world;
        plat::Engine::Get().LoadScene(c.index);
        plat::Engine::Get().Run(2);
        std::vector<RobberyEvent*> found = plat::Engine::Get().FindObjectsOfType<RobberyEvent>();
        ASSERT_EQ(found.size(), 1u);
        const RobberyEvent* robbery = found[0];
        EXPECT_TRUE(robbery->CheckScene().empty()) << robbery->CheckScene().front();
        // Together with the next check this makes the two ways in exclusive: a scene has the
        // portal or the car, not both and not neither.
        EXPECT_EQ(robbery->m_portal != nullptr, c.portal);
        EXPECT_EQ(robbery->m_CarRobbery != nullptr, !c.portal);
        // Bank scenes have no portal, so its state is read only where one exists. It has to start
        // hidden.
        if (robbery->m_portal) {
            EXPECT_FALSE(robbery->m_portal->activeSelf());
        }
        EXPECT_FALSE(robbery->m_GroupObject->activeSelf()) << "the props wait for a fight";
        EXPECT_GE(robbery->m_listPosThief.size(), 5u);
        const GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->m_RobberyEvent != nullptr, c.scheduled);
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
}

TEST(SceneData, BanksAndEventWorldsDarkenTheirPropsAtNightAndClearThemAtDay) {
    struct Case {
        int index;
        std::vector<std::string> props;  // objects whose look takes the night tint
    };
    for (const Case& c :
         {Case{1, {"Ground"}},
          Case{SceneIndex::FirstEvent,
               {"Snow", "Tree_Lv1", "Fence0", "House", "CandyTable", "GiftMachine"}},
          Case{SceneIndex::FirstEvent + 1, {"Ground", "Tree_Lv1", "SteakTable", "GiftMachine"}}}) {
        SCOPED_TRACE("scene " + std::to_string(c.index));
        test::UiTestWorld world;
        plat::Engine::Get().LoadScene(c.index);
        plat::Engine::Get().Run(2);
        struct Tinted {
            MaterialRef mat;
            plat::Color day, night;
        };
        // Filled before the night event, so the colour read from each material now is the day
        // colour that must come back later.
        std::vector<Tinted> tinted;
        // A set, since several materials can sit on objects of the same name; only the presence of
        // each expected prop matters.
        std::set<std::string> names;
        for (const ChangeMatDayNight* d :
             plat::Engine::Get().FindObjectsOfType<ChangeMatDayNight>())
            for (const MaterialRef& m : d->m_listMat) {
                tinted.push_back({m, m.get()->color, d->m_colorNight});
                names.insert(m.renderer->gameObject()->name());
            }
        // Also keeps the colour loops below from passing on an empty list, as each case names at
        // least one prop.
        for (const std::string& prop : c.props) EXPECT_TRUE(names.count(prop)) << prop;
        EventManager::TriggerEvent(GameEvents::NightTime);
        // Gives the change time to finish. The comparison after it is exact, so a fade must land
        // on the night colour itself, not merely come near it.
        plat::Engine::Get().Run(900);
        for (const Tinted& t : tinted)
            EXPECT_EQ(t.mat.get()->color, t.night) << t.mat.renderer->gameObject()->name();
        EventManager::TriggerEvent(GameEvents::DayTime);
        plat::Engine::Get().Run(900);
        // Compares with the recorded colour, so a prop that stays dark, or returns to a slightly
        // different shade, fails.
        for (const Tinted& t : tinted)
            EXPECT_EQ(t.mat.get()->color, t.day) << t.mat.renderer->gameObject()->name();
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
}

TEST(SceneData, TheCharactersTemplatesAreDrawnInTheWindow) {
    // The window draws View parts only: a template whose body is not one is
    // invisible there.
    test::UiTestWorld world;
    plat::Engine::Get().LoadScene(1);
    for (const char* name : {"Manager", "Thief", "DialogAnim", "FxExplosion"}) {
        SCOPED_TRACE(name);
        plat::GameObject* o = plat::ObjectPool::Spawn(name, {0, 0, 0});
        ASSERT_NE(o, nullptr);
        const std::vector<plat::View*> views = o->GetComponentsInChildren<plat::View>(true);
        ASSERT_FALSE(views.empty());
        EXPECT_FALSE(views.front()->parts.empty());
    }
    // Dereferenced without a check because the loop above has already spawned "Manager" once and
    // would have ended the test on null.
    AIManager* avatar = plat::ObjectPool::Spawn("Manager", {0, 0, 0})->GetComponent<AIManager>();
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(avatar->m_model, nullptr);
    EXPECT_NE(avatar->m_model->GetComponent<plat::View>(), nullptr) << "the body shows and hides";
}

TEST(SceneData, EachWorldHasItsRoomsInRoomKindOrderWithBoundsAndLocks) {
    const std::vector<std::vector<std::string>> rooms = {
        kBankRooms, With({"MoneyLaundry"}), With({"MoneyLaundry", "OilRig", "OilComplex"}),
        With({"MoneyLaundry", "OilRig", "OilComplex", "Cruise"})};
    // Worlds count from 1 and the table from 0, hence rooms[w - 1]: world 4 is compared with the
    // fourth entry, the ten bank rooms plus four more.
    for (int w = 1; w <= 4; ++w) {
        SCOPED_TRACE("world " + std::to_string(w));
        test::UiTestWorld world;
        plat::Engine::Get().LoadScene(w);
        // No frame is run after the load, so the manager and its room list have to be ready as
        // soon as LoadScene returns.
        GameManager* gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(gm->m_startTime, 410);
        EXPECT_NE(gm->m_PlayerInfo, nullptr);
        std::vector<std::string> kinds;
        for (RoomBase* r : gm->m_listRoom) {
            ASSERT_NE(r, nullptr);
            kinds.push_back(EnumUtil::ToString(r->m_type));
            // The object's name must be the text of its room kind, which ties what the scene file
            // calls the room to the enum value.
            EXPECT_EQ(r->gameObject()->name(), kinds.back());
            auto* box = r->GetComponent<plat::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(r->gameObject()->layer(), plat::LayerMask::NameToLayer("Room"));
            EXPECT_GT(box->bounds().size().x, 0);
            plat::Transform* lock = r->transform()->Find("Lock");
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(lock->gameObject()->layer(), plat::LayerMask::NameToLayer("Lock"));
            EXPECT_NE(lock->gameObject()->GetComponent<plat::BoxCollider>(), nullptr);
        }
        // Compares whole lists, so a missing, extra or swapped room fails, not just an unknown
        // one.
        EXPECT_EQ(kinds, rooms[w - 1]);
        // The vault is entry 6, as the rooms that index the list expect.
        EXPECT_EQ(gm->m_listRoom[6]->m_type, ROOM_TYPE::Vault);
        // A floor plan: no two rooms overlap.
        for (size_t i = 0; i < gm->m_listRoom.size(); ++i)
            for (size_t j = i + 1; j < gm->m_listRoom.size(); ++j) {
                // Each pair is tested once because j starts after i; ten rooms give 45 pairs.
                plat::Bounds a = gm->m_listRoom[i]->GetComponent<plat::BoxCollider>()->bounds();
                plat::Bounds b = gm->m_listRoom[j]->GetComponent<plat::BoxCollider>()->bounds();
                // Shrinks one box slightly on every axis so that neighbours sharing a wall do not
                // count as overlapping.
                a.extents = a.extents - plat::Vec3(0.01f, 0.01f, 0.01f);
                EXPECT_FALSE(a.Intersects(b)) << kinds[i] << " overlaps " << kinds[j];
            }
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    }
}

TEST(SceneData, ThePlayCanvasRegistersEveryPopupOfTheGame) {
    test::UiTestWorld world;
    plat::Engine::Get().LoadScene(1);
    PlayScene* ps = PlayScene::Find();
    ASSERT_NE(ps, nullptr);
    // Popup ids that are expected to have no popup on the canvas.
    const std::vector<int> reserved = {2,  3,  6,  7,  10, 11, 12, 13, 14, 16, 17,
                                       18, 19, 20, 21, 22, 24, 25, 26, 27, 29, 65};
    for (PopupName id : EnumUtil::GetValues<PopupName>()) {
        const bool isReserved =
            std::find(reserved.begin(), reserved.end(), ToInt(id)) != reserved.end();
        // Checks both directions: id 2 is listed, so GetPopup must give null, while an unlisted id
        // must give a popup. A new enum value fails here until it is registered or added to the
        // list.
        EXPECT_EQ(ps->GetPopup(id) != nullptr, !isReserved) << EnumUtil::ToString(id);
    }
    // Every reference of the HUD hub points somewhere.
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    const plat::ComponentType* type = plat::ComponentRegistry::Get().TypeOf(*ui);
    ASSERT_NE(type, nullptr);
    plat::FieldContext ctx;
    // Walks the registered fields instead of naming them, so a field registered later is checked
    // too. A reference that points nowhere is expected to be written as JSON null.
    for (const plat::FieldInfo& f : type->fields) {
        plat::Json v = f.write(*ui, ctx);
        EXPECT_FALSE(v.is_null()) << f.name;
        // An array holding a null entry is not null itself, so its elements are checked one by
        // one. An empty array passes.
        if (v.is_array()) {
            for (const auto& e : v) EXPECT_FALSE(e.is_null()) << f.name;
        }
    }
    EXPECT_EQ(ps->m_MainMenuObjects.size(), 3u);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace mh
