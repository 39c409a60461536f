/*
 * Loads and shows rewarded videos and interstitials, controls banners, and pays the reward a video
 * was watched for. A request stores its type and sender; a finished video later leads through
 * CoReward to Reward, which reads them back. Ad callbacks may run on another thread, so they touch
 * only the shared Link and pass other work to the main thread through OnMain. Each load has a
 * number, by which reports of replaced ad objects are recognised. A failed load is retried after a
 * delay, while a closed ad is replaced at once.
 */
#include "services/AdsController.h"

#include <limits>

#include "core/DebugLog.h"
#include "core/GameScreen.h"
#include "core/KeyString.h"
#include "core/Yielders.h"
#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/WallClock.h"
#include "services/Analytics.h"
#include "services/CloudManager.h"

namespace mh {
namespace {

constexpr std::string_view kAdCountKey = "Ad_Count";
// Compared for equality with the stored count: ten videos raise it from 0 to 10, and the next
// request brings the offer instead of a video.
constexpr int kRemoveAdsPromptAt = 10;
constexpr float kHideWaitingSeconds = 3.0f;
constexpr float kReloadSeconds = 10.0f;
constexpr int kSkipTechSeconds = 900;

void ShowPopup(PopupName id) {
    GameScreen::Get().ShowPopup(id);
}
void HidePopup(PopupName id) {
    GameScreen::Get().HidePopup(id);
}

/// Calls the owner of reward `I`; false when the scene has none.
template <typename I, typename F>
bool PayTo(F&& pay) {
    // A false result makes Reward stop before it counts or logs anything.
    I* owner = RewardOwner<I>();
    if (!owner) return false;
    pay(*owner);
    return true;
}

/// The kinds paid by an owner found in the scene, with their "reward_type".
/// MONEY (whose event names the diamonds paid) and SKIP_LOAN (paid to the
/// asking row) are told apart in Reward.
struct RewardRow {
    RewardVideoType type;
    std::string_view rewardType;
    bool (*pay)();
};
// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A type with neither a row here nor a branch in Reward pays nothing.
constexpr RewardRow kRewards[] = {
    {RewardVideoType::DOUBLE_PROFIT, "double_profit",
     [] { return PayTo<IDoubleEarningsReward>([](auto& o) { o.AddMinues(false); }); }},
    {RewardVideoType::ACCEPT_LOAN, "accept_loan",
     [] { return PayTo<IAcceptLoanReward>([](auto& o) { o.OnAccept(true); }); }},
    {RewardVideoType::SKIP_TECH, "skip_tech",
     [] {
         return PayTo<IResearchSkipReward>(
             [](auto& o) { o.OnSkipReseach(false, kSkipTechSeconds, true); });
     }},
    {RewardVideoType::DOUBLE_OFFLINE, "double_offline",
     [] { return PayTo<IComeBackReward>([](auto& o) { o.RewardMoney(); }); }},
    {RewardVideoType::FREE_CHEST, "free_chest",
     [] { return PayTo<IFreeChestReward>([](auto& o) { o.OnAdRewarded(); }); }},
    {RewardVideoType::FREE_IE_TOKEN, "free_ie_token",
     [] { return PayTo<IFreeTokenReward>([](auto& o) { o.OnWatchComp(); }); }},
};

/// Counts a routine alive while its frame exists (a stopped routine's frame
/// is destroyed, which ends the count too).
struct AliveCount {
    explicit AliveCount(int& n) : count(n) { ++count; }
    ~AliveCount() { --count; }
    // A copy would lower the count on destruction without having raised it.
    AliveCount(const AliveCount&) = delete;
    AliveCount& operator=(const AliveCount&) = delete;
    // A reference, so the counter has to outlive the routine's frame.
    int& count;
};

}  // namespace

AdsController* AdsController::Instance() {
    return plat::SceneSingleton<AdsController>::Get();
}

bool AdsController::AdsRemoved() {
    return plat::PlayerPrefs::GetInt(KeyString::KEY_REMOVE_ADS, 0) != 0;
}

AdsController::~AdsController() {
    // The ad objects go before the service that made them.
    rewardBasedVideo.reset();
    interstitial.reset();
    bannerView.reset();
    bigBannerView.reset();
}

void AdsController::Awake() {
    plat::SceneSingleton<AdsController>::Publish(this, this);
    plat::SceneSingleton<IRewardVideos>::Publish(this, this);
    // Until this is set, work queued through OnMain finds no owner and is dropped.
    m_link->owner = this;
    // Only a root object is marked to survive scene loads; a child shares the fate of its parent.
    if (!transform()->parent()) plat::Engine::Get().DontDestroyOnLoad(gameObject());
}

void AdsController::Start() {
    m_AdCount = plat::PlayerPrefs::GetInt(kAdCountKey, 0);
    InitAds();
}

void AdsController::Update() {
    if (m_service) m_service->Update(plat::Engine::Get().unscaledDeltaTime());
}

void AdsController::OnDestroy() {
    plat::SceneSingleton<AdsController>::Withdraw(this);
    plat::SceneSingleton<IRewardVideos>::Withdraw(this);
}

void AdsController::OnMain(const std::shared_ptr<Link>& link,
                           std::function<void(AdsController&)> work) {
    // The link is captured by shared pointer, so it stays valid after the controller is gone. The
    // owner is looked up when the work runs, not when it is queued, because the controller may
    // disappear in between.
    plat::MainThreadDispatcher::Enqueue([link, work = std::move(work)] {
        if (AdsController* c = link->owner.get()) work(*c);
    });
}

// ---- rewarded videos ----------------------------------------------------------

void AdsController::Store(RewardVideoType type, plat::GameObject* sender) {
    currentRewardType = type;
    currenSender = sender;
}

bool AdsController::IsRewardVideoLoaded() const {
    // With ads removed no video is needed: ShowRewardVideo pays directly, so a reward is always
    // available.
    if (AdsRemoved()) return true;
    return rewardBasedVideo && m_link->rewardLoaded && rewardBasedVideo->IsLoaded();
}

// The order of the cases matters: the fake ad popup comes first, then payment without a video,
// then the real video. Each path stores the request before going on, since Reward and OnContinueAd
// take no arguments and work from the stored type and sender.
void AdsController::ShowRewardVideo(RewardVideoType type, plat::GameObject* sender) {
    if (m_fakeAds) {
        Store(type, sender);
        ShowPopup(PopupName::PopupFakeAds);
        return;
    }
    if (AdsRemoved()) {
        Store(type, sender);
        Reward(false);
        return;
    }
    // Returns before Store, so a request that can't be served leaves the previous one untouched.
    if (!rewardBasedVideo || !IsRewardVideoLoaded()) return;
    Store(type, sender);
    // The count isn't raised here, so the offer returns on each request until OnContinueAd moves
    // the count to 11 and past the equality test.
    if (m_AdCount == kRemoveAdsPromptAt) {
        Analytics::LogEvent("ask_remove_ads");
        ShowPopup(PopupName::PopupRemoveAds);
        // Without the offer on screen the player could never watch again.
        if (!GameScreen::Get().IsPopupOpen(PopupName::PopupRemoveAds)) OnContinueAd();
        return;
    }
    ++m_AdCount;
    plat::PlayerPrefs::SetInt(kAdCountKey, m_AdCount);
    ShowVideo();
}

// Carries on with the request ShowRewardVideo stored before the offer. The count goes up even if
// the video is no longer loaded.
void AdsController::OnContinueAd() {
    ++m_AdCount;
    plat::PlayerPrefs::SetInt(kAdCountKey, m_AdCount);
    if (IsRewardVideoLoaded()) ShowVideo();
}

void AdsController::OnPurchased() {
    Analytics::LogEvent("accept_remove_ads");
    // Pays the stored request without a video, so no "reward_video" event is logged.
    Reward(false);
}

void AdsController::OpenWaiting() {
    ShowPopup(PopupName::PopupWaiting);
    // The timer of an earlier popup would otherwise close this one too soon.
    StopCoroutine(m_coHideWaiting);
    m_coHideWaiting = StartCoroutine(CoHideWaiting());
}

void AdsController::ShowVideo() {
    OpenWaiting();
    ++m_counts.videosShown;
    // Set before Show, because the reward report may arrive on another thread; if this were still
    // 0 by then, the report would be ignored and nothing paid.
    m_link->rewardShown = m_link->rewardLoad.load();
    rewardBasedVideo->Show();
}

void AdsController::OnRewardVideoCompleted() {
    OnRewardVideoCompleted(m_link);
}

// Takes the link rather than the controller, so an ad callback can call it from any thread; the
// routine itself is started on the main thread.
void AdsController::OnRewardVideoCompleted(const std::shared_ptr<Link>& link) {
    OnMain(link, [](AdsController& c) { c.StartCoroutine(c.CoReward()); });
}

plat::Routine AdsController::CoReward() {
    ++m_counts.videosWatched;
    // A watched video also restarts the minimum gap that ShowInterstitial keeps.
    lastTimeShow = plat::WallClock::LocalNowMs();
    co_await plat::NextFrame();
    co_await plat::NextFrame();
    Reward(true);
}

// Pays first, then counts and logs, so a reward whose owner is missing leaves no trace in either.
// `logEvent` is true only after a watched video.
void AdsController::Reward(bool logEvent) {
    const RewardVideoType type = currentRewardType;
    std::string rewardType;
    if (type == RewardVideoType::MONEY) {
        IWatchAdsReward* offer = RewardOwner<IWatchAdsReward>();
        if (!offer) return;
        const int diamonds = offer->RewardMoney();
        // The owner's return value picks the event text: 0 gives "add_money", 25 gives
        // "add_diamond_25".
        rewardType = diamonds == 0 ? "add_money" : "add_diamond_" + std::to_string(diamonds);
        if (diamonds != 0) ++m_counts.moneyPaidDiamonds;
    } else if (type == RewardVideoType::SKIP_LOAN) {
        plat::GameObject* sender = currenSender.get();
        // The sender may have been destroyed while the video ran, so both it and its component are
        // checked.
        ILoanSpeedUpReward* row = sender ? sender->GetComponent<ILoanSpeedUpReward>() : nullptr;
        if (!row) return;
        row->OnSpeedUpCompleted();
        rewardType = "skip_loan";
    } else {
        const RewardRow* row = nullptr;
        for (const RewardRow& r : kRewards)
            if (r.type == type) row = &r;
        if (!row || !row->pay()) return;
        rewardType = row->rewardType;
    }
    // Indexed by the enum value, so the array needs room for the highest type that can be paid.
    ++m_counts.paid[static_cast<size_t>(type)];
    if (logEvent) Analytics::LogEvent("reward_video", "reward_type", rewardType);
}

// Closes the waiting popup even if the ad never reports back. An interstitial that is no longer
// loaded by then, such as one just shown, is requested anew.
plat::Routine AdsController::CoHideWaiting() {
    co_await Yielders::Get(kHideWaitingSeconds);
    HidePopup(PopupName::PopupWaiting);
    if (interstitial && !interstitial->IsLoaded()) RequestInterstitial();
}

plat::Routine AdsController::CoHideLoading() {
    co_await Yielders::EndOfFrame();
    HidePopup(PopupName::PopupWaiting);
}

// ---- loading ----------------------------------------------------------------

void AdsController::InitAds() {
    // Only the rewarded video is loaded from here; the first interstitial takes a separate
    // RequestInterstitial call, since ShowInterstitial does nothing without an object.
    m_service = IAdService::Get();
    std::shared_ptr<Link> link = m_link;
    m_service->Initialize([link] {
        OnMain(link, [](AdsController& c) {
            // Checked on completion rather than at the start, so a removal of ads in the meantime
            // still counts.
            if (!AdsRemoved()) c.RequestRewardVideo();
        });
    });
}

void AdsController::RequestRewardVideo() {
    // Queued and then run as a routine, so the ad object isn't replaced inside its own callback.
    OnMain(m_link, [](AdsController& c) { c.StartCoroutine(c.CoLoadReward()); });
}

// Builds the callbacks for one load. They capture the link and the load number but never the
// controller, as they can run on any thread and after it is gone. Reports of a replaced object
// fail the `current` test.
AdCallbacks AdsController::RewardCallbacks(std::uint64_t load) {
    std::shared_ptr<Link> link = m_link;
    auto current = [link, load] { return link->rewardLoad == load; };
    AdCallbacks cb;
    cb.loaded = [link, current] {
        if (!current()) return;
        link->rewardLoaded = true;
        OnMain(link, [](AdsController&) { DebugLog::Log("Rewarded Video loaded : "); });
    };
    cb.failedToLoad = [link, current](const std::string& error) {
        if (!current()) return;
        link->rewardLoaded = false;
        OnMain(link, [error](AdsController& c) {
            DebugLog::Log("Rewarded Video load failed : " + error);
            // A failed load waits before the next try; a failed show or a close asks for a new
            // video right away.
            c.StartCoroutine(c.CoRestartReload());
        });
    };
    cb.failedToShow = [link, load, current](const std::string& error) {
        std::uint64_t shown = load;
        // Runs before the `current` test, so the claim is withdrawn even for a replaced object.
        // The local copy is needed because a failed exchange overwrites its expected value.
        link->rewardShown.compare_exchange_strong(shown, 0);  // a failed show never pays
        if (!current()) return;
        OnMain(link, [error](AdsController& c) {
            plat::Log::Warning("Show Rewarded Video Failed:" + error);
            c.RequestRewardVideo();
            c.StartCoroutine(c.CoHideLoading());
        });
    };
    cb.earnedReward = [link, load] {
        // Only the object that was shown pays, and only once.
        std::uint64_t shown = load;
        // Compares with the shown number and not the current one, because `closed` may come first
        // and start a new load. If load 4 was shown and load 5 has begun, a late report from 4
        // still finds 4 here, pays and sets 0; a second report then fails the exchange.
        if (!link->rewardShown.compare_exchange_strong(shown, 0)) return;
        OnRewardVideoCompleted(link);
    };
    cb.closed = [link, current] {
        if (!current()) return;
        OnMain(link, [](AdsController& c) {
            c.RequestRewardVideo();
            c.StartCoroutine(c.CoHideLoading());
        });
    };
    return cb;
}

plat::Routine AdsController::CoLoadReward() {
    co_await Yielders::EndOfFrame();
    // The old object is destroyed first; its late reports carry an old number.
    rewardBasedVideo.reset();
    const std::uint64_t load = ++m_link->rewardLoad;
    // Cleared after the number is raised; the other way round, a `loaded` report of the old object
    // arriving in between could set the flag again.
    m_link->rewardLoaded = false;
    rewardBasedVideo = m_service->CreateRewarded(MH_REWARD_ADS_ID, RewardCallbacks(load));
    rewardBasedVideo->Load();
}

plat::Routine AdsController::CoRestartReload() {
    co_await Yielders::EndOfFrame();
    // Keeps a single retry timer: a new failure restarts the wait instead of adding a second one.
    StopCoroutine(m_reloadReward);
    m_reloadReward = StartCoroutine(ReloadRewardVideo());
}

plat::Routine AdsController::ReloadRewardVideo() {
    // Lives in the routine's frame, so the count drops on normal completion as well as on a stop.
    AliveCount alive(m_reloadAlive);
    co_await Yielders::Get(kReloadSeconds);
    // Checked after the wait, as another request may have loaded a video meanwhile.
    if (!(rewardBasedVideo && rewardBasedVideo->IsLoaded())) RequestRewardVideo();
}

// ---- interstitials ------------------------------------------------------------

void AdsController::RequestInterstitial() {
    OnMain(m_link, [](AdsController& c) { c.StartCoroutine(c.CoLoadInterstitial()); });
}

// Works like CoLoadReward with its own load number. There is no `loaded` handler, so readiness is
// read from IsLoaded when an interstitial is to be shown.
plat::Routine AdsController::CoLoadInterstitial() {
    co_await Yielders::EndOfFrame();
    interstitial.reset();
    const std::uint64_t load = ++m_link->interLoad;
    std::shared_ptr<Link> link = m_link;
    auto current = [link, load] { return link->interLoad == load; };
    AdCallbacks cb;
    cb.failedToLoad = [link, current](const std::string& error) {
        if (!current()) return;
        OnMain(link, [error](AdsController& c) {
            DebugLog::Log("Inters load failed : " + error);
            c.StartCoroutine(c.CoRestartInterstitialReload());
        });
    };
    cb.closed = [link, current] {
        if (!current()) return;
        OnMain(link, [](AdsController& c) {
            // Stamped again on closing, so the minimum gap runs from the end of the ad and not
            // from its start.
            c.lastTimeShow = plat::WallClock::LocalNowMs();
            c.RequestInterstitial();
            c.StartCoroutine(c.CoHideLoading());
        });
    };
    interstitial = m_service->CreateInterstitial(MH_INTERSTITIAL_ADS_ID, std::move(cb));
    interstitial->Load();
    DebugLog::Log("Request Inters");
}

plat::Routine AdsController::CoRestartInterstitialReload() {
    co_await plat::NextFrame();
    // As for rewarded videos, only the latest failure keeps a running timer.
    StopCoroutine(m_reloadInter);
    m_reloadInter = StartCoroutine(ReloadIntertitial());
}

plat::Routine AdsController::ReloadIntertitial() {
    co_await Yielders::Get(kReloadSeconds);
    if (!(interstitial && interstitial->IsLoaded())) RequestInterstitial();
}

void AdsController::ShowInterstitial() {
    const double minSeconds = CloudManager::ConfigDouble(CloudManager::key_ads_min_time_config,
                                                         CloudManager::kAdsMinTimeDefault);
    // INT64_MIN marks that no ad has been shown yet. It counts as an infinite gap, which passes
    // any finite minimum and avoids a subtraction that would overflow. With a minimum of 60, an ad
    // shown 45,000 ms ago gives 45.0 and the call returns.
    const double elapsed =
        lastTimeShow == INT64_MIN
            ? std::numeric_limits<double>::infinity()
            : static_cast<double>(plat::WallClock::LocalNowMs() - lastTimeShow) / 1000.0;
    if (AdsRemoved() || elapsed < minSeconds || !interstitial) return;
    if (interstitial->IsLoaded()) {
        Analytics::LogEvent("show_interstitial", "status", "fill");
        interstitial->Show();
        lastTimeShow = plat::WallClock::LocalNowMs();
        OpenWaiting();
    } else {
        Analytics::LogEvent("show_interstitial", "status", "no_fill");
        // Nothing is shown this time; the new load serves a later call.
        RequestInterstitial();
    }
}

// Skips the minimum gap and the analytics event, but still respects removed ads. The time stamp is
// left to the `closed` callback.
void AdsController::ForceShowInterstitial() {
    if (AdsRemoved() || !interstitial) return;
    if (!interstitial->IsLoaded()) return RequestInterstitial();
    interstitial->Show();
    OpenWaiting();
}

// ---- banners and the ads-removed state ------------------------------------------

void AdsController::ShowAdBanner() {
    // Showing depends on the ads-removed setting; hiding doesn't, so a visible banner can always
    // be taken down.
    if (bannerView && !AdsRemoved()) bannerView->Show();
}

void AdsController::HideAdBanner() {
    if (bannerView) bannerView->Hide();
}

void AdsController::ShowAdBigBanner() {
    if (bigBannerView && !AdsRemoved()) bigBannerView->Show();
}

void AdsController::HideAdBigBanner() {
    if (bigBannerView) bigBannerView->Hide();
}

void AdsController::RemoveAds() {
    // Written before the controller is looked up, so the setting is kept even in a scene without
    // one.
    plat::PlayerPrefs::SetInt(KeyString::KEY_REMOVE_ADS, 1);
    AdsController* c = Instance();
    if (!c) return;
    // Only banners need taking down. Loaded interstitials stay in memory, but both show methods
    // test the setting first.
    for (std::unique_ptr<IBannerView>* banner : {&c->bannerView, &c->bigBannerView}) {
        if (*banner) (*banner)->Hide();
        banner->reset();
    }
}

}  // namespace mh
