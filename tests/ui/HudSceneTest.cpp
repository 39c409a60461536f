/*
 * Boots the whole game from its scene files and checks the HUD that comes up, reading widgets by
 * their path under the UI canvas instead of building them by hand. The fixture installs a
 * recording audio device, steps the engine until the play scene has appeared, ends the tutorial
 * and caches the managers. The tests then change game state or click a button and read back texts,
 * sprites, open popups and the number of times a sound was played.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Audio.h"
#include "ui/PlayScene.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIButtonClose.h"
#include "ui/UICanvas.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace mh {
namespace {

/// The game booted from its scene files into a world, on a recording audio device.
class BootedHud : public ::testing::Test {
  protected:
    // The device must be in place before the boot, because the music test counts a start that
    // happens while the game comes up. A failed assert in here makes the test body be skipped, so
    // the tests may rely on the cached pointers.
    void SetUp() override {
        device = std::make_shared<plat::NullAudioDevice>();
        plat::Audio::SetDevice(device);
        BootGame();
        // The limit of 300 frames turns a boot that never finishes into a failed assert instead of
        // an endless loop.
        for (int f = 0; f < 300 && !PlayScene::isAppear; ++f) plat::Engine::Get().Step();
        ASSERT_TRUE(PlayScene::isAppear);
        test::EndTutorial();  // the HUD as it stands once the tutorial is done
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        canvas = ui->gameObject();
    }
    void TearDown() override { plat::Audio::SetDevice(nullptr); }
    // Gives null both for a path that does not exist and for an object without a T. Most callers
    // dereference the result at once, so their paths have to match the scene's hierarchy exactly.
    template <typename T>
    T* At(const char* path) {
        plat::Transform* t = canvas->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    test::UiTestWorld world;
    std::shared_ptr<plat::NullAudioDevice> device;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    plat::GameObject* canvas = nullptr;
};

TEST_F(BootedHud, TheMusicStartsOnceAndPlaysOnThroughAWorldChange) {
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->gameObject()->scene(), plat::Engine::Get().persistentScene());
    EXPECT_EQ(sm->m_ListSound.size(), 8u);
    for (const SoundModel& m : sm->m_ListSound) EXPECT_TRUE(m.clip) << m.strName;
    EXPECT_EQ(device->CountOf("Music"), 1);

    // Changing the world must leave the sound manager alone, as it lives in the persistent scene:
    // the same instance, still playing, and a count still at 1 because nothing started the track
    // again.
    plat::Engine::Get().LoadScene(2);
    plat::Engine::Get().Run(30);
    EXPECT_EQ(SoundManager::Instance(), sm);
    EXPECT_TRUE(sm->source->isPlaying());
    EXPECT_EQ(device->CountOf("Music"), 1);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(BootedHud, TheTopBarShowsMoneyDiamondsAndTheClock) {
    plat::Engine::Get().Run(10);
    PlayerInfo* p = gm->m_PlayerInfo;
    // Formatting works on a copy, so the check itself cannot alter the player's balance.
    BigNumber money = p->m_BTotalMoney;
    EXPECT_EQ(At<plat::Text>("HUD/TopBar/Money/Value")->text, money.To3LengthString());
    EXPECT_EQ(At<plat::Text>("HUD/TopBar/Diamond/Value")->text, std::to_string(p->m_TotalDiamond));
    EXPECT_EQ(At<plat::Text>("HUD/TopBar/Clock/Value")->text, UILabel::ClockText(gm->m_TimeCount));
    // No frame is stepped between this payment and the next read, so the label has to be refreshed
    // within the call.
    p->SaveMoney(BigNumber(12.5, 1), TypeEarning::Income_ByAds);
    money = p->m_BTotalMoney;
    EXPECT_EQ(At<plat::Text>("HUD/TopBar/Money/Value")->text, money.To3LengthString());
    EXPECT_FALSE(At<plat::Image>("HUD/TopBar/Clock/DayNight")->sprite.empty());
}

TEST_F(BootedHud, EveryPopupCloseButtonClosesItsOwnPopup) {
    auto* c = PlayScene::Find();
    int closers = 0;
    for (auto& popup : c->m_ListUIPopup) {
        plat::Transform* btn = popup->transform()->Find("Panel/BtnClose");
        // The come-back popup's close is its plain grant, its own button.
        if (!btn || popup->m_PopUpName == PopupName::PopupComeBack) continue;
        auto* close = btn->gameObject()->GetComponent<UIButtonClose>();
        ASSERT_NE(close, nullptr) << popup->gameObject()->name();
        EXPECT_EQ(close->m_PopupName, popup->m_PopUpName) << popup->gameObject()->name();
        ++closers;
    }
    // The loop skips popups without a button at that path, so a floor is needed: without it the
    // test would pass even if no button were found.
    EXPECT_GT(closers, 40);
}

TEST_F(BootedHud, TheBottomBarButtonsOpenTheirPopups) {
    // Popups left from the boot are put away and given 30 frames to go, so that what is open
    // afterwards is due to the clicks.
    ui->HideAll(PopupName::PopupMainMenu);
    plat::Engine::Get().Run(30);
    ASSERT_TRUE(At<plat::Button>("HUD/BotBar/BtnQuest")->Click());
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupQuest));
    EXPECT_EQ(device->CountOf("ButtonClick"), 1);
    ASSERT_TRUE(At<plat::Button>("HUD/BotBar/BtnWorld")->Click());
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupWorldMap));
}

TEST_F(BootedHud, EveryFourthFreeMoneyOfferLooksDifferent) {
    plat::GameObject* ads = ui->m_Ads;
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(ads->GetComponent<UIButton>(), nullptr);
    // 4 and 8 divide by 4 and get the special look, 5 leaves 1 and gets the plain one. Having 5 in
    // the middle also checks that the special look is taken back.
    for (int count : {4, 5, 8}) {
        gm->m_countAds = count;
        // Writing the counter directly announces nothing; hiding and showing the object is what
        // makes it choose its look again.
        ads->SetActive(false);
        ads->SetActive(true);
        const bool special = count % 4 == 0;
        EXPECT_EQ(ads->GetComponent<plat::Image>()->sprite, ui->m_arrSpriteBtnAds[special ? 1 : 0])
            << count;
        EXPECT_EQ(ui->m_arrEffectAds[1]->activeSelf(), special) << count;
        EXPECT_EQ(ui->m_arrEffectAds[0]->activeSelf(), !special) << count;
    }
}

}  // namespace
}  // namespace mh
