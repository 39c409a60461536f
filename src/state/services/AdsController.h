#pragma once
// The ad controller: rewarded videos and their rewards, the interstitial and
// banner operations, and the ads-removed state. One component in
// "MainScene", kept across scene loads; it drives the installed ad service
// (services/AdService.h) and ticks it once a frame.
//
// A request, ShowRewardVideo(kind, sender), first rule that applies:
//   1. the fake-ad switch (m_fakeAds, GlobalConfig::isCheatMode): the test
//      popup PopupFakeAds opens and pays through OnRewardComp;
//   2. ads removed ("key_remove_ads" not 0): the reward is paid at once,
//      without a video and without the "reward_video" event;
//   3. no video loaded: nothing happens (the offers keep their buttons
//      disabled while IsRewardVideoLoaded is false);
//   4. "Ad_Count" at exactly 10: "ask_remove_ads" and the remove-ads offer
//      PopupRemoveAds stand in for the video; the count stays 10, so the
//      next request asks again, until the player watches (OnContinueAd: 11);
//      where the scene has no remove-ads offer to show, the video plays at
//      once (OnContinueAd), so videos never stop after the tenth;
//   5. otherwise "Ad_Count" + 1, the waiting popup for 3 s, and the video.
// The pending request (kind and sender) stays until the next one.
//
// The reward: the service reports the earned reward on its own thread; the
// report only queues CoReward on the main-thread dispatch queue, which waits
// two frames and then pays (Reward). Each watched video pays once: a second
// earned report of the same video, or one of an ad object that was never
// shown, pays nothing.
//
// Threads: the service's callbacks set only the atomics of the controller's
// shared link (loaded flag, load numbers) and queue everything else on the
// main-thread dispatch queue. Each ad object's callbacks carry its load
// number, so a report of a replaced (stale) object is ignored.
//
// Loading: after the service starts, a rewarded video is loaded unless ads
// are removed; again after every close or failed show. A failed load is
// retried 10 s later, for ever, by one retry routine at a time. A reload
// destroys the previous ad object.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/GlobalConfig.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "services/AdService.h"
#include "services/RewardVideos.h"

namespace mh {

class AdsController : public plat::Component, public IRewardVideos {
  public:
    /// The controller, or null when none was created (the latest created wins).
    static AdsController* Instance();

    // ---- rewarded videos ----------------------------------------------------
    void ShowRewardVideo(RewardVideoType type, plat::GameObject* sender) override;
    /// True at once while ads are removed; otherwise a rewarded ad object
    /// exists, its loaded report came and it says it is loaded.
    bool IsRewardVideoLoaded() const;
    /// Pays the pending reward to the owner of its kind; with `logEvent` (a
    /// watched video, the test popup) "reward_video" with its "reward_type"
    /// is logged through the analytics gate (Analytics.h: dropped until the
    /// scene's cloud start-up has finished). NONE, or a kind whose owner is
    /// not in the scene, pays and logs nothing.
    void Reward(bool logEvent);
    /// The test popup finished its countdown.
    void OnRewardComp() { Reward(true); }
    /// The player chose to watch after the remove-ads offer: the count goes
    /// to 11 even when no video is ready by now (then nothing is shown and
    /// the pending reward waits for the next request to replace it).
    void OnContinueAd();
    /// Ads were removed from the offer opened in front of a video: pays it.
    void OnPurchased();
    /// The earned report: queues CoReward on the main thread. Any thread.
    void OnRewardVideoCompleted();

    // ---- loading, interstitials, banners ------------------------------------
    void InitAds();
    /// Queues a fresh rewarded-video load (at the end of the next frame).
    void RequestRewardVideo();
    void RequestInterstitial();
    /// The throttled interstitial: nothing with ads removed, within
    /// "ads_min_time_config" seconds of the last ad (the scene's cloud
    /// start-up's remote value; 90 without one), or with no interstitial
    /// (nothing loads the first one).
    void ShowInterstitial();
    /// The same without the throttle and the analytics.
    void ForceShowInterstitial();
    /// Banners: nothing requests one, so these change nothing in a build
    /// that never set a banner.
    void RequestBanner() {}
    void RequestBigBanner() {}
    void ShowAdBanner();
    void HideAdBanner();
    void ShowAdBigBanner();
    void HideAdBigBanner();
    /// Ads off for good: "key_remove_ads" = 1 and the banners destroyed.
    static void RemoveAds();
    static bool AdsRemoved();

    // ---- state ----------------------------------------------------------------
    /// The fake-ad development switch (off in every build).
    bool m_fakeAds = GlobalConfig::isCheatMode;
    /// Rewarded videos started on this installation ("Ad_Count").
    int m_AdCount = 0;
    RewardVideoType currentRewardType = RewardVideoType::NONE;
    plat::Ref<plat::GameObject> currenSender;
    /// Local milliseconds of the last ad shown or rewarded; the lowest value
    /// until the first.
    std::int64_t lastTimeShow = INT64_MIN;
    std::unique_ptr<IAdObject> rewardBasedVideo;
    std::unique_ptr<IAdObject> interstitial;
    std::unique_ptr<IBannerView> bannerView, bigBannerView;

    /// Figures since the start (the day report).
    struct Counts {
        int videosShown = 0;    ///< rewarded videos shown
        int videosWatched = 0;  ///< of them watched to the end (earned)
        /// Rewards paid by kind (RewardVideoType), watched or granted at once.
        std::array<int, 9> paid{};
        /// Of paid[MONEY], the free-money videos that paid diamonds.
        int moneyPaidDiamonds = 0;
    };
    const Counts& counts() const { return m_counts; }
    /// Retry routines of the rewarded video alive now (tests: at most one).
    int reloadRoutines() const { return m_reloadAlive; }

    ~AdsController() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// What the service's callbacks may touch from their thread.
    struct Link {
        plat::Ref<AdsController> owner;  ///< read on the main thread only
        std::atomic<bool> rewardLoaded{false};
        std::atomic<std::uint64_t> rewardLoad{0};   ///< number of the current rewarded object
        std::atomic<std::uint64_t> rewardShown{0};  ///< number of the object shown, until paid
        std::atomic<std::uint64_t> interLoad{0};
    };
    /// Runs `work` with the controller on the main thread, when it still lives.
    static void OnMain(const std::shared_ptr<Link>& link, std::function<void(AdsController&)> work);
    /// OnRewardVideoCompleted for a callback, which holds the link, never the controller.
    static void OnRewardVideoCompleted(const std::shared_ptr<Link>& link);
    void Store(RewardVideoType type, plat::GameObject* sender);
    void ShowVideo();
    /// The waiting popup, hidden by coHideWaiting 3 s later (restarted).
    void OpenWaiting();
    AdCallbacks RewardCallbacks(std::uint64_t load);
    plat::Routine CoReward();
    plat::Routine CoHideWaiting();
    plat::Routine CoHideLoading();
    plat::Routine CoLoadReward();
    plat::Routine CoRestartReload();
    plat::Routine ReloadRewardVideo();
    plat::Routine CoLoadInterstitial();
    plat::Routine CoRestartInterstitialReload();
    plat::Routine ReloadIntertitial();

    /// The service the ad objects came from; it outlives them (~AdsController).
    std::shared_ptr<IAdService> m_service;
    std::shared_ptr<Link> m_link = std::make_shared<Link>();
    plat::Coroutine m_coHideWaiting, m_reloadReward, m_reloadInter;
    int m_reloadAlive = 0;
    Counts m_counts;
};

}  // namespace mh
