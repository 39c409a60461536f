#pragma once
// The event bus of the loaded scene: named events (core/GameEvents.h) to
// parameterless listeners.
//
// - A listener runs synchronously inside TriggerEvent, in subscription order;
//   a listener that triggers another event runs that one to completion first.
// - The same callback subscribed twice is called twice.
// - A listener added while its event is being triggered is not called by that
//   trigger (the list is taken as it stood when the trigger began).
// - A listener tied to a component is never called once that component is
//   destroyed; the subscription is dropped.
// - The bus is a component of the scene: a scene change starts a fresh, empty
//   bus, so subscriptions never outlive their scene.
// - Triggering an event nobody subscribed to, or with no bus, does nothing.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/GameEvents.h"
#include "platform/Object.h"

namespace mh {

class EventManager : public plat::Component {
  public:
    using Callback = std::function<void()>;

    /// The bus of the loaded scene, or null when the scene has none.
    static EventManager* Find();
    /// The bus of the loaded scene, created on an object "EventManager" when missing.
    static EventManager* Instance();

    /// Subscribes `cb`; with an owner the subscription ends when the owner is destroyed.
    static void StartListening(BusEvent event, plat::Component* owner, Callback cb);
    static void StartListening(BusEvent event, Callback cb) {
        StartListening(event, nullptr, std::move(cb));
    }
    /// Removes the owner's subscriptions to that event.
    static void StopListening(BusEvent event, plat::Component* owner);
    static void TriggerEvent(BusEvent event);

    /// Listeners of an event still live (for tests and debug panels).
    int ListenerCount(BusEvent event) const;
    /// Called with the event's name after every trigger of any event (the
    /// headless report records them).
    static void SetTriggerObserver(std::function<void(std::string_view)> fn);

  private:
    struct Listener {
        Callback cb;
        std::weak_ptr<plat::Liveness> owner;
        bool hasOwner = false;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Listener>, StringHash, std::equal_to<>>
        m_eventDictionary;
};

}  // namespace mh
