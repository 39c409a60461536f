/*
 * Binds quest rows to the controller's live quests and carries a claim from the tap to the icons
 * on the HUD. SetupItem gives each row a pointer into QuestControl's slots, and the row hook
 * updates single rows through OnSetInfo; OnFill then decides whether a row offers its go or its
 * claim button. ClickClaim starts CoClaim, which has the slot refilled, pays from a copy, launches
 * the icons and calls SetupItem for the next quest. The m_claiming flag guards that whole stretch:
 * it blocks taps and keeps refreshes from turning the go button back on. Rows borrow their quest,
 * so m_currentTask must not be trusted across a refill.
 */
#include "popups/PopupQuest.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/QuestControl.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "platform/Tween.h"
#include "popups/CardScreens.h"
#include "popups/PopupTexts.h"
#include "progression/TutorialControl.h"
#include "rooms/UpgradeObject.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

constexpr const char* kRowTemplate = "ItemTaskQuest";
constexpr const char* kIconTemplate = "CollectQuest";
constexpr const char* kArrivalTemplate = "EffectCollectQuest";

// Durations here are multiplied by this, so that waits counted in game time last equally long in
// real time. At scale 2, a 0.5 s wait becomes 1.0 s of game time, which still passes in 0.5 s.
float TimeScale() {
    return plat::Engine::Get().timeScale();
}

/// The HUD counter a reward flies to, or null (money flies nowhere).
plat::GameObject* TargetOf(QuestReward reward) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    switch (reward) {
        case QuestReward::Reward_Light:
            return ui->m_TopLight;
        case QuestReward::Reward_Diamond:
            return ui->m_TopDiamond;
        case QuestReward::Reward_CV_Normal:
        case QuestReward::Reward_CV_Pro:
            return ui->m_btnShop ? ui->m_btnShop->gameObject() : nullptr;
        case QuestReward::Reward_IE_Token:
            return ui->m_TopToken;
        case QuestReward::Reward_Money:
            break;
    }
    return nullptr;
}

/// The amount text's index of a reward kind (light 0 ... tokens 4); -1 none.
int RewardSlot(QuestReward reward) {
    return reward == QuestReward::Reward_Money ? -1 : ToInt(reward) - 1;
}

// The listener tests its Ref before the call, so a tap that arrives after the row is gone does
// nothing.
void Wire(plat::Button* b, plat::Ref<ItemTaskQuest> self, void (ItemTaskQuest::*fn)()) {
    if (!b) return;
    b->onClick.AddListener([self, fn] {
        if (self) (self.get()->*fn)();
    });
}

void PutTopBarBack() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->m_GroupTop)
        ui->m_GroupTop->transform()->SetSiblingIndex(1);
}

}  // namespace

// ---- a row ----------------------------------------------------------------------------------

void ItemTaskQuest::Awake() {
    // A second Awake must not add the listeners again, or one tap would call its handler twice.
    if (m_wired) return;
    m_wired = true;
    plat::Ref<ItemTaskQuest> self(this);
    Wire(m_btnClaim, self, &ItemTaskQuest::ClickClaim);
    Wire(m_btnGoTask, self, &ItemTaskQuest::ClickGotask);
}

void ItemTaskQuest::OnEnable() {
    // CoClaim squeezes the row to zero height. A row hidden at that point loses the routine that
    // would grow it again, so the scale is restored here.
    transform()->SetLocalScale(plat::Vec3(1, 1, 1));
    if (!m_claiming) SetButtons(true);
}

void ItemTaskQuest::OnDisable() {
    m_claiming = false;
}

void ItemTaskQuest::SetButtons(bool interactable) {
    if (m_btnClaim) m_btnClaim->interactable = interactable;
    if (m_btnGoTask) m_btnGoTask->interactable = interactable;
}

