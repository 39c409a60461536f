#pragma once
// A bank world with rooms, objects and controllers that record what the
// rooms asked of them, for the room tests.

#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/WorldSetup.h"
#include "characters/AIManager.h"
#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "popups/PopupUpgradeRoom.h"
#include "rooms/EffecUpgrade.h"
#include "rooms/LoanControl.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"
#include "rooms/RoomCamera.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomRecords.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "support/TempDataRoot.h"
#include "support/WorldFixture.h"
#include "ui/UIManager.h"

namespace mh::test {

/// A controller that keeps the purchase contract and records every call.
class FakeController : public plat::Component, public RoomController {
  public:
    explicit FakeController(ControllerKind kind) : m_kind(kind) {}

    struct Call {
        std::string what;
        UPGRADE_NAME name = UPGRADE_NAME::Default;
        int level = 0;     ///< the level passed
        int objLevel = 0;  ///< the object's own level at the call
    };
    std::vector<Call> calls;
    /// The stat the contract builds: the sum of the applied entries.
    BigNumber stat;
    std::vector<std::pair<Employees_Type, int>> hired, fired;
    int startWork = 0, opened = 0;
    std::vector<std::string> status;
    bool cruise = true;

    int Count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what;
        return n;
    }

    /// "upgrade": one level applied (a purchase, or one step of a replay).
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override {
        calls.push_back({"upgrade", name, level, obj->m_CurLevel});
        if (level < static_cast<int>(obj->m_BValueUpgrade.size()))
            stat.Add(obj->m_BValueUpgrade[level]);
    }
    /// "replay": the end of a loaded object's replay, with its level.
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override {
        calls.push_back({"replay", name, level, obj->m_CurLevel});
    }
    /// The calls of one kind, in order.
    std::vector<Call> Of(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what) out.push_back(c);
        return out;
    }
    void OnHireStaff(Employees_Type t, int id) override { hired.emplace_back(t, id); }
    void OnFireStaff(Employees_Type t, int id) override { fired.emplace_back(t, id); }
    std::vector<std::string> StatusValues(ROOM_TYPE) override { return status; }
    void StartMoveWorking() override { ++startWork; }
    void OnRoomOpened(Room&) override { ++opened; }
    bool IsCruise() const override { return cruise; }
    plat::Component* AsComponent() override { return this; }
    void Awake() override { RoomControllers::Register(m_kind, this); }

  private:
    ControllerKind m_kind;
};

/// The stand-in records, with cash payments recorded and base stats set by
/// the test.
class RecordingRecords : public RoomRecords {
  public:
    std::vector<std::pair<BigNumber, TypeEarning>> payments;
    std::vector<BigNumber> baseStats = std::vector<BigNumber>(50);

    void SaveMoney(const BigNumber& amount, TypeEarning type) override {
        payments.emplace_back(amount, type);
        RoomRecords::SaveMoney(amount, type);
    }
    BigNumber GetBaseStats(BaseStats type) override {
        int i = ToInt(type);
        return i >= 0 && i < static_cast<int>(baseStats.size()) ? baseStats[i] : BigNumber();
    }
};

/// A camera that remembers its flights.
class FakeCamera : public RoomCamera {
  public:
    std::vector<std::pair<plat::Vec3, float>> looks;
    void LookAtTarget(const plat::Vec3& p, float size, bool, bool, float, float) override {
        looks.emplace_back(p, size);
    }
    float ZoomBound(int i) const override { return i == 0 ? 10.0f : 85.0f; }
};

class RoomWorld : public WorldFixture {
  protected:
    using Extra = std::function<void(plat::Scene&)>;

