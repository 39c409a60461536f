/*
 * Keeps lists of callbacks by event name on a component of the active scene and runs them when the
 * event is triggered. The static methods reach that component through one cached reference.
 * Subscribing creates it when needed, while unsubscribing and triggering only look for it.
 * Callbacks may subscribe, unsubscribe or change the scene, so the trigger loop looks everything
 * up again at each step.
 */
#include "core/EventManager.h"

#include "platform/Engine.h"

namespace mh {
namespace {

std::function<void(std::string_view)>& Observer() {
    static std::function<void(std::string_view)> fn;
    return fn;
}

plat::Ref<EventManager>& Cached() {
    static plat::Ref<EventManager> bus;
    return bus;
}

bool IsLive(const std::weak_ptr<plat::Liveness>& w) {
    auto l = w.lock();
    return l && l->alive;
}

}  // namespace

// Searches the active scene when the cached reference yields nothing. A null result is cached too,
// so while no bus exists each call repeats the search.
EventManager* EventManager::Find() {
    auto& cached = Cached();
    if (EventManager* bus = cached.get()) return bus;
    auto* scene = plat::Engine::Get().activeScene();
    EventManager* bus = scene ? scene->FindObjectOfType<EventManager>(true) : nullptr;
    cached = bus;
    return bus;
}

EventManager* EventManager::Instance() {
    if (EventManager* bus = Find()) return bus;
    auto* scene = plat::Engine::Get().activeScene();
    if (!scene) return nullptr;
    EventManager* bus = scene->CreateObject("EventManager")->AddComponent<EventManager>();
    Cached() = bus;
    return bus;
}

void EventManager::StartListening(BusEvent event, plat::Component* owner, Callback cb) {
    EventManager* bus = Instance();
    if (!bus || !cb) return;
    Listener l;
    l.cb = std::move(cb);
    // An expired weak pointer looks the same as one never set; hasOwner tells a listener whose
    // owner is gone from one that never had an owner.
    if (owner) {
        l.owner = owner->LivenessToken();
        l.hasOwner = true;
    }
    auto it = bus->m_eventDictionary.find(event.Name());
    if (it == bus->m_eventDictionary.end())
        it = bus->m_eventDictionary.emplace(event.Name(), std::vector<Listener>{}).first;
    it->second.push_back(std::move(l));
}

// Clears callbacks instead of erasing entries, so this call does not shift the indices of a
// trigger in progress. If the first of three listeners stops the second, the second is skipped in
// that same trigger. A trigger that meets cleared entries erases them after its walk.
void EventManager::StopListening(BusEvent event, plat::Component* owner) {
    EventManager* bus = Find();
    if (!bus) return;
    auto it = bus->m_eventDictionary.find(event.Name());
    if (it == bus->m_eventDictionary.end()) return;
    auto token = owner ? owner->LivenessToken() : nullptr;
    for (auto& l : it->second)
        if (l.hasOwner && l.owner.lock() == token) l.cb = nullptr;
}

void EventManager::TriggerEvent(BusEvent event) {
    EventManager* bus = Find();
    if (bus) {
        auto it = bus->m_eventDictionary.find(event.Name());
        if (it != bus->m_eventDictionary.end()) {
            // Walk by index over the count at the start: listeners added by a
            // callback wait for the next trigger, and growth cannot invalidate us.
            auto busLive = bus->LivenessToken();
            std::string name(event.Name());
            const size_t count = it->second.size();
            bool prune = false;
            for (size_t i = 0; i < count; ++i) {
                // The token is held here apart from the bus, so it can still be read after a
                // callback has destroyed the bus.
                if (!busLive->alive) return;  // a callback changed the scene
                auto& list = bus->m_eventDictionary[name];
                Listener& l = list[i];
                if (!l.cb || (l.hasOwner && !IsLive(l.owner))) {
                    prune = true;
                    continue;
                }
                Callback cb = l.cb;  // the callback may reshape the list
                cb();
            }
            if (prune && busLive->alive) {
                auto& list = bus->m_eventDictionary[name];
                std::erase_if(list, [](const Listener& l) {
                    return !l.cb || (l.hasOwner && !IsLive(l.owner));
                });
            }
        }
    }
    // Outside the bus check, so the observer also hears events triggered with no bus or no
    // listeners.
    if (auto& obs = Observer()) obs(event.Name());
}

int EventManager::ListenerCount(BusEvent event) const {
    auto it = m_eventDictionary.find(event.Name());
    if (it == m_eventDictionary.end()) return 0;
    int n = 0;
    for (auto& l : it->second)
        if (l.cb && (!l.hasOwner || IsLive(l.owner))) ++n;
    return n;
}

void EventManager::SetTriggerObserver(std::function<void(std::string_view)> fn) {
    Observer() = std::move(fn);
}

}  // namespace mh