// Binds the row to the quest by address, not by copy, so a later OnFill reads current progress.
// The placeholder quest unbinds and hides the row and refreshes the popup's empty notice instead.
void ItemTaskQuest::OnSetInfo(QuestInfo& quest) {
    if (quest.m_QuestType == QuestType::DEFAULT) {
        m_currentTask = nullptr;
        gameObject()->SetActive(false);
        if (PopupQuest* popup = PopupQuest::Instance())
            if (QuestControl* qc = QuestControl::Instance())
                ShowWidget(popup->m_empty, qc->CheckEmptyQuest());
        return;
    }
    // The event reward is written into the live quest, not just the row, because CoClaim pays from
    // that object: what is shown and what is paid stay the same 5 tokens.
    if (IngameEventManager::m_Playing) {
        quest.m_QuestReward = QuestReward::Reward_IE_Token;
        quest.m_valueClaim = 5;
    }
    gameObject()->SetActive(true);
    ShowWidget(m_empty, false);
    ShowWidget(m_txtStatus, false);
    m_currentTask = &quest;
    SetWidgetText(m_txtName, quest.m_name);
    ShowWidget(m_btnClaim, false);
    ShowWidget(m_btnGoTask, false);
    m_claimShown = false;
    const int slot = RewardSlot(quest.m_QuestReward);
    const bool keys = quest.m_QuestReward == QuestReward::Reward_CV_Normal ||
                      quest.m_QuestReward == QuestReward::Reward_CV_Pro;
    m_reward = slot < 0 ? "" : (keys ? "x" : "") + std::to_string(quest.m_valueClaim);
    // Switching the parent hides the icon together with its number. For money the slot is -1,
    // which matches no index, so all the amounts are hidden.
    for (int i = 0; i < static_cast<int>(m_arrShowValueClaim.size()); ++i) {
        plat::Text* t = m_arrShowValueClaim[i];
        if (!t) continue;
        plat::Transform* parent = t->transform()->parent();
        ShowWidget(parent ? parent->gameObject() : t->gameObject(), i == slot);
        if (i == slot) t->text = m_reward;
    }
    ShowWidget(m_btnGoTask, true);
    // This can run in the middle of a claim, since CoClaim calls SetupItem before its last wait.
    // The go button must stay off until the claim ends.
    if (!m_claiming && m_btnGoTask) m_btnGoTask->interactable = true;
    OnFill();
}

// Shows progress as text and as a ratio: 3 of 4 fills the bar to 0.75, 4 of 4 gives 1 and goes to
// OnFillComplete. A negative ratio is drawn as an empty bar. It never takes a claim button away
// again; OnSetInfo does that before calling it.
void ItemTaskQuest::OnFill() {
    if (!m_currentTask) return;
    QuestInfo& q = *m_currentTask;
    m_numComplete =
        BigNumber(q.m_BComplete).To3LengthString() + "/" + BigNumber(q.m_BTarget).To3LengthString();
    SetWidgetText(m_txtNumComplete, m_numComplete);
    const float p = q.m_BComplete.Percent(q.m_BTarget);
    if (p >= 1) {
        OnFillComplete();
        return;
    }
    m_fill = std::max(0.0f, p);
    if (m_ImgProgress) m_ImgProgress->SetFillAmount(m_fill);
}

void ItemTaskQuest::OnFillComplete() {
    m_fill = 1;
    if (m_ImgProgress) m_ImgProgress->SetFillAmount(1);
    // ClickClaim tests this flag rather than the button, so a claim also works for a row without
    // widgets.
    m_claimShown = true;
    ShowWidget(m_btnClaim, true);
    ShowWidget(m_btnGoTask, false);
    ShowWidget(m_txtStatus, true);
}

void ItemTaskQuest::ClickClaim() {
    // The row must be bound, complete and not yet claiming. The flag is set before the routine
    // starts, so a second tap is turned away here.
    if (m_claiming || !m_claimShown || !m_currentTask) return;
    PlayClick();
    m_claiming = true;
    SetButtons(false);
    // Read before CoClaim starts: that routine has the slot refilled, after which m_currentTask
    // may point at another quest or be null.
    const QuestType type = m_currentTask->m_QuestType;
    StartCoroutine(CoClaim());
    GameManager* gm = GameManager::Instance();
    // The tutorial waits for the claim; a claimed bank target points at the map.
    if (gm && gm->m_onTutorial) EventManager::TriggerEvent(GameEvents::ClickButtonSelect);
    if (type == QuestType::COMPLETE_TARGET)
        if (TutorialControl* tut = TutorialControl::Find()) tut->OnTutOpenWorldMap();
}

