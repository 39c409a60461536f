/*
 * Routes purchases to one process-wide store and brings the answers back through the main-thread
 * queue. The simulated store either answers inside Purchase or holds a single purchase until
 * Answer settles it. Its mutex covers the waiting purchase only, and callbacks run after the lock
 * is released.
 */
#include "services/Store.h"

#include <utility>

#include "platform/Dispatcher.h"

namespace mh {
namespace {

std::mutex& InstalledMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<IStore>& Installed() {
    static std::shared_ptr<IStore> store;
    return store;
}

}  // namespace

std::string StoreProduct::Id() const {
    switch (kind) {
        case Kind::RemoveAds:
            return "remove_ads";
        case Kind::Assistant:
            return "assistant_manager";
        case Kind::OfferSlot:
            break;
    }
    return "offer_slot_" + std::to_string(slot);
}

std::shared_ptr<IStore> Store::Get() {
    std::lock_guard lock(InstalledMutex());
    // Tested under the lock, so two threads asking first cannot each build a store.
    if (!Installed()) Installed() = std::make_shared<SimulatedStore>();
    return Installed();
}

void Store::Install(std::shared_ptr<IStore> store) {
    std::lock_guard lock(InstalledMutex());
    Installed() = std::move(store);
}

void Store::Buy(const StoreProduct& product, StoreCallback onResult) {
    // The shared pointer keeps this store alive through the call even if another thread installs a
    // new one.
    std::shared_ptr<IStore> store = Get();
    // The store may answer on any thread: the answer only queues the result.
    store->Purchase(product,
                    [cb = std::move(onResult)](const StoreProduct& p, const StoreResult& r) {
                        // Product and result are copied because the references may be gone when
                        // the queue is drained.
                        plat::MainThreadDispatcher::Enqueue([cb, p, r] {
                            if (cb) cb(p, r);
                        });
                    });
}

void SimulatedStore::Purchase(const StoreProduct& product, StoreCallback onResult) {
    StoreCallback cancelled;
    StoreProduct replaced;
    {
        std::lock_guard lock(m_mutex);
        if (!m_confirmAtOnce) {
            // One confirmation at a time: a newer purchase replaces the
            // waiting one, which is answered as cancelled.
            if (m_pending) {
                replaced = *m_pending;
                cancelled = std::move(m_pendingResult);
            }
            m_pending = product;
            m_pendingResult = std::move(onResult);
            // A moved-from function has no guaranteed state, so it is emptied explicitly;
            // otherwise the success call below could run for a purchase that is still waiting.
            onResult = nullptr;
        }
    }
    // Called without the lock, so the callback may use this store again without deadlocking.
    if (cancelled) cancelled(replaced, StoreResult{false, "replaced by a newer purchase"});
    if (onResult) onResult(product, StoreResult{true, {}});
}

std::optional<StoreProduct> SimulatedStore::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void SimulatedStore::Answer(bool confirm) {
    StoreCallback cb;
    StoreProduct product;
    {
        std::lock_guard lock(m_mutex);
        if (!m_pending) return;
        product = *m_pending;
        cb = std::move(m_pendingResult);
        // Cleared before the callback runs: a second Answer finds nothing, and a purchase started
        // by the callback is not wiped.
        m_pending.reset();
        m_pendingResult = nullptr;
    }
    if (cb) cb(product, confirm ? StoreResult{true, {}} : StoreResult{false, "cancelled"});
}

std::string SimulatedStore::ConfirmText(const StoreProduct& product) {
    std::string what;
    switch (product.kind) {
        case StoreProduct::Kind::RemoveAds:
            what = "Remove ads";
            break;
        case StoreProduct::Kind::Assistant:
            what = "The assistant manager";
            break;
        case StoreProduct::Kind::OfferSlot:
            // Slot 3 still reads as a diamond pack, slot 4 as an offer.
            what = product.slot <= 3 ? "This diamond pack" : "This offer";
            break;
    }
    return what +
           ": this is a desktop build with no store, so no payment is taken. Get it "
           "for free?";
}

}  // namespace mh
