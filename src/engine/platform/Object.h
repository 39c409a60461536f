#pragma once
// Scene objects and components.
//
// A GameObject has a name, an active flag, a layer, a tag, a transform with a
// parent and ordered children, and components. Components carry behaviour;
// their lifecycle, called by the engine:
//
//   Awake        once, when the component exists on an active object (at
//                creation, or at the object's first activation)
//   OnEnable     after Awake, and whenever it becomes enabled and active again
//   Start        once, before its first Update (in the order components were
//                enabled, so a scene's listener order is deterministic)
//   FixedUpdate  every physics step
//   Update       every frame
//   LateUpdate   every frame after routines and agents moved
//   OnDisable    when disabled, deactivated, or before destroy
//   OnDestroy    when destroyed (only if Awake ran)
//   OnApplicationFocus / OnApplicationQuit   application events
//
// Activation walks parents before children on enable, children first on
// disable. Destroy is deferred to the end of the frame; objects created while
// the engine walks a list join it next frame.
//
// Ref<T> is a checked reference: it turns null once its target is destroyed.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace plat {

class GameObject;
class Component;
class Scene;
class Engine;

/// Liveness token shared by an object and its checked references.
struct Liveness {
    bool alive = true;
};

namespace detail {
/// One address per type: the key of GameObject's kept component lookups.
template <typename T>
inline constexpr char kTypeKey = 0;

/// A running routine, as the engine schedules it.
struct RoutineEntry {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    // Shared, so the flag is a plain read: the owner clears it when destroyed.
    std::shared_ptr<Liveness> ownerLive;
    Routine root;
    RoutineState state;
    bool stopped = false;
    WaitKind counted = WaitKind::None;  // the wait it is counted under
};
}  // namespace detail

/// A checked, non-owning reference to a component or object.
template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p), m_token(p ? p->LivenessToken() : std::weak_ptr<Liveness>{}) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : m_ptr(o.m_ptr), m_token(o.m_token) {}

    /// The target, or null when it was destroyed or never set.
    T* get() const {
        auto t = m_token.lock();
        return (t && t->alive) ? m_ptr : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    template <typename U>
    friend class Ref;
    T* m_ptr = nullptr;
    std::weak_ptr<Liveness> m_token;
};

class Transform {
  public:
    explicit Transform(GameObject* owner) : m_owner(owner) {}

    GameObject* gameObject() const { return m_owner; }
    Transform* parent() const { return m_parent; }
    /// Reparents; with worldPositionStays the world position is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    Vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 localScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Quat::Euler(e.x, e.y, e.z)); }

    // The world values are cached: a change of this transform or of a parent
    // marks it and its subtree stale, and the next read computes them again,
    // giving exactly what a walk up the parents gives.
    Vec3 position() const {
        EnsureWorld();
        return m_worldPosition;
    }
    void SetPosition(const Vec3& p);
    Quat rotation() const {
        EnsureWorld();
        return m_worldRotation;
    }
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    Vec3 lossyScale() const {
        EnsureWorld();
        return m_lossyScale;
    }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    void LookAt(const Vec3& target);
    void Translate(const Vec3& delta) { SetPosition(position() + delta); }

    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Finds a descendant by a "/"-separated path of child names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void OnTransformChanged() {
        ++m_version;
        InvalidateWorld();
    }
    void EnsureWorld() const {
        if (!m_worldValid) ComputeWorld();
    }
    void ComputeWorld() const;
    /// Marks the world values of this transform and its subtree stale. A
    /// transform with fresh values has a parent with fresh values, so the
    /// walk stops at the first stale one.
    void InvalidateWorld();
    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::one();
    // No rotation and a scale of one: the level moves a point only by its
    // position (see TransformPoint).
    bool m_plainLocal = true;
    void NotePlain() {
        m_plainLocal = m_localRotation.x == 0 && m_localRotation.y == 0 && m_localRotation.z == 0 &&
                       m_localRotation.w == 1 && m_localScale == Vec3::one();
    }
    std::uint64_t m_version = 0;
    std::uint64_t m_worldVersion = 0;
    mutable Vec3 m_worldPosition;
    mutable Quat m_worldRotation;
    mutable Vec3 m_lossyScale = Vec3::one();
    mutable bool m_worldValid = false;

