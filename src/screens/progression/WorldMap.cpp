/*
 * Tracks how far the player is through the current world and decides from saved progress which
 * banks the map lets them open. The goal bar waits for the game to appear, saves the income target
 * at once and the upgrade counts half a second later, and raises a notice on the world button when
 * either goal is met. The map reads the saved numbers back each time it is enabled and sets up a
 * card per bank. Tapping an open card saves the game and loads that world a frame later.
 * PlayerPrefs keys built with the world number link the two halves.
 */
#include "progression/WorldMap.h"

#include <cmath>

#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/SaveKeys.h"
#include "platform/Animator.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "popups/PopupTexts.h"
#include "progression/TutorialControl.h"
#include "rooms/Room.h"
#include "services/Analytics.h"
#include "services/CloudManager.h"
#include "ui/PlayScene.h"
#include "ui/SceneManagers.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

using plat::PlayerPrefs;
using SaveKeys::Key;

constexpr const char* kCardTemplate = "ItemWorldMap";

// Worlds are numbered from 1, which is also the answer while there is no GameManager.
int CurrentWorld() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_idScene : 1;
}

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

// Runs on the loader itself, which is also the raw pointer it uses after the wait.
plat::Routine CoLoadWorld(SceneManagers* loader, int world) {
    co_await plat::NextFrame();
    loader->LoadSceneIndex(world);
}

}  // namespace

// ---- rules ----------------------------------------------------------------------------------

bool WorldMapRules::NextWorldExists(int world) {
    // The last bank has no successor, so kBanks itself gives false, as do zero and negative
    // numbers.
    return world >= 1 && world < kBanks;
}

// Rebuilds a bank's record from prefs that the goal bar and the save write. The defaults keep a
// bank with no saved data from counting as done: 0 of 100 upgrades bought, and no income against a
// target of 10 in unit p.
WorldMapRules::Stored WorldMapRules::Read(int p) {
    Stored s;
    s.income = BigNumber(PlayerPrefs::GetFloat(Key("TotalMoneyIncome", p), 0),
                         PlayerPrefs::GetInt(Key("TotalMoneyIncomeUnit", p), 0));
    s.target = BigNumber(PlayerPrefs::GetFloat(Key("MaxTarget", p), 10),
                         PlayerPrefs::GetInt(Key("MaxTargetUnit", p), p));
    s.bought = PlayerPrefs::GetInt(Key("CurUpgrade", p), 0);
    s.available = PlayerPrefs::GetInt(Key("MaxUpgrade", p), 100);
    return s;
}

bool WorldMapRules::IsDone(const Stored& s) {
    // Either goal is enough: 12 of 12 upgrades finishes a bank even if its income is still below
    // the target.
    return s.bought >= s.available || s.income.IsBiggerThan(s.target);
}

// Entry n - 1 of the result belongs to bank n. A bank opens when the one before it is both done
// and open, so a closed bank normally closes those after it. The current bank is the exception,
// open regardless, and the chain can start again from there. With bank 1 done, bank 2 not done and
// the player in bank 3, banks 1 to 3 are open and bank 4 depends on bank 3 being done.
std::vector<bool> WorldMapRules::Openable(int current, const std::function<Stored(int)>& read) {
    std::vector<bool> open(kBanks, false);
    open[0] = true;
    for (int n = 2; n <= kBanks; ++n)
        open[n - 1] = (IsDone(read(n - 1)) && open[n - 2]) || n == current;
    return open;
}

plat::Color WorldMapRules::Grey(plat::Color c) {
    // Weighted brightness, with weights that add up to 1: white stays white, while pure red
    // becomes a dark grey of 0.2126. Alpha is forced to 1, so a translucent colour comes out
    // opaque.
    const float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    return plat::Color{l, l, l, 1};
}

// ---- the goal bar ------------------------------------------------------------------------------

ProgressTarget* ProgressTarget::Instance() {
    return plat::SceneSingleton<ProgressTarget>::Get();
}

void ProgressTarget::Awake() {
    plat::SceneSingleton<ProgressTarget>::Publish(this, this);
    m_animTut = GetComponent<plat::Animator>();
    // A fill image set beforehand wins; otherwise the child named "Fill" supplies it, and without
    // one the bar still tracks progress but draws nothing.
    if (!m_imgFill)
        if (plat::Transform* fill = transform()->Find("Fill"))
            m_imgFill = fill->gameObject()->GetComponent<plat::Image>();
}

