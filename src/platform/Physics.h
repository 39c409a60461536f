#pragma once
// Physics layers and collider shapes.
//
// Layers are named: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" exist from the start; a game defines its own layers
// (8 to 31) once at start-up with LayerMask::Define, before scene files that
// name them are loaded. A layer mask has bit n set for layer n.
//
// Colliders are shapes on an object, in the object's local space; the
// queries (ray, line, sphere and box overlap on layer masks) are built on
// their world bounds.

#include <initializer_list>
#include <string>
#include <string_view>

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
    /// A trigger takes part in overlap tests but blocks nothing.
    bool isTrigger = false;
    /// The shape's world-space bounding box.
    virtual Bounds bounds() const = 0;
    bool WantsUpdate() const override { return false; }
};

/// A box, `size` units along the object's local axes, centred at `center`.
class BoxCollider : public Collider {
  public:
    Vec3 center;
    Vec3 size = Vec3::one();
    Bounds bounds() const override;
};

}  // namespace plat
