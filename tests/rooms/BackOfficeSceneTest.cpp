// The back office as the bank scene files and templates author it: in every
// bank the rooms' scene checks find nothing, every carrier holds a hand model
// for each item model it can be given, the vault's box cabin reveals the
// boxes beyond the base stock, the manager template can work as an intern,
// and every loan visitor's record finds its description text.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../ui/UiTestWorld.h"
#include "characters/AIAppraiser.h"
#include "characters/AIIntern.h"
#include "characters/AIManager.h"
#include "characters/Stuff.h"
#include "core/GameManager.h"
#include "platform/Pool.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/InternControl.h"
#include "rooms/LoanControl.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "rooms/VaultControl.h"

namespace mh {
namespace {

class BackOfficeScene : public ::testing::TestWithParam<int> {
  protected:
    test::UiTestWorld world;
};

/// The names of the item models of destination `room` (0 files, 1 objects).
std::set<std::string> ItemModels(int room) {
    std::set<std::string> names;
    plat::GameObject* o = plat::ObjectPool::Spawn("ObjStuff", plat::Vec3());
    const Stuff* s = o ? o->GetComponent<Stuff>() : nullptr;
    if (s && room < static_cast<int>(s->m_listObjStuffOnRoom.size()))
        for (const auto* list : {&s->m_listObjStuffOnRoom[room].m_listObjectSuccess,
                                 &s->m_listObjStuffOnRoom[room].m_listObjectFail})
            for (const plat::GameObject* m : *list) names.insert(m->name());
    if (o) plat::ObjectPool::Despawn(o);
    return names;
}

std::set<std::string> Held(const std::vector<plat::GameObject*>& hands) {
    std::set<std::string> names;
    for (const plat::GameObject* h : hands)
        if (h) names.insert(h->name());
    return names;
}

bool Covers(const std::set<std::string>& held, const std::set<std::string>& items) {
    return std::includes(held.begin(), held.end(), items.begin(), items.end());
}

TEST_P(BackOfficeScene, AuthorsCarriersHandsBoxLevelsAndVisitorTexts) {
    plat::PlayerPrefs::SetInt("CurrentIdScene", GetParam());
    ASSERT_TRUE(BootUntilShown());
    GameManager* gm = GameManager::Instance();
    InternControl* interns = InternControl::Find();
    FileAssessmentControl* files = FileAssessmentControl::Find();
    ObjectEvaluationControl* objects = ObjectEvaluationControl::Find();
    VaultControl* vault = VaultControl::Find();
    ASSERT_TRUE(gm && interns && files && objects && vault);
    for (const auto& problems :
         {interns->CheckScene(), files->CheckScene(), objects->CheckScene(), vault->CheckScene()})
        EXPECT_TRUE(problems.empty()) << problems.front();

    const std::set<std::string> fileModels = ItemModels(0), objectModels = ItemModels(1);
    ASSERT_FALSE(fileModels.empty() || objectModels.empty());
    std::set<std::string> both = fileModels;
    both.insert(objectModels.begin(), objectModels.end());
    for (const AIIntern* i : interns->m_listIntern) {
        EXPECT_TRUE(Covers(Held(i->m_arrObjTake), both)) << i->gameObject()->Path();
        EXPECT_TRUE(i->m_WCPos) << i->gameObject()->Path() << ": no side-trip point";
    }
    EXPECT_GT(interns->m_listPosOnRoom.size(), interns->m_listIntern.size())
        << "a resting place for the manager avatar";
    for (const AIAppraiser* a : files->m_listAppraiser)
        EXPECT_TRUE(Covers(Held(a->m_arrObjTake), fileModels)) << a->gameObject()->Path();
    for (const AIAppraiser* a : objects->m_listAppraiser) {
        EXPECT_TRUE(Covers(Held(a->m_arrObjTake), objectModels)) << a->gameObject()->Path();
        ASSERT_FALSE(a->m_arrObjTake.empty());
        EXPECT_EQ(objectModels.count(a->m_arrObjTake[0]->name()), 0u)
            << "the first hand model is the return bundle";
    }

    // The box cabin's levels are the boxes beyond the base stock.
    const Room* vaultRoom = gm->GetRoom<Room>(ROOM_TYPE::Vault);
    ASSERT_TRUE(vaultRoom);
    int levels = 0;
    for (const mh::UpgradeObject* o : vaultRoom->m_ArrObjUpgrade)
        if (o && o->m_UpgradeName == UPGRADE_NAME::Vault_SlotCabin)
            levels += static_cast<int>(o->m_listObjectInLevel.size());
    EXPECT_GT(levels, 0);
    EXPECT_EQ(static_cast<int>(vault->m_listSafeBox.size()) - levels, vault->m_startSafeBoxActive);

    // The pooled avatar carries its intern behaviour and the hands for it.
    plat::GameObject* avatar = plat::ObjectPool::Spawn("Manager", plat::Vec3());
    ASSERT_TRUE(avatar);
    const AIManager* m = avatar->GetComponent<AIManager>();
    ASSERT_TRUE(m && m->m_AIIntern);
    EXPECT_FALSE(m->m_AIIntern->enabled()) << "off until the intern room hands over";
    EXPECT_TRUE(Covers(Held(m->m_AIIntern->m_arrObjTake), both));
    plat::ObjectPool::Despawn(avatar);

    if (const LoanControl* loan = LoanControl::Find()) {
        for (const VIPInfo& info : loan->m_listLoanInfo)
            EXPECT_NE(loan->GetDescriptionVIPLocalize(info), "NULL") << info.m_VipName;
    }
}

INSTANTIATE_TEST_SUITE_P(Banks, BackOfficeScene, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace mh