plat::Routine ItemTaskQuest::CoClaim() {
    plat::Tweens::ScaleAxis(transform(), 1, 0, 0.5f).SetEase(plat::Ease::InOutQuint).SetUnscaled();
    QuestControl* qc = QuestControl::Instance();
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    // Copy what is paid before the slot is refilled (a random quest is dropped).
    const QuestInfo claimed = *m_currentTask;
    // OnClaimTask comes first and must accept the slot; if it refuses, nothing is paid and no icon
    // flies, but the row still plays its animation and gets its buttons back.
    if (qc && p && qc->OnClaimTask(m_id)) {
        QuestRules::PayReward(*p, claimed);
        if (UIManager* ui = UIManager::Instance())
            ui->PlayEffectGetQuestOrTech(transform()->position());
        // Icons start at the row's centre, or 50 units right of the amount text's centre when the
        // reward kind has such a text.
        plat::Vec2 from = CollectQuest::CentreOf(gameObject());
        const int slot = RewardSlot(claimed.m_QuestReward);
        if (slot >= 0 && slot < static_cast<int>(m_arrShowValueClaim.size()) &&
            m_arrShowValueClaim[slot])
            from =
                CollectQuest::CentreOf(m_arrShowValueClaim[slot]->gameObject()) + plat::Vec2(50, 0);
        StartCoroutine(CoFly(claimed.m_QuestReward, claimed.m_valueClaim, from));
    }
    // Scaled to keep step with the unscaled tween, so the row is flat when its content is swapped
    // below.
    co_await plat::WaitForSeconds(0.5f * TimeScale());
    plat::Tweens::ScaleAxis(transform(), 1, 1, 0.5f).SetEase(plat::Ease::InOutQuint).SetUnscaled();
    if (qc) qc->UpdateTaskComplete();
    if (PopupQuest* popup = PopupQuest::Instance()) popup->SetupItem();
    // The next quest may already be complete. Its buttons stay off for another 0.25 s while the
    // row is growing, so a hasty tap does not claim it.
    SetButtons(false);
    co_await plat::WaitForSeconds(0.25f * TimeScale());
    m_claiming = false;
    SetButtons(true);
}

// Spawns one icon per unit of the reward: a count of 3 starts them at frames 0, 3 and 6. The
// routine belongs to the row, so hiding the row cancels icons not yet started; the payment is
// already made by then.
plat::Routine ItemTaskQuest::CoFly(QuestReward reward, int count, plat::Vec2 from) {
    plat::GameObject* target = TargetOf(reward);
    if (!target) co_return;  // a money reward has no counter to fly to
    const plat::Vec2 to = CollectQuest::CentreOf(target);
    for (int i = 0; i < count; ++i) {
        plat::GameObject* icon = plat::ObjectPool::Spawn(kIconTemplate, plat::Vec3());
        if (icon) {
            // The parent has to be set before Fly: the flight measures the canvas from it, and
            // returns the icon to the pool at once when there is none.
            if (UIManager* ui = UIManager::Instance())
                icon->transform()->SetParent(ui->transform());
            if (auto* fly = icon->GetComponent<CollectQuest>()) fly->Fly(from, to, reward);
        }
        for (int f = 0; f < 3; ++f) co_await plat::NextFrame();
    }
}

void ItemTaskQuest::ClickGotask() {
    if (!m_currentTask || m_claiming) return;
    PlayClick();
    PutTopBarBack();
    // Stays off until the row is refreshed or enabled again, so a double tap starts one trip.
    if (m_btnGoTask) m_btnGoTask->interactable = false;
    UIManager* ui = UIManager::Instance();
    CameraHandler* cam = CameraHandler::Find();
    const QuestInfo& q = *m_currentTask;
    // A quest without a room leaves the list open and the camera where it is.
    auto toRoom = [&] {
        if (!q.m_roomTarget) return;
        if (ui) ui->HideAll(PopupName::PopupMainMenu);
        if (cam) cam->OnSelectedRoom(q.m_roomTarget);
    };
    // A popup the build does not have yet sends the player to the quest's room.
    auto toPopup = [&](UIPopup* popup, PopupName id) {
        if (!ui) return;
        if (!popup) {
            toRoom();
            return;
        }
        ui->HideAll(PopupName::PopupMainMenu);
        ui->ShowPopup(id);
    };
    switch (q.m_QuestType) {
        case QuestType::UPGRADE:
            // The cast is unchecked: m_upgradeObject must be an UpgradeObject whenever it is set.
            if (q.m_upgradeObject) static_cast<UpgradeObject*>(q.m_upgradeObject)->OnAutoOpen();
            break;
        case QuestType::UNLOCK:
            if (q.m_roomTarget && cam) cam->OnSelectedRoom(q.m_roomTarget);
            break;
        case QuestType::INCOME:
        case QuestType::COUNT:
        case QuestType::COMPLETE_TARGET:
            toRoom();
            break;
        case QuestType::RESEARCH:
            toPopup(ui ? ui->m_popupTechnology : nullptr, PopupName::PopupTechnologies);
            break;
        case QuestType::OPEN_CV: {
            toPopup(ui ? ui->m_popupShop : nullptr, PopupName::PopupShop);
            // The first chest quest of bank 1 points at the free chest once.
            GameManager* gm = GameManager::Instance();
            if (gm && gm->m_idScene == 1 && plat::PlayerPrefs::GetInt("CheckTutCard", 0) == 0) {
                plat::PlayerPrefs::SetInt("CheckTutCard", 1);
                if (TutorialControl* tut = TutorialControl::Find()) tut->OnTutOpenCard();
            }
            break;
        }
        case QuestType::UPGRADE_MANAGER:
            // The collection, and on it the detail of the card to rank up.
            toPopup(ui ? ui->m_PopupCardCollection : nullptr, PopupName::PopupCardCollection);
            // The collection is asked for first, then the card. An m_idTarget of 0 names no card,
            // so just the collection opens.
            if (ui && ui->m_PopupCardCollection && q.m_idTarget > 0)
                if (PopupCardCollection* cards = PopupCardCollection::Instance())
                    cards->OnSelectCard(q.m_idTarget);
            break;
        case QuestType::UPGRADE_TREE:
        case QuestType::OPEN_GIFT:
        case QuestType::ELVOVE_TREE:
            toPopup(ui ? ui->m_PopupIEMachine : nullptr, PopupName::PopupIEMachine);
            break;
        case QuestType::DEFAULT:
            break;
    }
}