void ProgressTarget::Start() {
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
    EventManager::StartListening(GameEvents::UpdateTextCoin, this, [this] { FillImageByMoney(); });
    EventManager::StartListening(GameEvents::UpgradeDone, this, [this] { UpgradeObject(); });
    // A bar that starts after the game was shown sets itself up at once.
    if (Player() && !m_shown && GameManager::Instance() && PlayScene::isAppear) GameAppear();
}

void ProgressTarget::Update() {
    if (!m_animTut) return;
    // "Play" pulses the bar; any other state leaves it at its size.
    const plat::AnimatorStateInfo state = m_animTut->GetCurrentAnimatorStateInfo();
    float scale = 1;
    // One full sine wave per animation loop: normalizedTime 0.25 gives a scale of 1.06, 0.75 gives
    // 0.94, and whole numbers come back to about 1.
    if (state.name == "Play") scale = 1 + 0.06f * std::sin(state.normalizedTime * 2 * 3.14159265f);
    if (transform()->localScale().x != scale) transform()->SetLocalScale({scale, scale, 1});
}

// The listeners capture a raw `this`, so each one registered in Start has to be removed before the
// bar goes away.
void ProgressTarget::OnDestroy() {
    EventManager::StopListening(GameEvents::GameAppear, this);
    EventManager::StopListening(GameEvents::UpdateTextCoin, this);
    EventManager::StopListening(GameEvents::UpgradeDone, this);
    plat::SceneSingleton<ProgressTarget>::Withdraw(this);
}

float ProgressTarget::GetValueTarget() const {
    PlayerInfo* p = Player();
    // Until GameAppear has run, m_BmaxMoney holds no target to divide by, so progress reads as 0.
    if (!p || !m_shown) return 0;
    return p->m_BTotalMoneyIncome.Percent(m_BmaxMoney);
}

void ProgressTarget::GameAppear() {
    PlayerInfo* p = Player();
    if (!p) return;
    // Set before the fill below, which returns early while this is false.
    m_shown = true;
    m_BmaxMoney = p->GetBaseStats(BaseStats::BaseTargetMoney);
    m_BmaxMoney.FixNumber();
    const int n = CurrentWorld();
    // The target is split into a number and a unit under two keys. Both must be written together,
    // because WorldMapRules::Read joins them again for the map.
    PlayerPrefs::SetFloat(Key("MaxTarget", n), static_cast<float>(m_BmaxMoney.number));
    PlayerPrefs::SetInt(Key("MaxTargetUnit", n), m_BmaxMoney.units);
    FillImageByMoney();
    // The HUD may still be hidden behind the loading cover: the count runs on
    // the world's manager, which is always active.
    if (GameManager* gm = GameManager::Instance()) gm->StartCoroutine(CountLater(this));
}

// Stays silent in the last bank and once the world's hint key is set. Repeated calls are harmless,
// as they only activate the same object again.
void ProgressTarget::ShowNotice() {
    const int n = CurrentWorld();
    if (!WorldMapRules::NextWorldExists(n) ||
        PlayerPrefs::GetInt(Key("CheckTutWorldMap", n), 0) != 0)
        return;
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_NotiWorldMap)
        ui->m_NotiWorldMap->SetActive(true);
}

void ProgressTarget::FillImageByMoney() {
    PlayerInfo* p = Player();
    if (!p || !m_shown) return;
    // Runs on each coin update, so the notice appears as soon as income passes the target, without
    // waiting for the upgrade count.
    if (p->m_BTotalMoneyIncome.IsBiggerThan(m_BmaxMoney)) ShowNotice();
    if (m_imgFill) m_imgFill->SetFillAmount(GetValueTarget());
}

// The routine lives on GameManager and can outlast the bar, so it holds a Ref and checks it after
// the wait.
plat::Routine ProgressTarget::CountLater(plat::Ref<ProgressTarget> self) {
    co_await plat::WaitForSeconds(0.5f);
    if (self) self->CountUpgrades();
}

