#pragma once
// The controllers' contract fixture: a room's objects bought level by level,
// and the same levels loaded from a save and replayed into a fresh
// controller, must build the same state. A test names its controller
// (AddController), how a world start refreshes it (FreshController) and the
// state it compares; the loading, the shipped tables and the buying are here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/FileManagers.h"
#include "platform/TextAsset.h"
#include "rooms/RoomFixture.h"

namespace mh::test {

class BuyAgainstLoad : public RoomWorld {
  protected:
    /// Saved levels by (object name, object id).
    using Levels = std::map<std::pair<UPGRADE_NAME, int>, int>;

    /// Puts the controller of `kind` (and what it needs) into the scene
    /// being built.
    virtual void AddController(plat::Scene& s, ROOM_TYPE kind) = 0;
    /// After the load, before the replay: the controller as a world start
    /// leaves it (its GameAppear, its stats cleared).
    virtual void FreshController(ROOM_TYPE /*kind*/) {}

    /// Loads world 1 with one object per (name, id) of `rows` in a room of
    /// `kind`, at the saved `levels` (level 1 for objects not listed), opens
    /// the room with the table, and replays the levels into the fresh
    /// controller, as a world start does.
    void LoadWith(ROOM_TYPE kind, const std::vector<InfoRoom>& rows, const Levels& levels) {
        std::set<std::pair<UPGRADE_NAME, int>> objects;
        for (const InfoRoom& r : rows) objects.insert({r.Item, r.ID});
        FreshSave();
        for (auto [key, level] : levels)
            plat::PlayerPrefs::SetInt(
                "UO" + std::to_string(ToInt(key.first)) + std::to_string(key.second) + "1", level);
        WorldSetup setup;
        setup.rooms = {kind};
        Load(
            1,
            [this, kind, objects](plat::Scene& s) {
                for (auto [name, id] : objects) AddObject(s, BuiltRoom(s, kind), name, id);
                AddController(s, kind);
            },
            setup, true);
        Room* r = RoomOf(kind);
        r->LoadTableRows(rows);
        r->SetCanSelect(true);
        FreshController(kind);
        for (UpgradeObject* obj : r->m_ArrObjUpgrade)
            r->StartSetup(obj->m_UpgradeName, obj->m_CurLevel, obj);
    }

    /// The shipped table of `kind` in the data folder `world` ("World_2").
    std::vector<InfoRoom> ShippedRows(const std::string& world, ROOM_TYPE kind) const {
        std::ifstream in(
            std::filesystem::path(m_gameData) / world / (EnumUtil::ToString(kind) + ".csv"),
            std::ios::binary);
        EXPECT_TRUE(in) << world << "/" << EnumUtil::ToString(kind);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        return FileManagers::ParseRoomTable(plat::TextAsset::StripBom(text), kind);
    }

    /// The highest level of `rows` (at least 1).
    static int MaxLevel(const std::vector<InfoRoom>& rows) {
        int maxLevel = 1;
        for (const InfoRoom& r : rows) maxLevel = std::max(maxLevel, r.Level);
        return maxLevel;
    }

    /// Buys every object of the room `n` levels, with cash to spare.
    void BuyEvery(ROOM_TYPE kind, int n) {
        SetMoney(1e300);
        for (UpgradeObject* obj : RoomOf(kind)->m_ArrObjUpgrade)
            for (int L = 1; L <= n; ++L) obj->Upgrade();
    }

    /// The objects' levels in order, also kept into `levels` by (name, id).
    std::vector<int> ObjectLevels(ROOM_TYPE kind, Levels* levels = nullptr) const {
        std::vector<int> out;
        for (UpgradeObject* obj : RoomOf(kind)->m_ArrObjUpgrade) {
            out.push_back(obj->m_CurLevel);
            if (levels) (*levels)[{obj->m_UpgradeName, obj->m_id}] = obj->m_CurLevel;
        }
        return out;
    }
};

}  // namespace mh::test