// ---- the list ----------------------------------------------------------------------------------

PopupQuest* PopupQuest::Instance() {
    return plat::SceneSingleton<PopupQuest>::Get();
}

void PopupQuest::Awake() {
    plat::SceneSingleton<PopupQuest>::Publish(this, this);
    if (m_listItemTask.empty()) {
        plat::Transform* parent = m_rows ? m_rows : transform();
        for (int i = 0; i < QuestControl::kSlots; ++i) {
            plat::GameObject* o = plat::ObjectPool::Spawn(kRowTemplate, plat::Vec3());
            ItemTaskQuest* row = o ? o->GetComponent<ItemTaskQuest>() : nullptr;
            // A failed spawn leaves the list shorter than kSlots. SetupItem therefore numbers the
            // rows again by their place, and the row hook checks its index against the list's
            // size.
            if (!row) continue;
            o->transform()->SetParent(parent);
            o->transform()->SetLocalScale(plat::Vec3(1, 1, 1));
            row->m_id = i;
            m_listItemTask.push_back(row);
        }
    }
    // The hooks belong to QuestControl and can outlast this popup, so each tests its Ref and
    // OnDestroy clears both.
    QuestControl::Hooks& hooks = QuestControl::HudHooks();
    plat::Ref<PopupQuest> self(this);
    hooks.listOpen = [self] { return self && self->IsOpen(); };
    hooks.row = [self](int slot, QuestInfo& quest) {
        if (!self || slot < 0 || slot >= static_cast<int>(self->m_listItemTask.size())) return;
        if (ItemTaskQuest* row = self->m_listItemTask[slot]) row->OnSetInfo(quest);
    };
}

void PopupQuest::OnDestroy() {
    QuestControl::HudHooks().listOpen = nullptr;
    QuestControl::HudHooks().row = nullptr;
    plat::SceneSingleton<PopupQuest>::Withdraw(this);
}

bool PopupQuest::IsOpen() const {
    return gameObject()->activeInHierarchy() && enabled();
}

void PopupQuest::OnEnable() {
    // Same order as in CoClaim: the controller updates completion first, then SetupItem reads the
    // quests.
    if (QuestControl* qc = QuestControl::Instance()) qc->UpdateTaskComplete();
    StartCoroutine(CoSetup());
}

plat::Routine PopupQuest::CoSetup() {
    co_await plat::NextFrame();
    SetupItem();
}

// Rebinds every row to its slot. No controller, a row beyond kSlots, an empty slot and the
// placeholder quest all end the same way: unbound and hidden.
void PopupQuest::SetupItem() {
    QuestControl* qc = QuestControl::Instance();
    ShowWidget(m_empty, qc && qc->CheckEmptyQuest());
    for (int i = 0; i < static_cast<int>(m_listItemTask.size()); ++i) {
        ItemTaskQuest* row = m_listItemTask[i];
        if (!row) continue;
        row->m_id = i;
        QuestInfo* quest = qc && i < QuestControl::kSlots ? qc->m_arrQuestDoing[i].get() : nullptr;
        if (!quest || quest->m_QuestType == QuestType::DEFAULT) {
            row->m_currentTask = nullptr;
            row->gameObject()->SetActive(false);
            continue;
        }
        // Activated before it is filled, so that OnEnable resets the scale and buttons first and
        // OnSetInfo has the last word.
        row->gameObject()->SetActive(true);
        row->OnSetInfo(*quest);
    }
}

