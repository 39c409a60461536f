/*
 * Maintains the transform tree, the world poses and active states derived from it, and the
 * hand-over of components to the engine. Local values and each object's own active flag are what
 * is stored; the world pose and the active state in the hierarchy are caches, filled from the
 * parent on demand and dropped down the subtree on a change. Operations that can switch an object
 * on or off compare its state before and after, and notify the engine only when it really changed.
 */
#include "platform/Object.h"

#include <bit>
#include <cstdint>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneLayout.h"

namespace plat {

// ---- Transform ---------------------------------------------------------------

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // no cycles
    // Pose and active state depend on the old parent, so they are read before the links change.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    bool wasActive = m_owner->activeInHierarchy();
    Scene* scene = m_owner->m_scene;
    if (m_parent) {
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else if (scene) {
        auto& roots = scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else if (scene) {
        scene->m_roots.push_back(this);
    }
    m_owner->InvalidateActive();
    InvalidateWorld();
    // Only position and rotation are restored; the local scale stays, so the world scale can
    // change under a scaled parent. Without the flag the local values stay and the object moves
    // with its new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    OnTransformChanged();
    // Activation comes last, so components that react to it find the new hierarchy and pose in
    // place.
    bool nowActive = m_owner->activeInHierarchy();
    if (wasActive != nowActive) m_owner->PropagateActivation(nowActive);
}

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    OnTransformChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
    m_localRotation = q;
    NotePlain();
    InvalidateWorld();
}

void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    NotePlain();
    InvalidateWorld();
}

void Transform::ComputeWorld() const {
    if (m_parent) {
        // The parent is brought up to date first, because its cached rotation and scale are read
        // directly below.
        m_parent->EnsureWorld();
        m_worldPosition = m_parent->TransformPoint(m_localPosition);
        m_worldRotation = m_parent->m_worldRotation * m_localRotation;
        m_lossyScale = Vec3::Scale(m_parent->m_lossyScale, m_localScale);
    } else {
        m_worldPosition = m_localPosition;
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    m_worldValid = true;
}

void Transform::InvalidateWorld() {
    ++m_worldVersion;
    // A stale transform has only stale descendants, since computing a child validates its parents
    // first, so the walk can stop here. The version still rises on every call.
    if (!m_worldValid) return;
    m_worldValid = false;
    for (Transform* child : m_children) child->InvalidateWorld();
}

void Transform::SetPosition(const Vec3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    OnTransformChanged();
}

void Transform::SetRotation(const Quat& q) {
    SetLocalRotation(m_parent ? m_parent->rotation().Inverse() * q : q);
}

namespace {
/// Finite and not zero in every axis. Turning such a point by no rotation
/// (w = 1, the rest zero) only adds signed zeros to each axis, and scaling it
/// by one multiplies by one, so both leave it exactly as it was: a plain
/// level can skip them and give the same bits.
bool Regular(const Vec3& v) {
    // On the bits without the sign, zero wraps round to the top and infinity
    // and NaN lie above the largest finite value; no branch per axis.
    auto ok = [](float a) {
        // Zero minus one wraps to 0xffffffff and fails; the largest finite value, 0x7f7fffff, just
        // passes; infinity, 0x7f800000, just fails.
        return (std::bit_cast<std::uint32_t>(a) & 0x7fffffffu) - 1u < 0x7f7fffffu;
    };
    return ok(v.x) & ok(v.y) & ok(v.z);
}
}  // namespace

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->m_parent) {
        // Each level scales, rotates, then translates, from this transform up to the root. The
        // point is tested anew at each level because it has changed: x = 1 with scale 2 and offset
        // 5 becomes 7.
        if (t->m_plainLocal && Regular(p))
            p = p + t->m_localPosition;
        else
            p = t->m_localRotation * Vec3::Scale(p, t->m_localScale) + t->m_localPosition;
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint in reverse, root first: with offset 5 and scale 2, x = 7 becomes 2 and
    // then 1.
    Vec3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    p = p - m_localPosition;
    if (m_plainLocal && Regular(p)) return p;
    p = m_localRotation.Inverse() * p;
    // An axis scaled to zero cannot be undone; it gives 0 instead of an infinity.
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return Vec3::Scale(p, {inv(m_localScale.x), inv(m_localScale.y), inv(m_localScale.z)});
}

void Transform::LookAt(const Vec3& target) {
    Vec3 dir = target - position();
    // A target at almost the same position gives no direction, so the rotation is left as it is.
    if (dir.Length() > 1e-6f) SetRotation(Quat::LookRotation(dir));
}

Transform* Transform::GetChild(int i) const {
    return (i >= 0 && i < childCount()) ? m_children[i] : nullptr;
}