void ProgressTarget::CountUpgrades() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Both totals restart from zero, so a second GameAppear recounts the rooms instead of adding
    // to the old sums.
    m_curUngrade = 0;
    m_maxUpgrade = 0;
    for (RoomBase* r : gm->m_listRoom) {
        auto* room = static_cast<Room*>(r);
        if (!room) continue;
        // Must come before the two reads below, so the sums use the room's refreshed info.
        room->StartGetInfoRoom();
        m_curUngrade += room->m_curUpgrade;
        m_maxUpgrade += room->m_maxUpgrade;
    }
    // Every level-up bought: the notice on the world button, and once per
    // world the world-map hint (its key written first).
    if (m_maxUpgrade > 0 && m_curUngrade >= m_maxUpgrade) {
        // Has to come before the guard is written: ShowNotice checks the same key and would do
        // nothing once it is 1.
        ShowNotice();
        const std::string guard = Key("CheckTutWorldMap", CurrentWorld());
        if (WorldMapRules::NextWorldExists(CurrentWorld()) && PlayerPrefs::GetInt(guard, 0) == 0) {
            PlayerPrefs::SetInt(guard, 1);
            if (TutorialControl* tut = TutorialControl::Find()) tut->OnTutOpenWorldMap();
        }
    }
    // Saved whether or not the world is finished, so the map also has real counts for a
    // half-upgraded bank.
    StoreUpgrades();
}

// Keeps the total current between counts by adding one per upgrade event. At 11 of 12, the next
// event makes 12, raises the notice and saves; earlier levels change only the total in memory. The
// world-map hint is started by CountUpgrades, not here.
void ProgressTarget::UpgradeObject() {
    if (m_maxUpgrade <= 0) return;  // not counted yet: the count will see this level
    ++m_curUngrade;
    if (m_curUngrade < m_maxUpgrade) return;
    ShowNotice();
    StoreUpgrades();
}

void ProgressTarget::StoreUpgrades() const {
    const int n = CurrentWorld();
    PlayerPrefs::SetInt(Key("CurUpgrade", n), m_curUngrade);
    PlayerPrefs::SetInt(Key("MaxUpgrade", n), m_maxUpgrade);
}

// ---- a world card ------------------------------------------------------------------------------

void ItemWorldMap::Awake() {
    if (!m_ground) m_ground = GetComponent<plat::Image>();
    // A null text still gets an entry, so colours and texts keep matching indexes for OnSetup.
    for (plat::Text* t : m_allText) m_allTextStartColor.push_back(t ? t->color : plat::Color{});
    if (m_wired || !m_btnOnpenWorld) return;
    m_wired = true;
    // The click handler holds a Ref, so a tap arriving after the card is destroyed does nothing.
    plat::Ref<ItemWorldMap> self(this);
    m_btnOnpenWorld->onClick.AddListener([self] {
        if (self) self->OnClickOpenWorld();
    });
}

// Can be called again on the same card, since each state sets both its open and its locked look.
// Text colours are derived from the ones saved in Awake, not from the current ones, so a card that
// unlocks gets its original colours back.
void ItemWorldMap::OnSetup(bool canOpen) {
    m_canOpen = canOpen;
    ShowWidget(m_noti, false);
    const std::string stem = "WorldBank_Bank" + std::to_string(m_id);
    SetWidgetText(m_txtName, LocalizeManager::Text(stem + "_Name"));
    SetWidgetText(m_txtDes, LocalizeManager::Text(stem + "_Description"));
    const bool here = m_id == CurrentWorld();
    ShowWidget(m_iconHere, here);
    ShowWidget(m_btnOnpenWorld, !here);
    if (m_btnOnpenWorld) m_btnOnpenWorld->interactable = canOpen;
    // The fill and the money text are hidden through their parents, so whatever frames them
    // disappears too.
    auto parentOf = [](plat::Component* c) -> plat::GameObject* {
        if (!c) return nullptr;
        plat::Transform* p = c->transform()->parent();
        return p ? p->gameObject() : nullptr;
    };
    ShowWidget(parentOf(m_imagFill), canOpen);
    ShowWidget(parentOf(m_txtShowMoney), canOpen);
    for (size_t i = 0; i < m_allText.size(); ++i) {
        plat::Text* t = m_allText[i];
        if (!t || i >= m_allTextStartColor.size()) continue;
        t->color = canOpen ? m_allTextStartColor[i] : WorldMapRules::Grey(m_allTextStartColor[i]);
    }
    if (m_ground) m_ground->sprite = canOpen ? "world_open" : "world_locked";
    if (m_btnOnpenWorld)
        if (auto* look = m_btnOnpenWorld->GetComponent<plat::Image>())
            look->sprite = canOpen ? "btn_open_world" : "btn_grey";
    if (m_icon) m_icon->sprite = canOpen ? "room_icon" : "icon_lock";
    // A locked card stops here; its bar and money line were hidden above and need no values.
    if (!canOpen) return;
    const BigNumber income(PlayerPrefs::GetFloat(Key("TotalMoneyIncome", m_id), 0),
                           PlayerPrefs::GetInt(Key("TotalMoneyIncomeUnit", m_id), 0));
    const BigNumber target(PlayerPrefs::GetFloat(Key("MaxTarget", m_id), 0),
                           PlayerPrefs::GetInt(Key("MaxTargetUnit", m_id), 0));
    // A never-visited bank has no stored target: its bar stays empty.
    const float fill = target.number > 0 ? income.Percent(target) : 0;
    if (m_imagFill) m_imagFill->SetFillAmount(fill);
    PlayerInfo* p = Player();
    m_income = (p ? p->GetDayEarnMoneyInScene(m_id) : BigNumber()).To3LengthString() + "/day";
    SetWidgetText(m_txtShowMoney, m_income);
}

