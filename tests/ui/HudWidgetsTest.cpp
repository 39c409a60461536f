/*
 * Tests the HUD's buttons, labels and icons one at a time, each built under the canvas of a loaded
 * world and configured in code. Fakes take the place of the shop, the come-back popup and the
 * reward videos, and record the calls that a click leads to. A typical test sets the player's
 * balances, presses a button or raises a game event, and then reads the sprite, text, balance or
 * open popup that results. Many checks follow without a frame in between, while others step the
 * world first because the widget only starts listening, refreshes or finishes closing after some
 * frames.
 */
#include <gtest/gtest.h>

#include "platform/SceneSingleton.h"

#include "platform/Ui.h"
#include "support/WorldFixture.h"
#include "ui/HudTargets.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIButtonAnim.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIButtonClose.h"
#include "ui/UIImage.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using plat::Engine;
using test::WorldFixture;

/// Stand-ins for the parts the HUD reaches, recording what they were asked.
class FakeShop : public plat::Component, public IShopPopup {
  public:
    // Both lists keep the arguments in call order, so a test can check which button asked for what
    // as well as how often.
    std::vector<int> scrolls;
    std::vector<bool> assistantFirst;
    void coAutoSrcoll(int section) override { scrolls.push_back(section); }
    void SetIndexAssitant(bool first) override { assistantFirst.push_back(first); }
};

class FakeComeBack : public plat::Component, public IComeBackPopup {
  public:
    bool collected = false;  // once per opening, as the popup does
    // Counts the refused requests too. That lets a test tell a click stopped by the button itself
    // from one that reached the popup and was turned down.
    int diamondX5 = 0;
    void GetMoney() override {}
    void X5Money() override {}
    // The result tells the button whether the action was carried out, and false must mean no
    // charge. The first call of an opening gives true, later ones give false until a test clears
    // `collected`.
    bool OnClickDiamondX5() override {
        ++diamondX5;
        if (collected) return false;
        collected = true;
        return true;
    }
};

class FakeAds : public plat::Component, public IRewardVideos {
  public:
    std::vector<RewardVideoType> shown;
    void ShowRewardVideo(RewardVideoType type, plat::GameObject*) override {
        shown.push_back(type);
    }
};

class HudWidgets : public WorldFixture {
  protected:
    // The world has to be loaded before the UI manager is fetched, since the canvas is taken from
    // that manager's object.
    void SetUp() override {
        LoadWorld(1);
        ui = UIManager::Instance();
        canvas = ui->gameObject()->transform();
    }

    /// A widget object under the canvas: a button with an image, and T.
    template <typename T>
    T* Widget(const char* name, std::function<void(T&)> set = nullptr) {
        // The batch opened below lasts until the function returns, so `set` has run by the time it
        // closes. Fields changed through the returned pointer come after that, too late for what a
        // widget reads when it wakes.
        auto* obj = Engine::Get().CreateObject(name, canvas);
        plat::CreationBatch batch;  // fields first, as a scene file sets them
        obj->AddComponent<plat::Image>();
        obj->AddComponent<plat::Button>();
        T* t = obj->AddComponent<T>();
        if (set) set(*t);
        return t;
    }
    plat::Button* ButtonOf(plat::Component* c) { return c->GetComponent<plat::Button>(); }
    std::string SpriteOf(plat::Component* c) { return c->GetComponent<plat::Image>()->sprite; }

    UIManager* ui = nullptr;
    plat::Transform* canvas = nullptr;
};

// ---- priced buttons ----------------------------------------------------------