int Transform::GetSiblingIndex() const {
    const auto* list = m_parent ? &m_parent->m_children
                                : (m_owner->m_scene ? &m_owner->m_scene->m_roots : nullptr);
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    // A transform found in no list reports 0, the same as a first sibling.
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto* list = m_parent ? &m_parent->m_children
                          : (m_owner->m_scene ? &m_owner->m_scene->m_roots : nullptr);
    if (!list) return;
    list->erase(std::remove(list->begin(), list->end(), this), list->end());
    // The index counts the list without this transform: moving A to 1 in A, B, C gives B, A, C. A
    // negative or too large index means the end.
    if (index < 0 || index > static_cast<int>(list->size())) index = static_cast<int>(list->size());
    list->insert(list->begin() + index, this);
}

// Matches one name per level among direct children, the first of equal names winning. An empty
// path returns this transform, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_children)
            if (c->m_owner->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == other) return true;
    return false;
}

// ---- Component ---------------------------------------------------------------

Component::~Component() {
    m_live->alive = false;
}

const std::string& Component::name() const {
    static const std::string none;
    return m_gameObject ? m_gameObject->name() : none;
}

void Component::SetEnabled(bool on) {
    if (m_enabled == on) return;
    m_enabled = on;
    // The flag is kept even when the engine is not told; an object that becomes active later hands
    // over its components in PropagateActivation.
    if (!m_gameObject || !m_gameObject->activeInHierarchy() || m_destroyPending) return;
    if (on)
        Engine::Get().ActivateComponent(this);
    else
        Engine::Get().DeactivateComponent(this);
}

Coroutine Component::StartCoroutine(Routine r) {
    return Engine::Get().StartRoutine(this, std::move(r));
}
void Component::StopCoroutine(Coroutine c) {
    Engine::Get().StopRoutine(this, c);
}
void Component::StopAllCoroutines() {
    Engine::Get().StopRoutinesOf(this);
}
int Component::RunningCoroutines() const {
    return Engine::Get().RoutinesOf(this);
}

// ---- GameObject --------------------------------------------------------------

GameObject::GameObject(std::string name, Scene* scene)
    : m_name(std::move(name)), m_scene(scene), m_transform(this) {}

GameObject::~GameObject() {
    EndLife();
}

bool GameObject::ComputeActiveInHierarchy() const {
    const Transform* parent = m_transform.parent();
    const bool on = m_activeSelf && (!parent || parent->gameObject()->activeInHierarchy());
    m_activeCache = on ? 1 : 0;
    return on;
}

void GameObject::InvalidateActive() {
    // Known values may remain below an unknown one, but only under an object that is off itself,
    // where the answer is off whatever its parents do. Stopping here therefore leaves no wrong
    // cache.
    if (m_activeCache < 0) return;
    m_activeCache = -1;
    for (Transform* child : m_transform.children()) child->gameObject()->InvalidateActive();
}

void GameObject::SetActive(bool on) {
    if (m_activeSelf == on) return;
    bool was = activeInHierarchy();
    m_activeSelf = on;
    InvalidateActive();
    bool now = activeInHierarchy();
    // Under an inactive parent only the flag changes, and nothing is propagated.
    if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool becameActive) {
    Engine& e = Engine::Get();
    if (becameActive) {
        // Parent first, then the children that are active themselves.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (!c->m_destroyPending) e.ActivateComponent(c);
        }
        // Iterates over a copy, as activation may change the child list. Children that are off
        // themselves stay off, with everything below them.
        for (Transform* child : std::vector<Transform*>(m_transform.children()))
            if (child->gameObject()->m_activeSelf) child->gameObject()->PropagateActivation(true);
    } else {
        // Children first on the way out.
        for (Transform* child : std::vector<Transform*>(m_transform.children()))
            if (child->gameObject()->m_activeSelf) child->gameObject()->PropagateActivation(false);
        for (size_t i = 0; i < m_components.size(); ++i)
            e.DeactivateComponent(m_components[i].get());
        // Reported once the children and this object's own components have been deactivated.
        e.OnObjectDeactivated(this);
    }
}

void GameObject::SetLayer(int l) {
    if (l == m_layer) return;
    m_layer = l;
    TouchSceneLayout();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->m_gameObject = this;
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    ForgetLookups();
    TouchSceneLayout();
    // The engine is told last, when the component already knows its object and is in the list.
    Engine::Get().OnComponentAttached(raw);
}

// Starts with the root's name, as in "Root/Arm/Hand", whereas Find expects a path that begins
// below the transform it is called on.
std::string GameObject::Path() const {
    std::string p = m_name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent())
        p = t->gameObject()->name() + "/" + p;
    return p;
}

}  // namespace plat