void ItemWorldMap::OnClickOpenWorld() {
    // The button is already disabled or hidden in these cases; the check also covers direct calls.
    if (!m_canOpen || m_id == CurrentWorld()) return;
    PlayClick();
    if (m_id >= 2 && m_id <= WorldMapRules::kBanks) {
        const std::string key = "key_log_w" + std::to_string(m_id);
        // The key limits the unlock event to one attempt per bank. Bank 1, open from the start, is
        // left out by the range above.
        if (PlayerPrefs::GetInt(key, 0) == 0) {
            PlayerPrefs::SetInt(key, 1);
            CloudManager* cloud = CloudManager::Instance();
            if (cloud && cloud->IsInitializeCloud)
                Analytics::LogEvent("world_unlocked_" + std::to_string(m_id));
        }
    }
    // Progress is saved locally and then sent to the cloud before the load is queued, while this
    // world's objects still exist.
    if (GameManager* gm = GameManager::Instance()) gm->SaveOffline();
    if (PlayerInfo* p = Player()) p->SaveUserDataToCloud();
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(PopupName::PopupWaiting);
    // The load waits a frame, run by the kept scene loader: a tap handled
    // outside a frame would otherwise destroy this card inside its own click.
    SceneManagers* loader = SceneManagers::Instance();
    loader->StartCoroutine(CoLoadWorld(loader, m_id));
}

// ---- the map -----------------------------------------------------------------------------------

PopupWorldMap* PopupWorldMap::Instance() {
    return plat::SceneSingleton<PopupWorldMap>::Get();
}

void PopupWorldMap::Awake() {
    plat::SceneSingleton<PopupWorldMap>::Publish(this, this);
    // Cards already in the list are kept, and none are spawned beside them.
    if (!m_listWorld.empty()) return;
    plat::Transform* parent = m_cards ? m_cards : transform();
    for (int id = 1; id <= WorldMapRules::kBanks; ++id) {
        plat::GameObject* o = plat::ObjectPool::Spawn(kCardTemplate, plat::Vec3());
        ItemWorldMap* card = o ? o->GetComponent<ItemWorldMap>() : nullptr;
        if (!card) continue;
        o->transform()->SetParent(parent);
        o->transform()->SetLocalScale(plat::Vec3(1, 1, 1));
        // The id is assigned before the card joins the list, because OnEnable uses it to find the
        // card's entry in the open list.
        card->m_id = id;
        m_listWorld.push_back(card);
    }
}

void PopupWorldMap::OnDestroy() {
    plat::SceneSingleton<PopupWorldMap>::Withdraw(this);
}

void PopupWorldMap::OnEnable() {
    const int n = CurrentWorld();
    const std::vector<bool> open = WorldMapRules::Openable(n);
    for (ItemWorldMap* card : m_listWorld)
        if (card && card->m_id >= 1 && card->m_id <= WorldMapRules::kBanks)
            card->OnSetup(open[card->m_id - 1]);
    UIManager* ui = UIManager::Instance();
    const bool notice = ui && ui->m_NotiWorldMap && ui->m_NotiWorldMap->activeSelf();
    // The list counts from 0 and worlds from 1, so index n is the card of the next world: in world
    // 1, entry 1 is bank 2. In the last bank the bounds check fails and no card is marked. This
    // must follow the OnSetup loop, which hides every card's notice.
    if (notice && n >= 0 && n < static_cast<int>(m_listWorld.size()) && m_listWorld[n])
        ShowWidget(m_listWorld[n]->m_noti, true);
}

}  // namespace mh