TEST_F(HudWidgets, APriceIsAffordableFromExactlyThePriceInEachCurrency) {
    // The price is 1000 in every case, written as 1 at unit 1 for coins. Balances of 999 and 1000
    // sit on either side of the limit, so a comparison that demanded more than the price would
    // fail here.
    struct Case {
        Money_Type type;
        BigNumber money;
        int owned;
        bool affordable;
    } cases[] = {
        {Money_Type::Coin, {999, 0}, 0, false}, {Money_Type::Coin, {1, 1}, 0, true},
        {Money_Type::Coin, {1000, 0}, 0, true},  // the same amount, not normalised
        {Money_Type::Coin, {0, 5}, 0, false},    // a zero mantissa at a high unit is nothing
        {Money_Type::Light, {}, 999, false},    {Money_Type::Light, {}, 1000, true},
        {Money_Type::Diamond, {}, 999, false},  {Money_Type::Diamond, {}, 1000, true},
    };
    for (const Case& c : cases) {
        // The first ground is the one for an affordable price, the second for one out of reach.
        auto* buy = Widget<UIButtonBuy>("Buy", [&](UIButtonBuy& b) {
            b.m_Type = c.type;
            b.m_arrGround = {"ground_on", "ground_off"};
        });
        // These direct writes raise no currency event, so they must come before SetPrice, which is
        // where the button works out its look.
        player->m_BTotalMoney = c.money;
        // Light and diamonds get the same amount, and the button's type alone decides which of
        // them counts.
        player->m_TotalLight = player->m_TotalDiamond = c.owned;
        // Coin prices go through the BigNumber overload, the other currencies through the
        // whole-number one.
        if (c.type == Money_Type::Coin)
            buy->SetPrice(BigNumber(1, 1));
        else
            buy->SetPrice(1000);
        BigNumber money = c.money;
        const std::string what = EnumUtil::ToString(c.type) + " " + money.To3LengthString() +
                                 " / " + std::to_string(c.owned);
        EXPECT_EQ(buy->CheckCanBuy(), c.affordable) << what;
        EXPECT_EQ(SpriteOf(buy), c.affordable ? "ground_on" : "ground_off") << what;
        // Diamond buttons stay clickable so that a click can lead to the shop.
        EXPECT_EQ(ButtonOf(buy)->interactable, c.affordable || c.type == Money_Type::Diamond)
            << what;
        Engine::Get().Destroy(buy->gameObject());
    }
}

TEST_F(HudWidgets, APriceLabelAndLookFollowTheCurrencyEvents) {
    auto* label = Engine::Get().CreateObject("Price", canvas)->AddComponent<plat::Text>();
    auto* buy = Widget<UIButtonBuy>("Buy", [&](UIButtonBuy& b) {
        b.m_Type = Money_Type::Diamond;
        b.m_txtPrice = label;
        b.m_arrGround = {"on", "off"};
    });
    Step();  // started: listens to "UpdateTextDiamond"
    buy->SetPrice(50);
    EXPECT_EQ(label->text, "50");
    EXPECT_EQ(SpriteOf(buy), "off");
    // The button showed "off", so the balance was below 50; adding 50 covers the price. SetPrice
    // is not called again and no frame passes, so the new sprite can only come from the event.
    player->SaveDiamond(50);
    EXPECT_EQ(SpriteOf(buy), "on");

    // Reuses the label of the first button. 12.5 at unit 2 is written as millions, which checks
    // that the unit becomes the right letter.
    auto* money = Widget<UIButtonBuy>("BuyMoney", [&](UIButtonBuy& b) { b.m_txtPrice = label; });
    money->SetPrice(BigNumber(12.5, 2));
    EXPECT_EQ(label->text, "12.5M");
}

