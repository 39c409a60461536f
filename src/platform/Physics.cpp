/*
 * Keeps the table of layer names and computes the bounding boxes of colliders. The layer functions
 * share the one table in Names(), where the index is the layer number and an empty string marks an
 * unnamed layer; that is why empty names are turned away before any search.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {
namespace {

// Built on first use, so it is ready whenever the first caller comes. Layers 3, 6 and 7 stay
// unnamed, and Define never hands them out because it starts at kFirstUserLayer.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::Define(std::string_view name) {
    if (name.empty()) return -1;
    // Looking the name up first makes a repeated Define harmless and stops a built-in name from
    // getting a second layer.
    if (int l = NameToLayer(name); l >= 0) return l;
    auto& names = Names();
    for (int i = kFirstUserLayer; i < kLayerCount; ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    return -1;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Each known name sets its own bit: "Default" and "UI" give 1 | 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    // The limits are inclusive, so a point on a face counts as inside. Intersects likewise counts
    // boxes that only touch.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z &&
           b0.z <= a1.z;
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    // With no transform, local space stands in for world space. The absolute values keep the
    // extents from going negative when a size is.
    if (!t) return {center, Vec3(std::abs(size.x), std::abs(size.y), std::abs(size.z)) * 0.5f};
    // The box of the eight corners carried into world space.
    Vec3 h = size * 0.5f;
    // Starts inside out, so the first corner replaces both limits.
    Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the sign on each axis: i = 5 is +x, -y, +z. All eight
        // corners are needed because rotation can make any of them the extreme one; a unit cube
        // turned 45 degrees about y spans about 1.41 on x and z.
        Vec3 local = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        Vec3 w = t->TransformPoint(local);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace plat
