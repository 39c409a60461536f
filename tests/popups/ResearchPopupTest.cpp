/*
 * Checks timed research from its bare rules up to the popup that shows it. The first tests call
 * pure functions for prices, fills, scroll positions and the action on offer. The others load a
 * world with a small research tree, open the popup on it and press the panel's buttons, then read
 * the results from the tree, the player's light and the panel. Timed steps need two moves: the
 * wall clock is advanced, then a frame is run so that the tree and the panel notice.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/IngameEventManager.h"
#include "platform/WallClock.h"
#include "popups/PopupTechnology.h"
#include "rooms/ResearchFixture.h"

namespace mh {
namespace {

using test::kMinute;
using test::Research;

// These rules need no world, so their edge cases are checked as plain numbers here and the popup
// tests can rely on them.
TEST(ResearchRules, SkipPricesScrollTargetsFillsAndDurations) {
    struct Price {
        float minutes;
        int diamonds;  // 0: the free finish
    };
    // The last five minutes are free and the rest is multiplied by the rate and truncated: 65
    // minutes gives 60 x 0.6666667 = 40. Just above five minutes the product truncates to 0, as
    // 0.5 x 0.6666667 does, but the price stays at 1, so 0 remains the mark of a free finish.
    for (const Price& c : {Price{65, 40}, Price{5.5f, 1}, Price{6.4f, 1}, Price{9.5f, 3},
                           Price{5, 0}, Price{0.5f, 0}, Price{0, 0}})
        EXPECT_EQ(research::SkipPrice(c.minutes, 0.6666667f), c.diamonds) << c.minutes << " min";

    EXPECT_FLOAT_EQ(research::ScrollTarget(1, 4), 0.5f) << "index 1 of 4: 1 - 2/4";
    // The same formula at the last index: 1 - 4/4 is the bottom. The first node is an exception,
    // since the formula would give 0.75 for it, and an empty column must not divide by its count
    // of 0.
    EXPECT_FLOAT_EQ(research::ScrollTarget(3, 4), 0);
    EXPECT_FLOAT_EQ(research::ScrollTarget(0, 4), 1) << "the first node: the top";
    EXPECT_FLOAT_EQ(research::ScrollTarget(-1, 4), 1) << "not found: the top";
    EXPECT_FLOAT_EQ(research::ScrollTarget(2, 0), 1);

    // The arguments are the whole length and the time left: (600 - 150) / 600 = 0.75. With 900
    // left the result would be -0.5, so it is held at 0.
    EXPECT_FLOAT_EQ(research::ResearchFill(600, 150), 0.75f);
    EXPECT_FLOAT_EQ(research::ResearchFill(0, 0), 1) << "a zero-length research is full, not NaN";
    EXPECT_FLOAT_EQ(research::ResearchFill(600, 900), 0) << "an end moved later";

    // The input is in minutes with a fraction, so the half minute becomes 30 seconds.
    EXPECT_EQ(research::FormatDuration(2.5f), "00:02:30");
    EXPECT_EQ(research::FormatDuration(70), "01:10:00");
    EXPECT_EQ(research::FormatDuration(25 * 60 + 1), "25:01:00") << "total hours, not modulo 24";
}

TEST(ResearchRules, ThePanelOffersExactlyOneActionByState) {
    using research::Action;
    struct Case {
        const char* state;
        bool running, finished;
        int current;
        bool can;
        Action action;
    };
    // The panel shows node 7 in these cases, and -1 means that no research is set. Another node's
    // research blocks the start even when this one could be paid for, because a single research is
    // held at a time until it is claimed.
    const Case cases[] = {
        {"idle, allowed and paid for", false, false, -1, true, Action::Start},
        {"idle, too little light", false, false, -1, false, Action::StartDisabled},
        {"running this node", true, false, 7, true, Action::Accelerate},
        {"running another node", true, false, 3, true, Action::StartDisabled},
        {"finished this node", false, true, 7, true, Action::Claim},
        {"finished another node", false, true, 3, true, Action::StartDisabled},
    };
    for (const Case& c : cases)
        EXPECT_EQ(research::ActionFor(c.running, c.finished, c.current, 7, c.can), c.action)
            << c.state;
}

TEST_F(Research, NodesLookLockedByParentClosedRoomAffordableOrCapped) {
    struct Case {
        const char* what;
        // The node under test; the levels that follow are pairs of node id and level, and a node
        // without a pair keeps the level LoadTree gives it.
        int node;
        std::vector<std::pair<int, int>> levels;
        int light;
        bool vaultOpen;
        bool lockedByParent, overlay, hint;
    };
    // The overlay covers both kinds of lock, a parent at level 0 and a closed room, but the first
    // flag stands for the parent alone. The hint needs an unlocked node, enough light and a level
    // below the cap, so each of the rows without it fails at least one of these.
    const Case cases[] = {
        {"parent at level 0", 1, {}, 100, true, true, true, false},
        {"room closed in this world", 1, {{0, 1}}, 100, false, false, true, false},
        {"affordable, below the cap", 1, {{0, 1}}, 100, true, false, false, true},
        {"too little light", 1, {{0, 1}}, 5, true, false, false, false},
        {"at the cap", 1, {{0, 1}, {1, 2}}, 100, true, false, false, false},
        {"first of its column, no cap", 0, {}, 10, false, false, false, true},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that levels and light set by one row don't reach the next.
        LoadTree(1, {ROOM_TYPE::Vault});
        // Room, levels and light are all set before the popup opens, as the nodes' looks are read
        // straight after OpenTechLight.
        RoomOf(ROOM_TYPE::Vault)->SetCanSelect(c.vaultOpen);
        for (auto [id, level] : c.levels) Node(id)->m_CurLevel = level;
        player->SaveLight(c.light);
        PopupTechnology* popup = MakePopup();
        popup->OpenTechLight();
        ItemButtonUpgradeTech* node = popup->NodeOf(c.node);
        ASSERT_TRUE(node) << c.what;
        EXPECT_EQ(node->m_lockedByParent, c.lockedByParent) << c.what;
        EXPECT_EQ(node->m_overlayShown, c.overlay) << c.what;
        EXPECT_EQ(node->m_hintShown, c.hint) << c.what;
        EXPECT_EQ(node->m_linkShown, c.node != 0) << c.what << ": connector but on the first";
    }
}

TEST_F(Research, OpeningSelectsTheSetResearchElseTheSuggestionElseTheFirstNode) {
    LoadTree(1, {ROOM_TYPE::Vault});
    RoomOf(ROOM_TYPE::Vault)->SetCanSelect(true);
    PopupTechnology* popup = MakePopup(3);  // every column in the light tree
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(popup->m_infoUpgrade->ShownId(), 0) << "no notice: the first node";
    EXPECT_TRUE(popup->NodeOf(0)->m_highlighted);
    ASSERT_EQ(popup->m_itemButtonUpgradeTeches.size(), 6u) << "three light columns of two";
    popup->gameObject()->SetActive(false);

    // Node 0 costs 10 and could be paid too, but the suggestion goes to the cheaper node 4.
    player->SaveLight(10);  // the notice comes on
    ASSERT_TRUE(tech->IsNoticeShown());
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(popup->m_infoUpgrade->ShownId(), 4) << "the suggestion, the cheapest allowed";
    EXPECT_FALSE(popup->NodeOf(0)->m_highlighted);
    EXPECT_EQ(popup->m_itemButtonUpgradeTeches.size(), 6u) << "built once";
    EXPECT_FLOAT_EQ(popup->m_scrollTarget, 1) << "the first of its column: the top";
    popup->gameObject()->SetActive(false);

    // A finished research waiting for its claim: its node, with its notice
    // and a full fill, scrolled to (index 1 of a column of 2: the bottom).
    Node(0)->m_CurLevel = 1;
    // Raising node 0 to level 1 has unlocked node 1. Its research is made shorter than the two
    // minutes the clock jumps below.
    Node(1)->m_baseTime = 1;
    tech->OnStartReseach(Node(1));
    plat::WallClock::Advance(2 * kMinute);
    // Moving the clock alone finishes nothing; the tree sees the passed end time when a frame
    // runs.
    Step();
    ASSERT_TRUE(tech->m_isCompleteReseach);
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(popup->m_infoUpgrade->ShownId(), 1);
    EXPECT_TRUE(popup->NodeOf(1)->m_notiShown);
    EXPECT_FLOAT_EQ(popup->NodeOf(1)->m_fill, 1);
    EXPECT_FLOAT_EQ(popup->m_scrollTarget, 0);
    EXPECT_EQ(popup->m_infoUpgrade->m_action, research::Action::Claim);
}

// MakePopup without an argument leaves node 4 in the diamond tree, while the suggestion is picked
// without regard to the tree. The light panel can't show that node, so opening falls back to node
// 0.
TEST_F(Research, ASuggestionOutsideTheLightTreeSelectsTheFirstNode) {
    LoadTree(1);
    player->SaveLight(10);
    ASSERT_EQ(tech->GetIDCanResearch()->m_id, 4) << "a diamond column's node";
    PopupTechnology* popup = MakePopup();
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(popup->m_infoUpgrade->ShownId(), 0);
}

TEST_F(Research, APanelStartsSkipsAndClaimsWithTheSkipPriceOfTheTimeLeft) {
    LoadTree(1, {ROOM_TYPE::Vault});
    RoomOf(ROOM_TYPE::Vault)->SetCanSelect(true);
    player->SaveLight(30);
    PopupTechnology* popup = MakePopup(3);
    popup->gameObject()->SetActive(true);
    // With 30 light the opening may select the suggestion instead, so node 0 is chosen by hand.
    popup->OnSelectIem(Node(0), false);
    UIInfoUpgradeTech* panel = popup->m_infoUpgrade.get();
    EXPECT_EQ(panel->m_action, research::Action::Start);
    EXPECT_EQ(panel->m_priceText, "10");
    EXPECT_EQ(panel->m_timerText, "00:30:00");
    // The start takes the price of 10 from the 30 light at once, and the panel changes its action
    // without waiting for a frame.
    panel->OnClickReseach();
    EXPECT_EQ(player->m_TotalLight, 20);
    EXPECT_TRUE(tech->m_isReseach);
    EXPECT_EQ(panel->m_action, research::Action::Accelerate);
    panel->OnClickReseach();
    EXPECT_EQ(player->m_TotalLight, 20) << "a second tap while it runs pays nothing";

    popup->OnSelectIem(Node(1), false);
    EXPECT_EQ(panel->m_action, research::Action::StartDisabled) << "another node runs";
    popup->OnSelectIem(Node(0), false);

    Step();  // the panel's frame: 30 minutes left, beyond five
    panel->OnClickAccelerate();
    EXPECT_TRUE(panel->m_skipShown);
    EXPECT_EQ(panel->m_priceDiamond, 16) << "trunc(25 x 0.6666667)";
    // 30 - 26 leaves 4 minutes, which is inside the free span. The panel swaps its groups on the
    // next frame.
    plat::WallClock::Advance(26 * kMinute);
    Step();
    EXPECT_TRUE(panel->m_freeShown) << "the last five minutes are free";
    EXPECT_FALSE(panel->m_skipShown) << "the free finish replaces the skip group";
    // The free finish also claims: the level rises and neither the running nor the finished flag
    // stays set, so another research can start.
    panel->OnClickFree();
    EXPECT_EQ(Node(0)->m_CurLevel, 1);
    EXPECT_FALSE(tech->m_isReseach || tech->m_isCompleteReseach);
    EXPECT_EQ(panel->m_levelText, "Lv.1");

    // Finished on its own: the claim button claims it.
    Node(4)->m_baseTime = 0;
    popup->OnSelectIem(Node(4), false);
    panel->OnClickReseach();
    Step();
    ASSERT_TRUE(tech->m_isCompleteReseach) << "a zero-length research ends at the next frame";
    EXPECT_EQ(panel->m_action, research::Action::Claim);
    EXPECT_FLOAT_EQ(popup->NodeOf(4)->m_fill, 1) << "full, not NaN";
    panel->OnClickClaimReseach();
    EXPECT_EQ(Node(4)->m_CurLevel, 1);
    // Node 0 ended through the free button and node 4 through the claim button; both ways count as
    // a claim.
    EXPECT_EQ(tech->m_countStarted, 2);
    EXPECT_EQ(tech->m_countClaimed, 2);
}

TEST_F(Research, InAnEventAStartPaysTheEventLightAndRaisesTheLevelAtOnce) {
    LoadTree(1);
    player->SaveLight(100);
    // The flag is static and belongs to no world, so the test turns it off again itself, before
    // the checks that could fail.
    IngameEventManager::m_Playing = true;
    // The two stores of light hold different amounts, so paying from the wrong one would show: 12
    // - 10 leaves 2 here, while 100 must stay.
    player->m_IngameEvent.m_Light = 12;
    PopupTechnology* popup = MakePopup();
    popup->gameObject()->SetActive(true);
    EXPECT_FALSE(popup->m_vipButtonShown) << "no diamond tab in an event";
    popup->OnSelectIem(Node(0), false);
    UIInfoUpgradeTech* panel = popup->m_infoUpgrade.get();
    EXPECT_FALSE(panel->m_timeShown);
    EXPECT_TRUE(popup->NodeOf(0)->m_hintShown) << "12 event light pays the 10";
    panel->OnClickReseach();
    IngameEventManager::m_Playing = false;
    EXPECT_EQ(player->m_IngameEvent.m_Light, 2);
    EXPECT_EQ(player->m_TotalLight, 100) << "the bank's light is not touched";
    EXPECT_EQ(Node(0)->m_CurLevel, 1);
    EXPECT_FALSE(tech->m_isReseach) << "nothing timed";
}

TEST_F(Research, BonusesShowFlooredInTheLightPanelAndToOneDecimalInTheDiamondPanel) {
    LoadTree(1);
    // 12.9 tells flooring from rounding: the light panel must show 12, where rounding would show
    // 13.
    Node(0)->m_baseValue = 12.9f;
    Node(4)->m_baseValue = 12.9f;
    PopupTechnology* popup = MakePopup();
    popup->OpenTechLight();
    popup->OnSelectIem(Node(0), false);
    EXPECT_NE(popup->m_infoUpgrade->m_desText.find("<color=#21D22D>12%</color>"), std::string::npos)
        << popup->m_infoUpgrade->m_desText;
    popup->OpenTechVip();
    ASSERT_EQ(popup->m_itemButtonUpgradeTechesVip.size(), 2u);
    UIInfoUpgradeTechDiamond* vip = popup->m_infoUpgradeVip.get();
    EXPECT_EQ(vip->m_ItemUpgrade->m_id, 4) << "the first diamond item";
    EXPECT_NE(vip->m_desText.find(">12.9%<"), std::string::npos) << vip->m_desText;
    EXPECT_NE(vip->m_desText.find(">13.9%<"), std::string::npos) << "the next level";

    // A diamond level applies at once.
    EXPECT_TRUE(vip->OnClickReseach());
    // Unlike a light node, this one has no start and claim steps, so the level, the star and the
    // next price are read straight after the press.
    EXPECT_EQ(Node(4)->m_CurLevel, 1);
    EXPECT_EQ(vip->m_ItemUpgrade->m_starsShown, 1);
    EXPECT_EQ(vip->m_priceValue, 3) << "trunc(2.5 + 0.5 x 1)";
}

}  // namespace
// The layout groups are built by hand: one horizontal group places the columns, and one group in
// each column places its nodes. They work while the popup opens and are then disabled, so later
// frames don't lay the tree out again.
TEST_F(Research, TheTreeIsLaidOutOnceEachOpeningAndItsLayoutGroupsThenRest) {
    LoadTree(1, {ROOM_TYPE::Vault});
    PopupTechnology* popup = MakePopup(3);
    auto& engine = plat::Engine::Get();
    plat::GameObject* content = engine.CreateObject("Content", popup->transform());
    content->AddComponent<plat::RectTransform>();
    // The popup has to know the group before it opens, since opening is what runs the layout.
    popup->m_horizontalLayout = content->AddComponent<plat::LayoutGroup>();
    popup->m_horizontalLayout->kind = "Horizontal";
    std::vector<plat::LayoutGroup*> groups{popup->m_horizontalLayout};
    for (plat::Transform* column : popup->m_arrContent) {
        // The columns move under the new content object, otherwise the horizontal group would have
        // no children to place.
        column->SetParent(content->transform(), false);
        column->gameObject()->AddComponent<plat::RectTransform>()->sizeDelta = {100, 400};
        groups.push_back(column->gameObject()->AddComponent<plat::LayoutGroup>());
    }
    // Looks the node up at each call because the nodes don't exist until the first opening. The
    // result can be null, which is checked before its first use.
    auto nodeRect = [&](int i) {
        return popup->m_itemButtonUpgradeTeches[i]->GetComponent<plat::RectTransform>();
    };
    popup->gameObject()->SetActive(true);
    Step(30);
    ASSERT_EQ(popup->m_itemButtonUpgradeTeches.size(), 6u);
    ASSERT_TRUE(nodeRect(0) && nodeRect(1) && nodeRect(2));
    // Laid out: a column's nodes one under the other, the columns side by side.
    const plat::Vec2 first = nodeRect(0)->anchoredPosition;
    EXPECT_NE(first, nodeRect(1)->anchoredPosition);
    for (plat::LayoutGroup* g : groups) EXPECT_FALSE(g->enabled()) << g->gameObject()->name();
    // A node out of place while the popup is closed is put back on the next opening.
    popup->gameObject()->SetActive(false);
    // With the groups disabled nothing would move this node back, so its return to the first
    // position shows that opening enables them again.
    nodeRect(0)->anchoredPosition = {999, 999};
    popup->gameObject()->SetActive(true);
    Step(5);
    EXPECT_EQ(nodeRect(0)->anchoredPosition, first);
    for (plat::LayoutGroup* g : groups) EXPECT_FALSE(g->enabled()) << g->gameObject()->name();
}

}  // namespace mh