TEST_F(HudWidgets, TooFewDiamondsLeadToTheShopOrForTheTimeWarpToNotEnoughDiamond) {
    auto* shop = Engine::Get().CreateObject("PopupShop", canvas)->AddComponent<FakeShop>();
    shop->gameObject()->SetActive(false);  // found while hidden
    // It stands in for the canvas's own shop.
    plat::SceneSingleton<IShopPopup>::Publish(shop, shop);
    // 40 is below the price of 50 used for all three buttons, so none of them may charge and the
    // balance has to stay at 40 to the end.
    player->m_TotalDiamond = 40;
    auto* x5 = Widget<UIButtonBuy>("X5", [](UIButtonBuy& b) {
        b.m_Type = Money_Type::Diamond;
        b.m_buttonName = BtnBuyName::Diamond_ButtonX5_ComeBack;
    });
    auto* fill = Widget<UIButtonBuy>("Fill", [](UIButtonBuy& b) {
        b.m_Type = Money_Type::Diamond;
        b.m_buttonName = BtnBuyName::Diamond_FullFill_DoubleEarning;
    });
    x5->SetPrice(50);
    fill->SetPrice(50);
    // A real click on a button that cannot be afforded: it goes through because diamond buttons
    // stay interactable.
    EXPECT_TRUE(ButtonOf(x5)->Click());
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupShop));
    fill->OnClickButton();
    // Both buttons ask for section 3, but the name of the button decides the assistant flag: false
    // for the come-back button, true for the double-earning one.
    EXPECT_EQ(shop->assistantFirst, (std::vector<bool>{false, true}));
    EXPECT_EQ(shop->scrolls, (std::vector<int>{3, 3}));
    EXPECT_EQ(player->m_TotalDiamond, 40);

    int notEnough = 0;
    EventManager::StartListening(GameEvents::NotEnoughDiamond, [&] { ++notEnough; });
    // The shop opened above has to be closed first, otherwise the last check could not show that
    // the time warp button leaves it shut.
    ui->HideAll(PopupName::PopupMainMenu);
    // The time warp popup must be open before the click, so that its closing can be seen as an
    // effect of the click.
    ui->ShowPopup(PopupName::PopupTimeWarp);
    auto* warp = Widget<UIButtonBuy>("Warp", [](UIButtonBuy& b) {
        b.m_Type = Money_Type::Diamond;
        b.m_buttonName = BtnBuyName::Diamond_BuyTimeWarp;
    });
    warp->SetPrice(50);
    warp->OnClickButton();
    EXPECT_EQ(notEnough, 1);
    Step(30);  // the closing animation
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupTimeWarp));
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupShop));
    EXPECT_EQ(player->m_TotalDiamond, 40);
}

TEST_F(HudWidgets, ADiamondActionChargesOnlyWhenCarriedOutAndOncePerShowing) {
    auto* comeBack =
        Engine::Get().CreateObject("PopupComeBack", canvas)->AddComponent<FakeComeBack>();
    // In place of the canvas's own come-back popup.
    plat::SceneSingleton<IComeBackPopup>::Publish(comeBack, comeBack);
    // 120 diamonds pay for two actions at 50 each: 120 to 70, then 70 to 20. A charge too many
    // would show at once in the balance.
    player->m_TotalDiamond = 120;
    auto* x5 = Widget<UIButtonBuy>("X5", [](UIButtonBuy& b) {
        b.m_Type = Money_Type::Diamond;
        b.m_buttonName = BtnBuyName::Diamond_ButtonX5_ComeBack;
    });
    x5->SetPrice(50);

    // A double tap while the popup closes: one payment, one action.
    ButtonOf(x5)->Click();
    // The popup's count stays at 1, so this second click is stopped by the button and never
    // reaches the popup.
    ButtonOf(x5)->Click();
    EXPECT_EQ(player->m_TotalDiamond, 70);
    EXPECT_EQ(comeBack->diamondX5, 1);
    EXPECT_TRUE(x5->Spent());
    EXPECT_FALSE(ButtonOf(x5)->interactable);

    // Shown again while the popup still holds this opening's collection: the
    // action refuses, so nothing is charged.
    x5->gameObject()->SetActive(false);
    // Showing the button again clears its spent state, although the popup has not been reopened.
    x5->gameObject()->SetActive(true);
    EXPECT_TRUE(ButtonOf(x5)->interactable);
    // This time the request does reach the popup and raises its count to 2, but `collected` is
    // still set, so it answers false and the 70 diamonds stay.
    x5->OnClickButton();
    EXPECT_EQ(comeBack->diamondX5, 2);
    EXPECT_EQ(player->m_TotalDiamond, 70);

    // A new opening pays again.
    comeBack->collected = false;
    // The button was not hidden and shown in between, so the refused click before this one must
    // not have marked it as spent. The charge takes 70 down to 20.
    x5->OnClickButton();
    EXPECT_EQ(player->m_TotalDiamond, 20);

    // No popup to act, or a Default button: never charged.
    Engine::Get().Destroy(comeBack->gameObject());
    // The step lets the destruction take effect before the button looks for its popup again.
    Step();
    x5->gameObject()->SetActive(false);
    // The purchase above spent this showing. Without a fresh one, the click would be ignored for
    // that reason and would say nothing about the absent popup.
    x5->gameObject()->SetActive(true);
    // 100 covers both the price of 50 and that of 10, so a lack of diamonds cannot be why nothing
    // is charged.
    player->m_TotalDiamond = 100;
    x5->OnClickButton();
    auto* plain =
        Widget<UIButtonBuy>("Plain", [](UIButtonBuy& b) { b.m_Type = Money_Type::Diamond; });
    plain->SetPrice(10);
    plain->OnClickButton();
    EXPECT_EQ(player->m_TotalDiamond, 100);
}

