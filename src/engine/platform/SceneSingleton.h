#pragma once
// The one published instance of a type: how the game finds a controller, a
// manager or a popup host of which a scene has one.
//
// A component publishes itself when it is created (Awake) and withdraws when
// it is destroyed; a destroyed one reads as none even before that, through
// its checked reference. A missing instance reads as none: nothing is
// searched for and nothing is made here. A type whose accessor must never
// return none says so where it declares the accessor, with GetOrCreate.
//
// T may be an interface that a component implements: the component then
// publishes itself as T too (Publish(this, this)), which is how a lower layer
// reaches an object of a higher one.

#include "platform/Engine.h"
#include "platform/Object.h"

namespace plat {

template <typename T>
class SceneSingleton {
  public:
    /// The published instance, or null when there is none or it was destroyed.
    static T* Get() { return Slot().owner.get() ? Slot().instance : nullptr; }

    /// `instance` (implemented by `owner`) becomes the published one; a
    /// later Publish replaces it.
    static void Publish(T* instance, Component* owner) {
        Slot().instance = instance;
        Slot().owner = owner;
    }
    /// Publishes only when none is published (the first one created stays).
    static void PublishIfNone(T* instance, Component* owner) {
        if (!Get()) Publish(instance, owner);
    }
    /// Withdraws `owner`'s instance; another owner's stays.
    static void Withdraw(const Component* owner) {
        if (Slot().owner.get() == owner) {
            Slot().instance = nullptr;
            Slot().owner = nullptr;
        }
    }

    /// Get(), or when there is none a bare component C (the construction
    /// defaults) on a new object named `objectName`, published and kept. C
    /// publishes itself in its Awake; should it not, it is published here.
    template <typename C = T>
    static T* GetOrCreate(const char* objectName) {
        if (T* t = Get()) return t;
        C* made = Engine::Get().CreateObject(objectName)->template AddComponent<C>();
        if (!Get()) Publish(made, made);
        return Get();
    }

    /// Get(), or else the first T in the loaded scenes, inactive objects
    /// included, which is then published: for components that may sit on an
    /// object that has never been active (a popup before it first shows), so
    /// has not published itself yet.
    static T* GetOrFindInactive() {
        if (T* t = Get()) return t;
        if (T* t = Engine::Get().FindObjectOfType<T>(true)) Publish(t, dynamic_cast<Component*>(t));
        return Get();
    }

  private:
    struct Holder {
        T* instance = nullptr;
        Ref<Component> owner;
    };
    static Holder& Slot() {
        static Holder h;
        return h;
    }
};

}  // namespace plat