    void SetUp() override {
        // The game's templates, but none of its tables: each test gives the
        // rows it means.
        m_gameData = plat::Application::dataRoot();
        m_data = std::make_unique<TempDataRoot>();
        for (const char* dir : {"prefabs", "animation"})
            std::filesystem::copy(std::filesystem::path(m_gameData) / dir, m_data->dir() / dir,
                                  std::filesystem::copy_options::recursive);
        RoomRecords::Install(&records);
        RoomCamera::Install(&camera);
        for (const char* name : {"FxUpgrade", "FxConfetti"})
            plat::ObjectPool::RegisterTemplate(name, [name](plat::Transform* parent) {
                return plat::Engine::Get().CreateObject(name, parent);
            });
        plat::ObjectPool::RegisterTemplate("Manager", [](plat::Transform* parent) {
            plat::GameObject* o = plat::Engine::Get().CreateObject("Manager", parent);
            o->AddComponent<AIManager>();
            return o;
        });
    }
    void TearDown() override {
        RoomRecords::Install(nullptr);
        RoomCamera::Install(nullptr);
        RoomControllers::Clear();
        WorldFixture::TearDown();
        plat::ObjectPool::Clear();
        m_data.reset();
    }

    /// Loads world `world` from `setup` plus `extra`, built in the same
    /// build, and steps until it is shown and the objects loaded. A fresh
    /// install unless `keepSave`.
    void Load(int world, Extra extra = {}, WorldSetup setup = {}, bool keepSave = false) {
        if (keepSave) {
            plat::Engine::Reset();
            PlayScene::isAppear = false;
        } else {
            ResetGameState();
        }
        m_world = world;
        m_extra = extra;
        m_setup = setup;
        plat::Engine::Get().RegisterScene(world, "World" + std::to_string(world),
                                          [setup, extra](plat::Scene& s) {
                                              setup.Build(s);
                                              if (extra) extra(s);
                                          });
        plat::Engine::Get().LoadScene(world);
        Step(2);
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
    }
    /// A fresh install, for tests that write saved keys before the first load
    /// (then Load with keepSave).
    void FreshSave() { ResetGameState(); }
    /// The same world again over the saved state (a restart).
    void Reload() { Load(m_world, m_extra, m_setup, true); }

    Room* RoomOf(ROOM_TYPE t) const { return gm ? gm->GetRoom<Room>(t) : nullptr; }

    /// The room object of `type` while the scene is being built.
    static Room* BuiltRoom(plat::Scene& s, ROOM_TYPE type) {
        plat::GameObject* o = s.Find("Rooms/" + EnumUtil::ToString(type));
        return o ? o->GetComponent<Room>() : nullptr;
    }
    /// Adds an upgrade object under `room` with `groups` level groups of
    /// `perGroup` objects each (named "<name>/L<i>/<j>").
    static UpgradeObject* AddObject(plat::Scene& s, Room* room, UPGRADE_NAME name, int id,
                                    STYLE_UPGRADE style = STYLE_UPGRADE::POWER_UP, int groups = 0,
                                    int perGroup = 1) {
        plat::GameObject* o =
            s.CreateObject(EnumUtil::ToString(name) + std::to_string(id), room->transform());
        auto* obj = o->AddComponent<UpgradeObject>();
        obj->m_UpgradeName = name;
        obj->m_id = id;
        obj->m_StyleUpgrade = style;
        for (int g = 0; g < groups; ++g) {
            InforObjectInLevel entry;
            plat::GameObject* group = s.CreateObject("L" + std::to_string(g), o->transform());
            for (int j = 0; j < perGroup; ++j)
                entry.m_ListObjectLevel.push_back(
                    s.CreateObject(std::to_string(j), group->transform()));
            obj->m_listObjectInLevel.push_back(entry);
        }
        return obj;
    }
    /// Table rows for object (name, id): levels 1..n at prices 100 × L and
    /// values 10 × L.
    static std::vector<InfoRoom> Rows(UPGRADE_NAME name, int id, int levels) {
        std::vector<InfoRoom> rows;
        for (int L = 1; L <= levels; ++L)
            rows.push_back({name, id, L, BigNumber(100.0 * L, 0), BigNumber(10.0 * L, 0), "", ""});
        return rows;
    }

    void SetMoney(double amount) {
        player->m_BTotalMoney = BigNumber(amount, 0);
        player->m_BTotalMoney.FixNumber();
    }

    std::string m_gameData;  ///< the game's own data folder
    std::unique_ptr<TempDataRoot> m_data;
    RecordingRecords records;
    FakeCamera camera;
    Extra m_extra;
    WorldSetup m_setup;
};

}  // namespace mh::test