// ---- generic buttons ---------------------------------------------------------

TEST_F(HudWidgets, TheRewardCoinButtonStartsOneVideoUntilShownAgain) {
    auto* ads = Engine::Get().CreateObject("Ads")->AddComponent<FakeAds>();
    auto* btn = Widget<UIButton>(
        "Reward", [](UIButton& b) { b.m_ButtonName = ButtonName::ButtonRewardCoin; });
    Step();  // started: the click is wired
    ButtonOf(btn)->Click();
    // The second click in the same showing must not ask for another video; hiding and showing the
    // button below allows one more, which makes two in all.
    ButtonOf(btn)->Click();
    EXPECT_EQ(ads->shown, (std::vector<RewardVideoType>{RewardVideoType::MONEY}));
    btn->gameObject()->SetActive(false);
    btn->gameObject()->SetActive(true);
    ButtonOf(btn)->Click();
    EXPECT_EQ(ads->shown.size(), 2u);

    // Unguarded video buttons ask every time.
    auto* skip = Widget<UIButton>(
        "Skip", [](UIButton& b) { b.m_ButtonName = ButtonName::Button_Reward_SkipResearch; });
    // OnClick is called directly, so no step is needed to wire the click first. Two calls on top
    // of the two videos already recorded make four.
    skip->OnClick();
    skip->OnClick();
    EXPECT_EQ(ads->shown.size(), 4u);
    EXPECT_EQ(ads->shown.back(), RewardVideoType::SKIP_TECH);
}

TEST_F(HudWidgets, ButtonsOpenTheirPopupsByName) {
    // The pairs are written out because the names do not always match: ButtonLeaderboard, for one,
    // opens PopupIEMilestones.
    struct Case {
        ButtonName name;
        PopupName opens;
    } cases[] = {
        {ButtonName::ButtonSetting, PopupName::PopupSetting},
        {ButtonName::ButtonShop, PopupName::PopupShop},
        {ButtonName::ButtonQuest, PopupName::PopupQuest},
        {ButtonName::ButtonLoanBook, PopupName::PopupLoanBook},
        {ButtonName::ButtonShowPopupWatchAds, PopupName::PopupWatchAds},
        {ButtonName::Button_Tech, PopupName::PopupTechnologies},
        {ButtonName::Button_DoubleEarnings, PopupName::PopupDoubleEarnings},
        {ButtonName::ButtonWorldMap, PopupName::PopupWorldMap},
        {ButtonName::ButtonInfo, PopupName::PopupInfo},
        {ButtonName::ButtonShowSaleOff, PopupName::PopupSaleOff},
        {ButtonName::ButtonCardCollection, PopupName::PopupCardCollection},
        {ButtonName::ButtonShowStarterPack, PopupName::PopupStarterPack},
        {ButtonName::ButtonShowManagerPack, PopupName::PopupManagerPack},
        {ButtonName::ButtonShowEventPack, PopupName::PopupEventPack},
        {ButtonName::ButtonShowIE, PopupName::PopupIE},
        {ButtonName::ButtonLeaveIE, PopupName::PopupLeaveIE},
        {ButtonName::ButtonLeaderboard, PopupName::PopupIEMilestones},
    };
    for (const Case& c : cases) {
        // Every case starts from a cleared screen, so a popup left open by the one before cannot
        // pass for this one's.
        ui->HideAll(PopupName::PopupMainMenu);
        auto* btn = Widget<UIButton>("Btn", [&](UIButton& b) { b.m_ButtonName = c.name; });
        btn->OnClick();
        EXPECT_TRUE(ui->IsOpen(c.opens)) << EnumUtil::ToString(c.name);
        Engine::Get().Destroy(btn->gameObject());
    }
}