  public:
    /// Bumped on every position change; agents use it to notice teleports.
    std::uint64_t version() const { return m_version; }
    /// Bumped whenever the world position, rotation or scale may have
    /// changed (this transform's or a parent's local values, or its parent);
    /// caches of world-space shapes key on it.
    std::uint64_t worldVersion() const { return m_worldVersion; }
};

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return m_gameObject; }
    inline Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    /// Enabled and on an object that is active in the hierarchy.
    inline bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    /// Runs `r` to its first wait, then leaves it to the scheduler.
    Coroutine StartCoroutine(Routine r);
    void StopCoroutine(Coroutine c);
    void StopAllCoroutines();
    /// Routines of this component still running.
    int RunningCoroutines() const;

    std::shared_ptr<Liveness> LivenessToken() const { return m_live; }
    /// A physics collider (set by the colliders' base class): the physics
    /// broad phase lists them without a cast of every component.
    bool isCollider() const { return m_isCollider; }

    // Lifecycle, overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base FixedUpdate, Update and LateUpdate do nothing but tell the
    // engine that the type has none of its own: the component leaves that
    // phase's update list after its first visit and never joins it again.
    // An override therefore never calls these base versions.
    virtual void FixedUpdate() { m_noPhases |= kFixedPhase; }
    virtual void Update() { m_noPhases |= kUpdatePhase; }
    virtual void LateUpdate() { m_noPhases |= kLatePhase; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  protected:
    bool m_isCollider = false;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    GameObject* m_gameObject = nullptr;
    std::shared_ptr<Liveness> m_live = std::make_shared<Liveness>();
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    // The routines it started that the engine still lists (not those of a
    // destroyed owner, which the engine drops without asking it).
    std::vector<detail::RoutineEntry*> m_routineEntries;
    bool m_onEnableCalled = false;  // OnEnable called and OnDisable not yet
    bool m_destroyPending = false;
    bool m_startQueued = false;
    bool m_awakeQueued = false;
    std::uint64_t m_order = 0;  // creation order, for deterministic walks
    // Update phases, as bits: those whose base function ran (the type has
    // none), and the engine's update lists the component is in.
    static constexpr std::uint8_t kFixedPhase = 1, kUpdatePhase = 2, kLatePhase = 4;
    std::uint8_t m_noPhases = 0;
    std::uint8_t m_listedPhases = 0;
};

class GameObject {
  public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string n) { m_name = std::move(n); }
    /// A number given at creation, in creation order from 1: the same run
    /// (same flags, same seed) gives every object the same number, which an
    /// address does not.
    std::uint64_t serial() const { return m_serial; }
    Transform* transform() { return &m_transform; }
    const Transform* transform() const { return &m_transform; }
    Scene* scene() const { return m_scene; }

    bool activeSelf() const { return m_activeSelf; }
    /// Active itself and every parent. Cached; SetActive and SetParent
    /// invalidate the cache down the subtree.
    bool activeInHierarchy() const {
        return m_activeCache >= 0 ? m_activeCache != 0 : ComputeActiveInHierarchy();
    }
    void SetActive(bool on);

    int layer() const { return m_layer; }
    /// A new layer moves the object's colliders to that layer's list.
    void SetLayer(int l);
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string t) { m_tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return m_tag == t; }

    /// Adds a component; Awake and OnEnable run at once when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    void AttachComponent(std::unique_ptr<Component> c);

    /// The first component that is a T (the type or one derived from it),
    /// not being destroyed. Answers are kept per type until the object's
    /// components change, so a repeated lookup casts nothing.
    template <typename T>
    T* GetComponent() const {
        const void* key = &detail::kTypeKey<std::remove_cv_t<T>>;
        for (const Lookup& l : m_lookups)
            if (l.type == key) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyPending) {
                found = t;
                break;
            }
        m_lookups.push_back({key, static_cast<void*>(const_cast<std::remove_cv_t<T>*>(found))});
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyPending) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    std::shared_ptr<Liveness> LivenessToken() const { return m_live; }
    /// How many objects have been destroyed so far (their references turned
    /// null): a holder of many references checks them again only when this moved.
    static std::uint64_t destroyedCount() { return s_destroyed; }
    /// Path from the scene root, "Root/Child/Leaf", for messages.
    std::string Path() const;

  private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;
    void PropagateActivation(bool becameActive);
    bool ComputeActiveInHierarchy() const;
    /// Forgets the kept component lookups; called whenever the list of
    /// components, or whether one of them is being destroyed, changes.
    void ForgetLookups() { m_lookups.clear(); }
    struct Lookup {
        const void* type;  // detail::kTypeKey<T>
        void* found;       // the T*, or null
    };
    mutable std::vector<Lookup> m_lookups;
    /// Forgets the cached activeInHierarchy of this object and its subtree.
    void InvalidateActive();
    std::uint64_t m_serial = ++s_serials;
    static inline std::uint64_t s_serials = 0;
    static inline std::uint64_t s_destroyed = 0;
    /// Turns the object's references null.
    void EndLife() {
        if (!m_live->alive) return;
        m_live->alive = false;
        ++s_destroyed;
    }
    std::string m_name;
    Scene* m_scene;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<Liveness> m_live = std::make_shared<Liveness>();
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    // activeInHierarchy: -1 unknown, else 0 or 1. A known value's parent is
    // known too, so an invalidation stops at the first unknown object.
    mutable std::int8_t m_activeCache = -1;
    int m_layer = 0;
    std::string m_tag = "Untagged";
};

// ---- templates -------------------------------------------------------------

inline Transform* Component::transform() const {
    return m_gameObject ? m_gameObject->transform() : nullptr;
}

inline bool Component::isActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->activeInHierarchy() && !m_destroyPending;
}

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : m_transform.children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : m_transform.children()) {
        auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <typename T>
T* Component::GetComponentInParent() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace plat
