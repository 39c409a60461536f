/*
 * Gives the scene one entry point for showing and hiding popups, and runs the HUD parts around
 * them: day and night banners, store purchases, quest notices and the claim effect. Popup calls go
 * to the current canvas, which holds the registry and the open stack, while the main menu is
 * handed to PlayScene. Awake publishes the instance; Start hides the optional objects, installs
 * the quest hooks and puts the base popup on the stack. Effects and notices run as coroutines that
 * check their pooled object again after waiting.
 */
#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "core/KeyString.h"
#include "core/QuestControl.h"
#include "core/ShopOffers.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "services/Store.h"
#include "ui/HudTargets.h"

#include "core/Yielders.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Pool.h"
#include "platform/SceneSingleton.h"
#include "ui/CameraHandler.h"
#include "ui/PlayScene.h"
#include "ui/PopupMessage.h"
#include "ui/UICanvas.h"

namespace mh {
namespace {

void SetActive(plat::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

UIManager* UIManager::Instance() {
    // None when the scene has none: a bare host would hold no base popup, so
    // it would never be idle and the camera would take no touch.
    return plat::SceneSingleton<UIManager>::Get();
}

void UIManager::Awake() {
    plat::SceneSingleton<UIManager>::Publish(this, this);
}

void UIManager::OnDestroy() {
    plat::SceneSingleton<UIManager>::Withdraw(this);
}

void UIManager::Start() {
    SetActive(m_objDayTime, false);
    SetActive(m_objSleepingTime, false);
    SetActive(m_btnShowSaleoff, false);
    SetActive(m_btnShowStarterPack, false);
    SetActive(m_btnShowManagerPack, false);
    SetActive(m_btnShowEventPack, false);
    if (m_btnShopOnTop) m_btnShopOnTop->interactable = true;
    SetActive(m_NotiWorldMap, false);
    SetActive(m_NotiQuest, false);
    InstallQuestHooks();
    // The base entry of the open stack: from here on "idle" is that one entry.
    ShowPopup(UICanvas::kBasePopup);
}

// Returns null without a canvas too. A popup returned from here therefore proves that
// m_CurrentCanvas is set, and ShowPopup and IsOpen then use it unchecked.
UIPopup* UIManager::Registered(PopupName id) const {
    return m_CurrentCanvas ? m_CurrentCanvas->GetPopup(id) : nullptr;
}

void UIManager::ShowPopup(PopupName id) {
    // Comes before the early returns, so the pan is also reset for the main menu, an unknown id or
    // a popup that is already open.
    if (CameraHandler* cam = CameraHandler::Find()) cam->OnResetpan();
    // The main menu does not go onto the open stack here, so showing it leaves IsIdle unchanged.
    if (id == PopupName::PopupMainMenu) {
        if (PlayScene* ps = PlayScene::Find()) ps->ShowMainMenu();
        return;
    }
    UIPopup* p = Registered(id);
    if (!p) return;
    // A popup that is open and not closing keeps its place in the stack; asking again does not
    // bring it to the top.
    if (m_CurrentCanvas->IsOnStack(p) && !p->IsClosing()) return;
    // A popup caught in its closing animation opens again: "Show" cancels the
    // pending "Hide", so it ends open, on top.
    p->OnShow();
    m_CurrentCanvas->PushOnStack(p);
}

void UIManager::HidePopup(PopupName id, bool skipAnim) {
    if (id == PopupName::PopupMainMenu) {
        if (PlayScene* ps = PlayScene::Find()) ps->HideMainMenu();
        return;
    }
    UIPopup* p = Registered(id);
    if (!p || !p->gameObject()->activeSelf()) return;
    // IsIdle needs the base entry on the stack, so hiding this popup only clears its messages.
    if (id == UICanvas::kBasePopup) {
        if (auto* m = p->GetComponent<PopupMessage>()) m->Clear();
        return;
    }
    p->OnHide(skipAnim);
}

void UIManager::HideAll(PopupName exception) {
    if (m_CurrentCanvas) m_CurrentCanvas->HideAllPopup(exception);
}

bool UIManager::IsOpen(PopupName id) const {
    UIPopup* p = Registered(id);
    return p && m_CurrentCanvas->IsOnStack(p);
}

bool UIManager::OnBuySuccess(int slot) {
    IOfferGrants* grants = FindTarget<IOfferGrants>();
    return grants && grants->OnBuySuccess(slot);
}

void UIManager::BuyFromStore(const StoreProduct& product) {
    // The saved flags stop a second purchase of ad removal or the assistant; an offer slot is not
    // held back here.
    const bool owned = (product.kind == StoreProduct::Kind::RemoveAds &&
                        plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0) == 1) ||
                       (product.kind == StoreProduct::Kind::Assistant &&
                        plat::PlayerPrefs::GetInt("AssitantManager", 0) == 1);
    if (owned) return;
    // The callback captures nothing and looks the managers up when the result arrives, so it does
    // not depend on this object still existing.
    Store::Buy(product, [](const StoreProduct& p, const StoreResult& r) {
        if (!r.purchased) {
            plat::Log::Info("store: " + p.Id() + " not bought (" + r.message + ")");
            return;
        }
        // Counts each purchased result, even when the grant below is skipped because its flag is
        // already set.
        ++ShopStats::storePurchases;
        GameManager* gm = GameManager::Instance();
        switch (p.kind) {
            case StoreProduct::Kind::RemoveAds:
                // The flag is read again here because it may have been set between the request and
                // its result; the assistant case does the same.
                if (gm && plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0) == 0)
                    gm->RemoveAds();
                break;
            case StoreProduct::Kind::Assistant:
                if (gm && plat::PlayerPrefs::GetInt("AssitantManager", 0) == 0)
                    gm->OnBuyAssitantManager();
                break;
            case StoreProduct::Kind::OfferSlot:
                if (UIManager* ui = Instance()) ui->OnBuySuccess(p.slot);
                break;
        }
    });
}

bool UIManager::IsIdle() const {
    // Without a canvas the answer is false. CoNoticeQuest handles that case itself and treats it
    // as clear.
    return m_CurrentCanvas && m_CurrentCanvas->IsIdle();
}

std::vector<PopupName> UIManager::OpenPopups() const {
    return m_CurrentCanvas ? m_CurrentCanvas->OpenIds() : std::vector<PopupName>{};
}

void UIManager::ShowMessage(bool isDay) {
    SetActive(m_objDayTime, isDay);
    SetActive(m_objSleepingTime, !isDay);
    // A second banner within 3 s gets its own full 3 s.
    if (m_banner) StopCoroutine(m_banner);
    m_banner = StartCoroutine(CoHideBanners());
}

plat::Routine UIManager::CoHideBanners() {
    co_await Yielders::Get(3);
    SetActive(m_objDayTime, false);
    SetActive(m_objSleepingTime, false);
    // Forgets the finished coroutine, so the next ShowMessage does not try to stop it.
    m_banner = {};
}

void UIManager::PlayEffectGetQuestOrTech(plat::Vec3 position) {
    StartCoroutine(CoEffectGetQuest(position));
}

plat::Routine UIManager::CoEffectGetQuest(plat::Vec3 position) {
    plat::Ref<plat::GameObject> fx = plat::ObjectPool::Spawn("EffectGetQuest", position);
    if (!fx) co_return;
    co_await plat::NextFrame();
    if (!fx) co_return;
    plat::Ref<plat::ParticleSystem> ps = fx->GetComponentInChildren<plat::ParticleSystem>(true);
    // An effect that began playing when spawned is stopped here and started a frame later, so the
    // burst begins with its final parent and scale.
    if (ps && ps->isPlaying()) ps->Stop();
    fx->transform()->SetParent(transform(), true);
    fx->transform()->SetLocalScale({150, 150, 150});
    co_await plat::NextFrame();
    if (!fx) co_return;
    if (ps && !ps->isPlaying()) ps->Play();
    // The burst goes back to its pool once it has played, or every claim
    // would leave one more behind.
    plat::WaitUntil played([ps] { return !ps || !ps->isPlaying(); });
    // A missing particle system counts as played, so such an effect goes back to the pool without
    // waiting for a burst.
    co_await played;
    if (fx) plat::ObjectPool::Despawn(fx.get());
}

void UIManager::InstallQuestHooks() {
    // The hooks are stored outside this object, so they hold a Ref and do nothing once it is gone.
    // The Start of another manager replaces both.
    QuestControl::Hooks& hooks = QuestControl::HudHooks();
    plat::Ref<UIManager> self(this);
    hooks.badge = [self](bool shown) {
        if (self) SetActive(self->m_NotiQuest, shown);
    };
    hooks.notice = [self](const QuestInfo& quest) {
        if (self) self->StartCoroutine(self->CoNoticeQuest(quest.m_name));
    };
}

// Takes the text by value: the coroutine runs on after the hook has returned, so it needs its own
// copy of the quest's name.
plat::Routine UIManager::CoNoticeQuest(std::string text) {
    // The notice hangs under this object, which draws above the popups, so it
    // only shows while no popup is open: it waits for the stack to clear, and
    // steps aside (its time held) whenever a popup opens during its 2 s.
    const auto clear = [this] { return !m_CurrentCanvas || IsIdle(); };
    co_await plat::WaitUntil(clear);
    // Read after the wait, so the notice appears where the spawn point stands once the stack is
    // clear.
    const plat::Vec3 at = m_PointSpawnNotiQuest ? m_PointSpawnNotiQuest->position() : plat::Vec3();
    plat::Ref<plat::GameObject> notice = plat::ObjectPool::Spawn("NotiQuestComplete", at);
    if (!notice) co_return;
    notice->transform()->SetParent(transform(), true);
    // Position and scale are written after SetParent, so they hold whatever the change of parent
    // did to them.
    notice->transform()->SetPosition(at);
    notice->transform()->SetLocalScale({1, 1, 1});
    if (auto* label = notice->GetComponentInChildren<plat::Text>(true)) label->text = text;
    if (auto* anim = notice->GetComponent<plat::Animator>()) anim->Play("Play");
    // Counts notices that got an object; a request still waiting for the stack to clear is not
    // included.
    ++m_questNotices;
    constexpr float kShownSeconds = 2;
    float shown = 0;
    // Only frames in which the notice is visible add up: after 1.5 s shown and 10 s behind a
    // popup, it still has 0.5 s to run.
    while (shown < kShownSeconds) {
        co_await plat::NextFrame();
        if (!notice) co_return;
        const bool show = clear();
        if (notice->activeSelf() != show) notice->SetActive(show);
        if (show) shown += plat::Time::deltaTime();
    }
    // Detached first, so the pooled object does not stay a child of this manager and share its
    // end.
    notice->transform()->SetParent(nullptr);
    plat::ObjectPool::Despawn(notice.get());
}

void UIManager::ExitGame() {
    plat::Engine::Get().Quit();
}

}  // namespace mh