TEST_F(HudWidgets, TheSoundAndMusicButtonsToggleTheirSwitchAndIcon) {
    // The manager and its four icon names must exist before the two buttons are made, as the
    // buttons take their first sprites from it and are checked without a step in between.
    auto* smObj = Engine::Get().CreateObject("SoundManager");
    auto* sm = smObj->AddComponent<SoundManager>();
    sm->SoundOn = "sound_on";
    sm->SoundOff = "sound_off";
    sm->MusicOn = "music_on";
    sm->MusicOff = "music_off";
    auto* sound =
        Widget<UIButton>("Sound", [](UIButton& b) { b.m_ButtonName = ButtonName::ButtonSound; });
    auto* music =
        Widget<UIButton>("Music", [](UIButton& b) { b.m_ButtonName = ButtonName::ButtonMusic; });
    EXPECT_EQ(SpriteOf(sound), "sound_on");
    EXPECT_EQ(SpriteOf(music), "music_on");
    sound->OnClick();
    music->OnClick();
    EXPECT_EQ(SpriteOf(sound), "sound_off");
    EXPECT_EQ(SpriteOf(music), "music_off");
    EXPECT_FALSE(SoundManager::IsSoundOn());
    EXPECT_FALSE(SoundManager::IsMusicOn());
    sound->gameObject()->SetActive(false);
    sound->gameObject()->SetActive(true);  // shown again: the icon from the switch
    EXPECT_EQ(SpriteOf(sound), "sound_off");
    sound->OnClick();
    EXPECT_EQ(SpriteOf(sound), "sound_on");
    Engine::Get().Destroy(smObj);
}

// ---- close button --------------------------------------------------------------

TEST_F(HudWidgets, TheCloseButtonIsLockedForHalfASecondAfterEachShowing) {
    ui->ShowPopup(PopupName::PopupSetting);
    auto* close = Widget<UIButtonClose>(
        "Close", [](UIButtonClose& b) { b.m_PopupName = PopupName::PopupSetting; });
    // The half second is 30 frames here: after 29 a click is still refused and the popup stays
    // open, and one more frame lets it through.
    Step(29);
    EXPECT_FALSE(ButtonOf(close)->Click());
    EXPECT_TRUE(ui->IsOpen(PopupName::PopupSetting));
    Step(1);
    EXPECT_TRUE(ButtonOf(close)->Click());
    Step(30);  // the closing animation
    EXPECT_FALSE(ui->IsOpen(PopupName::PopupSetting));
    EXPECT_FALSE(ButtonOf(close)->interactable);  // until shown again

    // The room popup with no room selected leaves the button usable.
    auto* roomClose = Widget<UIButtonClose>(
        "RoomClose", [](UIButtonClose& b) { b.m_PopupName = PopupName::PopupUpgradeRoom; });
    // With no room selected there is nothing for the click to close. If the button locked itself
    // anyway, the player could not use it again during this showing. OnClick is called directly,
    // so the half second need not be stepped first.
    gm->m_currentRoomSelected = nullptr;
    roomClose->OnClick();
    EXPECT_TRUE(ButtonOf(roomClose)->interactable);
}

// ---- labels and icons ------------------------------------------------------------

TEST(ClockText, ShowsHoursAndMinutesOfTheDay) {
    // 65 minutes are one hour and five, 410 are six hours and fifty. 1439 is the last minute of a
    // day, and 1440 wraps round to midnight instead of showing 24:00.
    struct Case {
        int minute;
        const char* text;
    } cases[] = {{65, "01:05"}, {1440, "00:00"}, {410, "06:50"}, {0, "00:00"}, {1439, "23:59"}};
    for (auto& c : cases) EXPECT_EQ(UILabel::ClockText(c.minute), c.text) << c.minute;
}

