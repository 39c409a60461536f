/*
 * Plays the part of an ad network with timers and a queue. Update counts down the start, the loads
 * and the playing video on the caller's thread; whatever falls due becomes a report that Post
 * queues and the worker runs in order. An ad's state is shared between its object, the service's
 * weak list and the reports still queued, so a report can outlive the object. An ad has to be
 * loaded, and that report delivered, before ShowAd accepts it, and one video plays at a time.
 */
#include "services/SimulatedAdService.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace mh {

/// One ad's state, shared by its object and the service's timers (main
/// thread) and read by IsLoaded from any thread.
struct SimulatedAdService::Ad {
    bool rewarded = true;
    AdCallbacks callbacks;
    double loadLeft = -1;  ///< seconds until the load reports; < 0: not loading
    std::atomic<bool> loaded{false};
};

class SimulatedAdService::AdObject : public IAdObject {
  public:
    AdObject(SimulatedAdService& service, std::shared_ptr<Ad> ad)
        : m_service(service), m_ad(std::move(ad)) {}
    ~AdObject() override {
        // Destroyed: no timer of it runs again, and a playing video of it ends unrewarded.
        if (m_service.m_playing == m_ad) m_service.m_playing.reset();
    }
    void Load() override {
        ++m_service.m_loadsStarted;
        // A new load withdraws the ad held until now, so IsLoaded is false until the load has
        // succeeded.
        m_ad->loaded = false;
        // Clamped because a negative value means not loading; 0 reports at the next Update.
        m_ad->loadLeft = std::max(0.0, m_service.m_settings.loadSeconds);
    }
    bool IsLoaded() const override { return m_ad->loaded; }
    void Show() override { m_service.ShowAd(m_ad); }

  private:
    // The service must outlive its ad objects, since even their destructor reaches through this
    // reference.
    SimulatedAdService& m_service;
    std::shared_ptr<Ad> m_ad;
};

class SimulatedAdService::Banner : public IBannerView {
  public:
    void Show() override {}
    void Hide() override {}
};

// m_worker is the last member declared, so the thread starts once the mutex, conditions and queue
// it uses exist.
SimulatedAdService::SimulatedAdService(SimulatedAdSettings settings)
    : m_settings(std::move(settings)), m_worker([this] { WorkerLoop(); }) {}

SimulatedAdService::~SimulatedAdService() {
    {
        // Set under the mutex so that the worker cannot miss the wake-up between testing its
        // condition and going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void SimulatedAdService::WorkerLoop() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_queue.empty()) return;  // stopping, and everything delivered
        auto report = std::move(m_queue.front());
        m_queue.pop_front();
        // The lock is dropped while a report runs, so other threads can queue more meanwhile. A
        // report must not call Flush, nor post when waitForDelivery is set: the worker would wait
        // for itself.
        lock.unlock();
        if (report) report();
        lock.lock();
        // Counted even when the report is empty, or a waiter on its ticket would never wake.
        ++m_delivered;
        m_done.notify_all();
    }
}

void SimulatedAdService::Post(std::function<void()> report) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(report));
        // Tickets number the reports in queue order, and one worker delivers in that order: the
        // third report has ticket 3 and is done once m_delivered reaches 3.
        ticket = ++m_posted;
    }
    m_wake.notify_one();
    if (m_settings.waitForDelivery) {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_delivered >= ticket; });
    }
}

void SimulatedAdService::Flush() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t ticket = m_posted;
    m_done.wait(lock, [&] { return m_delivered >= ticket; });
}

void SimulatedAdService::Initialize(std::function<void()> onComplete) {
    m_onInit = std::move(onComplete);
    m_initLeft = std::max(0.0, m_settings.initSeconds);
}

