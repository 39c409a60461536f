#pragma once
// Physics layers and collider shapes.
//
// Layers are named: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" exist from the start; a game defines its own layers
// (8 to 31) once at start-up with LayerMask::Define, before scene files that
// name them are loaded. A layer mask has bit n set for layer n.
//
// Colliders are shapes on an object, in the object's local space (boxes,
// spheres and capsules). The queries (ray, line, sphere and box overlap on
// layer masks) test the exact shapes in world space, after a broad phase:
// the colliders are listed by layer, and each one's world shape and box are
// kept until its transform or its fields change. Only enabled colliders
// on active objects take part; triggers take part in overlap tests only. A
// cast that starts inside a collider does not hit that collider.

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;

    /// The layer of that name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The layer's name, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Names the next free user layer and returns it; a name already defined
    /// returns its layer. -1 when all user layers are taken or the name is empty.
    static int Define(std::string_view name);
    /// The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  ///< half the size on each axis, never negative

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& o) const;
};

/// Base of every collider shape.
class Collider : public Component {
  public:
    Collider() { m_isCollider = true; }
    /// A trigger takes part in overlap tests but blocks nothing.
    bool isTrigger = false;
    /// The shape's world-space bounding box.
    virtual Bounds bounds() const = 0;
};

/// A box, `size` units along the object's local axes, centred at `center`.
class BoxCollider : public Collider {
  public:
    Vec3 center;
    Vec3 size = Vec3::one();
    Bounds bounds() const override;
};

/// A ball of `radius` around `center`; the radius grows with the object's
/// largest scale axis.
class SphereCollider : public Collider {
  public:
    Vec3 center;
    float radius = 0.5f;
    Bounds bounds() const override;
};

/// A capsule along a local axis (`direction` 0 x, 1 y, 2 z): `height` from
/// end to end including its round ends, `radius` around the axis.
class CapsuleCollider : public Collider {
  public:
    Vec3 center;
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    /// The world-space ends of the capsule's axis segment and its radius.
    void WorldSegment(Vec3& a, Vec3& b, float& worldRadius) const;
    Bounds bounds() const override;
};

/// Where a cast met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  ///< from the cast's start, world units
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

struct Physics {
    /// Every layer but "Ignore Raycast" (2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The nearest collider on the mask's layers the ray meets within
    /// `maxDistance`; `hit` is cleared first and filled on a hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    /// Every collider the ray meets, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
    /// The first collider between two points.
    static bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit,
                         int layerMask = kDefaultRaycastLayers);
    static bool Linecast(const Vec3& start, const Vec3& end, int layerMask = kDefaultRaycastLayers);
    /// Colliders touching or inside the ball, in scene order.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                int layerMask = kAllLayers);
    static bool CheckSphere(const Vec3& center, float radius, int layerMask = kAllLayers);
    /// Colliders touching or inside the box (half extents along its axes).
    static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                             const Quat& orientation = Quat::identity(),
                                             int layerMask = kAllLayers);
    /// Whether any collider but those on `ignore` touches the box: what
    /// OverlapBox finds, without making the list.
    static bool CheckBox(const Vec3& center, const Vec3& halfExtents,
                         const Quat& orientation = Quat::identity(), int layerMask = kAllLayers,
                         const GameObject* ignore = nullptr);
};

}  // namespace plat