TEST_F(HudWidgets, TheMoneyLabelDrawsTheCashWithoutWritingIt) {
    auto* obj = Engine::Get().CreateObject("Label", canvas);
    auto* text = obj->AddComponent<plat::Text>();
    auto* label = obj->AddComponent<UILabel>();
    label->m_LabelName = LabelName::LabelAllGold;
    // 2500 at unit 1 is 2500 thousand, drawn as 2.50M. Bringing it into that form has to happen on
    // a copy, which is why the number and the unit are both checked afterwards.
    player->m_BTotalMoney = BigNumber(2500, 1);  // a sum not yet in normal form
    label->UpdateText();
    EXPECT_EQ(text->text, "2.50M");
    EXPECT_EQ(player->m_BTotalMoney.number, 2500);
    EXPECT_EQ(player->m_BTotalMoney.units, 1);
}

TEST_F(HudWidgets, LabelsShowTheirCounterAndFollowTheBus) {
    auto label = [&](LabelName n) {
        auto* obj = Engine::Get().CreateObject("Label", canvas);
        obj->AddComponent<plat::Text>();
        // Opened before the label is added and closed on return, so the label already knows its
        // name when it starts.
        plat::CreationBatch batch;
        auto* l = obj->AddComponent<UILabel>();
        l->m_LabelName = n;
        return obj->GetComponent<plat::Text>();
    };
    auto* money = label(LabelName::LabelAllGold);
    auto* clock = label(LabelName::LabelTime);
    auto* diamonds = label(LabelName::LabelAllDiamond);
    // Set directly, with no event, so the first texts have to come from the labels' own delayed
    // refresh.
    player->m_BTotalMoney = BigNumber(2500, 1);
    player->m_TotalDiamond = 7;
    Step(8);  // 0.1 s after they start (a float 0.1 s wait resumes a frame late)
    EXPECT_EQ(money->text, "2.50M");
    EXPECT_EQ(diamonds->text, "7");
    EXPECT_EQ(clock->text, UILabel::ClockText(gm->m_TimeCount));

    // 2500 and 500 at unit 1 make 3000, which is 3M. From here on the texts follow the events, so
    // no frames are stepped before the reads.
    player->SaveMoney(BigNumber(500, 1), TypeEarning::Income_ByAds);
    EXPECT_EQ(money->text, "3M");
    player->SaveDiamond(3);
    EXPECT_EQ(diamonds->text, "10");
    // Minute 600 is ten hours after midnight.
    RunToMinute(600);
    EXPECT_EQ(clock->text, "10:00");

    // The event counters: the event's own light, tokens and pieces, only inside an event.
    auto* light = label(LabelName::LabelAllLight);
    auto* tokens = label(LabelName::LabelAllIEToken);
    // The player's own light (40) differs from the event's (5), so the text shows which of the two
    // the label read.
    player->m_TotalLight = 40;
    player->m_IngameEvent.m_Light = 5;
    player->m_IngameEvent.m_Token = 12;
    Step(8);
    EXPECT_EQ(light->text, "40");
    EXPECT_EQ(tokens->text, "");  // outside an event the text is left as it is
    // Setting the flag redraws nothing by itself; the two events below make the labels read their
    // counters again.
    IngameEventManager::m_Playing = true;
    EventManager::TriggerEvent(GameEvents::UpdateTextLight);
    EventManager::TriggerEvent(GameEvents::UpdateTextIEToken);
    EXPECT_EQ(light->text, "5");
    EXPECT_EQ(tokens->text, "12");
    // The flag is static and outlives this test's world, so it is put back for the tests that
    // follow.
    IngameEventManager::m_Playing = false;
}