// ---- a reward icon ------------------------------------------------------------------------------

plat::Vec2 CollectQuest::CentreOf(plat::GameObject* o) {
    auto* rt = o ? o->GetComponent<plat::RectTransform>() : nullptr;
    // Null, or an object without a RectTransform, yields (0, 0).
    if (!rt) return plat::Vec2();
    const plat::Rect r = rt->rect();
    return plat::Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

void CollectQuest::Fly(plat::Vec2 from, plat::Vec2 target, QuestReward reward) {
    const int slot = RewardSlot(reward);
    // The default list has four pictures while event tokens are slot 4; a kind without a picture
    // leaves the sprite as it is.
    if (m_imgIconQuest && slot >= 0 && slot < static_cast<int>(m_arrSpriteIcon.size()))
        m_imgIconQuest->sprite = m_arrSpriteIcon[slot];
    // Raised before the routine starts, because CoFly takes its burst angle from this number.
    ++s_flights;
    StartCoroutine(CoFly(from, target));
}

plat::Routine CollectQuest::CoFly(plat::Vec2 from, plat::Vec2 target) {
    auto* rt = GetComponent<plat::RectTransform>();
    plat::Transform* parent = transform()->parent();
    auto* root = parent ? parent->gameObject()->GetComponent<plat::RectTransform>() : nullptr;
    if (!rt || !root) {
        plat::ObjectPool::Despawn(gameObject());
        co_return;
    }
    // Canvas units, from the canvas's corner.
    const plat::Rect canvas = root->rect();
    const plat::Vec2 origin(canvas.x, canvas.y);
    // With both anchors in the corner, anchoredPosition counts from there, so place() subtracts
    // the canvas origin: on a canvas starting at (-540, -960), the point (0, 0) becomes (540,
    // 960).
    rt->anchorMin = rt->anchorMax = plat::Vec2(0, 0);
    auto place = [&](plat::Vec2 at, float scale) {
        rt->anchoredPosition = at - origin;
        transform()->SetLocalScale(plat::Vec3(scale, scale, scale));
    };
    // At normal speed t is 0.5: the burst lasts 1.5 t, 0.75 s, and the travel t, 0.5 s. At time
    // scale 0, t is 0, both loops are skipped without dividing by it, and the icon goes straight
    // to the target.
    const float t = 0.5f * TimeScale();
    // The burst's direction: spread by the flight's number, not the game's
    // random source, so a claim leaves the seeded play as it was.
    const float angle = static_cast<float>(s_flights) * 2.39996f;
    // A point 30 units from the start. The first flight, at 2.39996 radians, bursts to about (-22,
    // 20) from it; each later one is turned by the same angle again.
    const plat::Vec2 burst = from + plat::Vec2(30 * std::cos(angle), 30 * std::sin(angle));
    // Slow at both ends: 0.25 gives about 0.16, 0.5 gives 0.5, and 1 gives 1.
    auto ease = [](float x) { return x * x * (3 - 2 * x); };
    for (float e = 0; e < 1.5f * t; e += plat::Engine::Get().deltaTime()) {
        const float k = ease(std::min(1.0f, e / (1.5f * t)));
        // The size is full after t, two thirds into the burst. At e = 0.375 with t = 0.5 the icon
        // is halfway out and its scale is 0.5625.
        place(from + (burst - from) * k, 0.75f * std::min(1.0f, e / t));
        co_await plat::NextFrame();
    }
    for (float e = 0; e < t; e += plat::Engine::Get().deltaTime()) {
        place(burst + (target - burst) * std::min(1.0f, e / t), 0.75f);
        co_await plat::NextFrame();
    }
    // The loop ends before its ratio reaches 1, so the exact end point is set here.
    place(target, 0.75f);
    co_await plat::NextFrame();
    if (plat::GameObject* fx = plat::ObjectPool::Spawn(kArrivalTemplate, transform()->position())) {
        if (UIManager* ui = UIManager::Instance()) fx->transform()->SetParent(ui->transform());
        fx->transform()->SetLocalScale(plat::Vec3(50, 50, 50));
    }
    co_await plat::NextFrame();
    // Detached first, so an idle pooled icon does not remain under the UI root.
    transform()->SetParent(nullptr);
    plat::ObjectPool::Despawn(gameObject());
}

}  // namespace mh