std::unique_ptr<IAdObject> SimulatedAdService::Create(bool rewarded, AdCallbacks callbacks) {
    auto ad = std::make_shared<Ad>();
    ad->rewarded = rewarded;
    ad->callbacks = std::move(callbacks);
    // Entries of destroyed ads are dropped here, which keeps the list from growing with each ad
    // made.
    std::erase_if(m_ads, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
    m_ads.push_back(ad);
    return std::make_unique<AdObject>(*this, std::move(ad));
}

std::unique_ptr<IAdObject> SimulatedAdService::CreateRewarded(std::string_view,
                                                              AdCallbacks callbacks) {
    return Create(true, std::move(callbacks));
}

std::unique_ptr<IAdObject> SimulatedAdService::CreateInterstitial(std::string_view,
                                                                  AdCallbacks callbacks) {
    return Create(false, std::move(callbacks));
}

std::unique_ptr<IBannerView> SimulatedAdService::CreateBanner(std::string_view, bool) {
    return std::make_unique<Banner>();
}

int SimulatedAdService::adsAlive() const {
    return static_cast<int>(std::count_if(m_ads.begin(), m_ads.end(),
                                          [](const std::weak_ptr<Ad>& w) { return !w.expired(); }));
}

void SimulatedAdService::Update(double dt) {
    if (m_initLeft >= 0 && (m_initLeft -= dt) <= 0) {
        m_initLeft = -1;
        if (auto done = std::exchange(m_onInit, {})) Post(std::move(done));
    }
    // A report may destroy or create ads (through the receiver's queued
    // work, never at once), so walk a copy.
    for (const std::weak_ptr<Ad>& weak : std::vector<std::weak_ptr<Ad>>(m_ads)) {
        std::shared_ptr<Ad> ad = weak.lock();
        // Time is taken off only while a load is pending: 1.0 s at 0.25 s a frame reports on the
        // fourth Update.
        if (!ad || ad->loadLeft < 0 || (ad->loadLeft -= dt) > 0) continue;
        ad->loadLeft = -1;
        bool ok = true;
        // The plan is used up as loads end, not as they start; loads ending in the same Update
        // take outcomes in order of creation.
        if (!m_settings.loadPlan.empty()) {
            ok = m_settings.loadPlan.front();
            m_settings.loadPlan.pop_front();
        }
        if (ok) {
            Post([ad] {
                // Set before the callback, so a receiver that asks IsLoaded from it gets true.
                ad->loaded = true;
                if (ad->callbacks.loaded) ad->callbacks.loaded();
            });
        } else {
            Post([ad] {
                if (ad->callbacks.failedToLoad) ad->callbacks.failedToLoad("No fill");
            });
        }
    }
    // A 6 s video at 2.5 s a frame ends on the third Update, at 7.5 s.
    if (m_playing && (m_playElapsed += dt) >= m_playLength) EndVideo(true);
}

void SimulatedAdService::ShowAd(const std::shared_ptr<Ad>& ad) {
    std::string error;
    // A refusal leaves the loaded flag as it was, so an ad turned away because another is showing
    // can be shown later.
    if (!ad->loaded)
        error = "Ad not ready";
    else if (m_playing)
        error = "Another ad is showing";
    else if (m_settings.failNextShow)
        error = "Simulated show failure";
    if (!error.empty()) {
        m_settings.failNextShow = false;
        Post([ad, error] {
            if (ad->callbacks.failedToShow) ad->callbacks.failedToShow(error);
        });
        return;
    }
    ad->loaded = false;  // an ad is shown once
    Post([ad] {
        if (ad->callbacks.opening) ad->callbacks.opening();
    });
    m_playing = ad;
    m_playElapsed = 0;
    m_playLength = std::max(0.0, m_settings.videoSeconds);
    if (m_playLength <= 0) EndVideo(true);
}

void SimulatedAdService::EndVideo(bool earned) {
    // Cleared before the report is queued, so each video ends once; with nothing playing, Skip and
    // Finish do nothing.
    std::shared_ptr<Ad> ad = std::exchange(m_playing, nullptr);
    if (!ad) return;
    // Reward and close share one report, so the reward comes before the close. An interstitial, or
    // a skipped video, reports the close alone.
    Post([ad, earned] {
        if (earned && ad->rewarded && ad->callbacks.earnedReward) ad->callbacks.earnedReward();
        if (ad->callbacks.closed) ad->callbacks.closed();
    });
}

std::optional<SimulatedAdService::Video> SimulatedAdService::Playing() const {
    if (!m_playing) return std::nullopt;
    return Video{m_playing->rewarded, m_playElapsed, m_playLength};
}

void SimulatedAdService::Skip() {
    EndVideo(false);
}

void SimulatedAdService::Finish() {
    EndVideo(true);
}

}  // namespace mh