TEST_F(HudWidgets, TheLossLabelKeepsTheFractionOfANegativeAmount) {
    // A fixed seed makes the drawn loss the same on every run.
    plat::Random::InitState(7);
    gm->m_onTutorial = false;  // the tutorial takes no loss
    player->m_BTotalMoney = BigNumber(30, 1);
    // 30K is chosen so that whole per cents from 5 to 9 give 1.5K, 1.8K, 2.1K, 2.4K or 2.7K: each
    // has a fraction for the label to lose.
    gm->GetLoseMoney(EventName::ROBBERY);  // 5 to 9 per cent: 1.5K to 2.7K
    auto* obj = Engine::Get().CreateObject("Loss", canvas);
    auto* text = obj->AddComponent<plat::Text>();
    {
        // The braces end the batch before the step below, so the label starts with its name
        // already set.
        plat::CreationBatch batch;
        obj->AddComponent<UILabel>()->m_LabelName = LabelName::LabelLoseMoneyByRobbery;
    }
    Step(8);
    BigNumber loss = gm->LoseMoney();
    // The loss is held as a negative number, and the label is expected to keep that sign.
    ASSERT_LT(loss.number, 0);
    EXPECT_EQ(text->text, loss.To3LengthString());
    EXPECT_EQ(text->text.front(), '-');
    EXPECT_NE(text->text.find('.'), std::string::npos) << text->text;
}

TEST_F(HudWidgets, TheDayIconFollowsTheClockAndTheDayEvents) {
    // 330 is 05:30 and 1080 is 18:00, both night; 410 is 06:50 and already day.
    for (int minute : {330, 1080, 410}) {
        gm->m_TimeCount = minute;
        auto* obj = Engine::Get().CreateObject("Icon", canvas);
        auto* image = obj->AddComponent<plat::Image>();
        auto* icon = obj->AddComponent<UIImage>();
        icon->m_IconDayTime = "sun";
        icon->m_IconNightTime = "moon";
        // The icon's sprites are filled in after it was added and without a batch, so they have to
        // be set before this step, after which the first choice is checked.
        Step();
        EXPECT_EQ(image->sprite, minute == 410 ? "sun" : "moon") << minute;
        // Each case raises the event opposite to its clock time while the clock is left alone, so
        // the change of icon must come from the event.
        EventManager::TriggerEvent(minute == 410 ? GameEvents::NightTime : GameEvents::DayTime);
        EXPECT_EQ(image->sprite, minute == 410 ? "moon" : "sun") << minute;
        Engine::Get().Destroy(obj);
    }
}

}  // namespace
}  // namespace mh

namespace mh {
namespace {

TEST(ButtonAnim, APressPlaysPressedAndTheReleaseNormal) {
    // This test has no fixture, so it resets the engine itself: here to start from an empty one,
    // and at the end to leave nothing behind for the next test.
    plat::Engine::Reset();
    auto ctrl = std::make_shared<plat::AnimatorController>();
    ctrl->parameters = {{.name = "Pressed"}, {.name = "Normal"}};
    ctrl->states = {{.name = "Normal"}, {.name = "Pressed"}};
    ctrl->defaultState = "Normal";
    // Both transitions start from any state and depend only on their trigger, so the state reached
    // shows which trigger the button fired.
    ctrl->transitions = {{.from = "Any", .to = "Pressed", .trigger = "Pressed"},
                         {.from = "Any", .to = "Normal", .trigger = "Normal"}};
    auto* obj = plat::Engine::Get().CreateObject("Btn");
    auto* button = obj->AddComponent<plat::Button>();
    obj->AddComponent<plat::Animator>()->SetController(ctrl);
    obj->AddComponent<UIButtonAnim>();
    auto state = [&] {
        return obj->GetComponent<plat::Animator>()->GetCurrentAnimatorStateInfo().name;
    };
    button->OnPointerDown();
    // The trigger is acted on when the animator updates, so the state is read only after a step.
    plat::Engine::Get().Step();
    EXPECT_EQ(state(), "Pressed");
    button->OnPointerUp();
    plat::Engine::Get().Step();
    EXPECT_EQ(state(), "Normal");
    plat::Engine::Reset();
}

}  // namespace
}  // namespace mh
