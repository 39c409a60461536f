/*
 * Answers ray, line, sphere and box queries against the colliders of the loaded scenes, and keeps
 * the table of layer names that query masks are built from. A query passes through
 * ForEachCollider, which takes the entries on the mask's layers from one shared BroadPhase,
 * filters them by state, then by cached world box, and hands the rest to an exact shape test. The
 * broad phase brings itself up to date inside the query: its lists when the scene layout version
 * moved, a shape when its transform or fields changed. Queries therefore write to shared state
 * even though they look read-only.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneLayout.h"

namespace plat {
namespace {

// An empty string marks a free slot. The table is built on first use, so it is ready even for a
// caller that runs during static initialisation.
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
    // Without this check an empty name would match the first unnamed slot, index 3 in the initial
    // table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // A layer in range but unnamed also gives an empty string, so the result does not tell the two
    // cases apart.
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

int LayerMask::Define(std::string_view name) {
    if (name.empty()) return -1;
    // Defining a known name again, built-in ones included, returns its existing index, so no two
    // slots get the same name.
    if (int l = NameToLayer(name); l >= 0) return l;
    auto& names = Names();
    for (int i = kFirstUserLayer; i < kLayerCount; ++i)
        if (names[i].empty()) {
            names[i] = std::string(name);
            return i;
        }
    // Every user slot is taken.
    return -1;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Unknown names add no bit: "Default" and "Water" give 1 | 16 = 17, and a list of unknown
    // names gives 0, which selects no layer.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// The intervals are closed, so boxes that share only a face, an edge or a corner intersect, just
// as Contains accepts a point on the surface.
bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z &&
           b0.z <= a1.z;
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    // Without an owner there is no world transform, so the local centre and size stand as they
    // are.
    if (!t) return {center, Vec3(std::abs(size.x), std::abs(size.y), std::abs(size.z)) * 0.5f};
    // The box of the eight corners carried into world space.
    Vec3 h = size * 0.5f;
    // Starts inside out, lowest above highest, so the first corner replaces both.
    Vec3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the signs: i = 5 (binary 101) is the corner +x, -y, +z. A
        // negative size only visits the corners in another order.
        Vec3 local = center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        Vec3 w = t->TransformPoint(local);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// ---- spheres and capsules ----------------------------------------------------

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

Bounds BallBounds(const Vec3& c, float r) {
    return {c, Vec3(r, r, r)};
}

}  // namespace

Bounds SphereCollider::bounds() const {
    const Transform* t = transform();
    if (!t) return BallBounds(center, std::abs(radius));
    const Vec3 s = t->lossyScale();
    // A ball stays a ball under uneven scale by taking the largest axis: radius 0.5 under a scale
    // of (1, -3, 2) becomes 1.5.
    return BallBounds(t->TransformPoint(center), std::abs(radius) * MaxAbs(MaxAbs(s.x, s.y), s.z));
}

void CapsuleCollider::WorldSegment(Vec3& a, Vec3& b, float& r) const {
    // 0, 1 and 2 mean the x, y and z axis; a value outside that range falls back to y.
    const int dir = direction < 0 || direction > 2 ? 1 : direction;
    const Vec3 axisLocal = dir == 0 ? Vec3::right() : (dir == 1 ? Vec3::up() : Vec3::forward());
    const Transform* t = transform();
    const Vec3 s = t ? t->lossyScale() : Vec3::one();
    const float along = dir == 0 ? s.x : (dir == 1 ? s.y : s.z);
    const float across =
        dir == 0 ? MaxAbs(s.y, s.z) : (dir == 1 ? MaxAbs(s.x, s.z) : MaxAbs(s.x, s.y));
    // The radius follows the larger scale across the axis, while the height below follows the
    // scale along it.
    r = std::abs(radius) * across;
    // The height includes both round ends: height 2 and radius 0.5 at scale 1 leave a half segment
    // of 0.5. A height under twice the radius is held at 0, so both ends coincide and the capsule
    // is a ball.
    const float half = std::max(0.f, std::abs(height) * std::abs(along) / 2 - r);
    const Vec3 c = t ? t->TransformPoint(center) : center;
    const Vec3 axis = t ? (t->rotation() * axisLocal) : axisLocal;
    a = c + axis * half;
    b = c - axis * half;
}

Bounds CapsuleCollider::bounds() const {
    Vec3 a, b;
    float r = 0;
    WorldSegment(a, b, r);
    // The capsule lies between its two end balls, so the box around those balls encloses all of
    // it.
    Vec3 lo{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::min(a.z, b.z) - r};
    Vec3 hi{std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, std::max(a.z, b.z) + r};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

// ---- queries ---------------------------------------------------------------------

namespace {

/// A collider's shape in world space.
struct Shape {
    // Decides which fields below are meaningful; ShapeOf fills only those of the kind it sets.
    enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
    Vec3 c;        // box and sphere centre
    Vec3 axis[3];  // box axes (unit)
    Vec3 h;        // box half extents
    Vec3 a, b;     // capsule segment
    float r = 0;   // sphere and capsule radius
};

// The box branch uses the transform unchecked, so the collider must belong to an object. For an
// unknown collider type the result is false and `out` is left as it was.
bool ShapeOf(const Collider* col, Shape& out) {
    if (auto* box = dynamic_cast<const BoxCollider*>(col)) {
        const Transform* t = box->transform();
        const Vec3 s = t->lossyScale();
        const Quat q = t->rotation();
        out.kind = Shape::Kind::Box;
        out.c = t->TransformPoint(box->center);
        out.axis[0] = q * Vec3::right();
        out.axis[1] = q * Vec3::up();
        out.axis[2] = q * Vec3::forward();
        // Half extents must not be negative, even for a mirrored scale or a negative size:
        // ClosestOnBox clamps to the range -h to h, which has to be in order.
        out.h = {std::abs(box->size.x * s.x) / 2, std::abs(box->size.y * s.y) / 2,
                 std::abs(box->size.z * s.z) / 2};
        return true;
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(col)) {
        Bounds b = sphere->bounds();
        out.kind = Shape::Kind::Sphere;
        out.c = b.center;
        // BallBounds gives the same extent on the three axes, so x is the world radius.
        out.r = b.extents.x;
        return true;
    }
    if (auto* capsule = dynamic_cast<const CapsuleCollider*>(col)) {
        out.kind = Shape::Kind::Capsule;
        capsule->WorldSegment(out.a, out.b, out.r);
        return true;
    }
    return false;
}

/// An axis-aligned box, as lowest and highest corner.
struct Box {
    Vec3 lo, hi;
    bool Overlaps(const Box& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y &&
               lo.z <= o.hi.z && o.lo.z <= hi.z;
    }
};

/// The world box around a shape, widened by a margin that covers the
/// rounding of the exact tests, so the box test never rejects a shape the
/// exact test would accept.
Box BoxAround(const Shape& s) {
    Vec3 half, lo, hi;
    switch (s.kind) {
        case Shape::Kind::Box:
            // Each box axis reaches along a world axis by its component there times its half
            // extent. A cube of half extent 0.5 turned 45 degrees about y reaches 0.354 + 0.354 =
            // 0.707 along x.
            half = {std::abs(s.axis[0].x) * s.h.x + std::abs(s.axis[1].x) * s.h.y +
                        std::abs(s.axis[2].x) * s.h.z,
                    std::abs(s.axis[0].y) * s.h.x + std::abs(s.axis[1].y) * s.h.y +
                        std::abs(s.axis[2].y) * s.h.z,
                    std::abs(s.axis[0].z) * s.h.x + std::abs(s.axis[1].z) * s.h.y +
                        std::abs(s.axis[2].z) * s.h.z};
            lo = s.c - half;
            hi = s.c + half;
            break;
        case Shape::Kind::Sphere:
            lo = s.c - Vec3(s.r, s.r, s.r);
            hi = s.c + Vec3(s.r, s.r, s.r);
            break;
        case Shape::Kind::Capsule:
            lo = {std::min(s.a.x, s.b.x) - s.r, std::min(s.a.y, s.b.y) - s.r,
                  std::min(s.a.z, s.b.z) - s.r};
            hi = {std::max(s.a.x, s.b.x) + s.r, std::max(s.a.y, s.b.y) + s.r,
                  std::max(s.a.z, s.b.z) + s.r};
            break;
    }
    const float big = std::max({std::abs(lo.x), std::abs(lo.y), std::abs(lo.z), std::abs(hi.x),
                                std::abs(hi.y), std::abs(hi.z)});
    // The spacing between floats grows with their size, so the margin grows with the farthest
    // coordinate: at 1000 it is 0.001 + 0.1 = 0.101.
    const float m = 1e-3f + big * 1e-4f;
    return {lo - Vec3(m, m, m), hi + Vec3(m, m, m)};
}

/// Whether the ray from `o` along `d` within [0, maxDistance] may meet the box.
bool RayMayMeet(const Vec3& o, const Vec3& d, float maxDistance, const Box& b) {
    // Narrows the stretch of the ray that lies between all three pairs of faces. Starting from 0
    // to maxDistance makes a box behind the start or out of reach fail by itself, while a start
    // inside the box passes and is left to the exact test.
    float tmin = 0, tmax = maxDistance;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float los[3] = {b.lo.x, b.lo.y, b.lo.z}, his[3] = {b.hi.x, b.hi.y, b.hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces does not cross them, and dividing would blow up; it only
        // has to start between them.
        if (std::abs(ds[i]) < 1e-12f) {
            if (os[i] < los[i] || os[i] > his[i]) return false;
            continue;
        }
        // With a start at 0, direction 1 and faces at 2 and 4, the stretch is 2 to 4; a
        // maxDistance of 1 then leaves tmin 2 above tmax 1, a miss.
        float t1 = (los[i] - os[i]) / ds[i], t2 = (his[i] - os[i]) / ds[i];
        // A ray going down the axis meets the high face first.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

/// The colliders of the loaded scenes by layer, each with its world shape
/// and box cached: a shape is made again only when its transform (or a
/// parent) moved or its own fields changed. The lists are found again only
/// after an object or a component came or went or an object changed layer.
class BroadPhase {
  public:
    enum class Kind : std::uint8_t { None, Box, Sphere, Capsule };
    struct Entry {
        Collider* collider = nullptr;
        Kind kind = Kind::None;
        // Stays -1 for an object whose layer is out of range; no mask reaches such an entry.
        int layer = -1;
        // What the cached shape was made from.
        bool made = false;
        std::uint64_t worldVersion = 0;
        Vec3 center, size;
        float radius = 0, height = 0;
        int direction = 0;
        Shape shape;
        Box box;
    };

    /// Calls fn(entry) for every collider on the mask's layers, in scene order.
    template <typename Fn>
    void ForEachOnLayers(int mask, Fn&& fn) {
        // `fn` must not start another query: that could refill m_scratch or rebuild m_entries
        // while the loops below walk them.
        Refresh();
        int lists = 0, listed = 0, only = -1;
        for (int l = 0; l < LayerMask::kLayerCount; ++l)
            if (((mask >> l) & 1) && !m_byLayer[l].empty()) {
                ++lists;
                listed += static_cast<int>(m_byLayer[l].size());
                only = l;
            }
        if (lists == 0) return;
        if (lists == 1) {
            // Refresh fills each list in scene order, so a single list needs no sorting.
            for (int i : m_byLayer[only]) fn(m_entries[i]);
        } else if (listed * 2 < static_cast<int>(m_entries.size())) {
            // Taken when fewer than half of the entries are listed: of 100 entries, 40 are
            // gathered and sorted here, while 60 are picked out by the full walk below.
            m_scratch.clear();
            for (int l = 0; l < LayerMask::kLayerCount; ++l)
                if ((mask >> l) & 1)
                    m_scratch.insert(m_scratch.end(), m_byLayer[l].begin(), m_byLayer[l].end());
            // Indices were handed out in scene order, so sorting them merges the layers back into
            // that order.
            std::sort(m_scratch.begin(), m_scratch.end());
            for (int i : m_scratch) fn(m_entries[i]);
        } else {
            for (Entry& e : m_entries)
                if (e.layer >= 0 && ((mask >> e.layer) & 1)) fn(e);
        }
    }

    /// The entry's shape, made again if it is stale; false for a collider
    /// that is none of the known shapes.
    static bool Fresh(Entry& e) {
        const Collider* c = e.collider;
        const Transform* t = c->transform();
        // Refresh set the kind from a dynamic_cast, which is what makes the static casts below
        // valid.
        switch (e.kind) {
            case Kind::None:
                return false;
            case Kind::Box: {
                const auto* box = static_cast<const BoxCollider*>(c);
                // The collider's fields can be written without notice, so they are compared by
                // value; the transform reports its changes through its version. A new field that
                // affects a shape must be compared and stored here too.
                if (e.made && e.worldVersion == t->worldVersion() && e.center == box->center &&
                    e.size == box->size)
                    return true;
                e.center = box->center;
                e.size = box->size;
                break;
            }
            case Kind::Sphere: {
                const auto* sphere = static_cast<const SphereCollider*>(c);
                if (e.made && e.worldVersion == t->worldVersion() && e.center == sphere->center &&
                    e.radius == sphere->radius)
                    return true;
                e.center = sphere->center;
                e.radius = sphere->radius;
                break;
            }
            case Kind::Capsule: {
                const auto* capsule = static_cast<const CapsuleCollider*>(c);
                if (e.made && e.worldVersion == t->worldVersion() && e.center == capsule->center &&
                    e.radius == capsule->radius && e.height == capsule->height &&
                    e.direction == capsule->direction)
                    return true;
                e.center = capsule->center;
                e.radius = capsule->radius;
                e.height = capsule->height;
                e.direction = capsule->direction;
                break;
            }
        }
        // Shape, version and box are renewed together. When no shape was made the old box stays,
        // but the false result keeps callers from reading it.
        e.made = ShapeOf(c, e.shape);
        e.worldVersion = t->worldVersion();
        if (e.made) e.box = BoxAround(e.shape);
        return e.made;
    }

  private:
    void Refresh() {
        // Entries hold plain collider pointers, so whatever removes a collider has to move the
        // layout version before the next query. Enabled, active and trigger states are not kept
        // here, so changing them needs no rebuild.
        if (m_version == SceneLayoutVersion()) return;
        m_version = SceneLayoutVersion();
        // The cached shapes go with the entries; each is made again when a query first needs it.
        m_entries.clear();
        for (auto& list : m_byLayer) list.clear();
        // Every collider of the loaded scenes, as FindObjectsOfType lists
        // them, found by the colliders' flag rather than a cast per component.
        std::vector<Collider*> found;
        const Engine& engine = Engine::Get();
        // This order, active scene before persistent scene, is part of the scene order that
        // queries report and break ties by.
        for (const Scene* scene : {engine.activeScene(), engine.persistentScene()})
            if (scene)
                scene->ForEachComponent(true, [&found](Component& c) {
                    // The cast relies on the flag alone, so only classes derived from Collider may
                    // set it.
                    if (c.isCollider()) found.push_back(static_cast<Collider*>(&c));
                });
        for (Collider* c : found) {
            Entry e;
            e.collider = c;
            e.kind = dynamic_cast<BoxCollider*>(c)       ? Kind::Box
                     : dynamic_cast<SphereCollider*>(c)  ? Kind::Sphere
                     : dynamic_cast<CapsuleCollider*>(c) ? Kind::Capsule
                                                         : Kind::None;
            const int layer = c->gameObject()->layer();
            if (layer >= 0 && layer < LayerMask::kLayerCount) {
                e.layer = layer;
                // The index of the entry about to be added, so this must come before the push_back
                // below.
                m_byLayer[layer].push_back(static_cast<int>(m_entries.size()));
            }
            m_entries.push_back(e);
        }
    }

    // Starts at the highest 64-bit value, which differs from a low version number, so the first
    // query builds the lists.
    std::uint64_t m_version = ~std::uint64_t{0};
    std::vector<Entry> m_entries;
    // Positions in m_entries, ascending within each layer.
    std::array<std::vector<int>, LayerMask::kLayerCount> m_byLayer;
    // A member rather than a local, so its memory is reused from query to query.
    std::vector<int> m_scratch;
};

BroadPhase& Colliders() {
    static BroadPhase broad;
    return broad;
}

/// The colliders a query on `mask` sees whose world box overlaps `near`
/// (by `mayTouch`), in scene order, with their exact shapes.
template <typename Near, typename Fn>
void ForEachCollider(int mask, bool withTriggers, Near&& mayTouch, Fn&& fn) {
    Colliders().ForEachOnLayers(mask, [&](BroadPhase::Entry& e) {
        Collider* c = e.collider;
        // The cheap state checks come first, so a collider that is filtered out does not have its
        // shape recomputed.
        if (!c->gameObject()->activeInHierarchy()) return;
        if (!c->enabled() || (c->isTrigger && !withTriggers)) return;
        // Fresh has to run before mayTouch, because it brings e.box up to date.
        if (!BroadPhase::Fresh(e) || !mayTouch(e.box)) return;
        fn(c, e.shape);
    });
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 ab = b - a;
    const float len2 = Vec3::Dot(ab, ab);
    // A capsule that shrank to a ball has equal ends; returning one avoids dividing by zero.
    if (len2 < 1e-12f) return a;
    // The share of the way from a to b, held to the segment: for a = 0, b = 4 and p = 6 on one
    // axis it is 24 / 16 = 1.5, held at 1, which gives b.
    const float t = std::clamp(Vec3::Dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

Vec3 ClosestOnBox(const Vec3& p, const Shape& box) {
    Vec3 q = box.c;
    const float h[3] = {box.h.x, box.h.y, box.h.z};
    for (int i = 0; i < 3; ++i) {
        // Clamping in the box's own axes leaves a point inside where it is, up to rounding, so its
        // distance to the box comes out as about 0.
        const float d = std::clamp(Vec3::Dot(p - box.c, box.axis[i]), -h[i], h[i]);
        q += box.axis[i] * d;
    }
    return q;
}

/// Nearest entry of a ray (unit direction) into a ball; false when the ball
/// is behind, missed, or holds the start.
bool RayBall(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t) {
    const Vec3 m = o - c;
    // For a unit d, |m + t d| = r becomes t² + 2bt + cc = 0. A ball of radius 1 centred 5 ahead
    // gives b = -5, cc = 24, disc = 1 and t = 5 - 1 = 4.
    const float b = Vec3::Dot(m, d);
    const float cc = Vec3::Dot(m, m) - r * r;
    // Strictly inside only: a start exactly on the surface passes, and gives t = 0 if the ray
    // points inward.
    if (cc < 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// `d` must have unit length, so that t is a distance. Read t and normal only after a true result;
// a failed test may still have written t.
bool RayShape(const Vec3& o, const Vec3& d, const Shape& s, float& t, Vec3& normal) {
    switch (s.kind) {
        case Shape::Kind::Box: {
            const float h[3] = {s.h.x, s.h.y, s.h.z};
            // Unbounded, unlike in RayMayMeet, so that a negative tmin can show a start inside the
            // box or a box behind it.
            float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
            int enterAxis = -1;
            float enterSign = 1;
            for (int i = 0; i < 3; ++i) {
                // Start and direction are projected on the box's axes, which turns the oriented
                // box into an aligned one centred at 0.
                const float oi = Vec3::Dot(o - s.c, s.axis[i]);
                const float di = Vec3::Dot(d, s.axis[i]);
                if (std::abs(di) < 1e-9f) {
                    if (oi < -h[i] || oi > h[i]) return false;
                    continue;
                }
                float t1 = (-h[i] - oi) / di, t2 = (h[i] - oi) / di;
                // Taken from the direction, so the swap below does not affect it. A ray along +x
                // from 0 to a box at 5 with half extent 1 has t1 = 4 and t2 = 6, and hits at 4
                // with the normal along -x.
                const float sign = di > 0 ? -1.f : 1.f;  // the face the ray enters by
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    enterAxis = i;
                    enterSign = sign;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            if (tmin < 0 || enterAxis < 0) return false;  // behind, or the start is inside
            t = tmin;
            normal = s.axis[enterAxis] * enterSign;
            return true;
        }
        case Shape::Kind::Sphere:
            if (!RayBall(o, d, s.c, s.r, t)) return false;
            normal = (o + d * t - s.c).Normalized();
            return true;
        case Shape::Kind::Capsule: {
            // RayBall rejects only starts inside an end ball. Without this test a ray starting in
            // the middle part could report an end ball's surface from within.
            if (Vec3::Distance(o, ClosestOnSegment(o, s.a, s.b)) < s.r) return false;
            bool found = false;
            float best = Physics::kInfinity, ti = 0;
            // The capsule is two balls joined by a cylinder, so for a start outside, the nearest
            // entry into any of the three is the entry into the whole.
            for (const Vec3& end : {s.a, s.b})
                if (RayBall(o, d, end, s.r, ti) && ti < best) {
                    best = ti;
                    found = true;
                }
            const Vec3 ab = s.b - s.a;
            const float len = ab.Length();
            if (len > 1e-6f) {
                // The round side: |m + t dp| = r, with m and dp across the axis.
                const Vec3 u = ab / len;
                // Removing the part along the axis leaves a ray against a circle of radius r in
                // the plane across it.
                const Vec3 m = (o - s.a) - u * Vec3::Dot(o - s.a, u);
                const Vec3 dp = d - u * Vec3::Dot(d, u);
                const float qa = Vec3::Dot(dp, dp), qb = 2 * Vec3::Dot(m, dp),
                            qc = Vec3::Dot(m, m) - s.r * s.r;
                const float disc = qb * qb - 4 * qa * qc;
                // With qa near 0 the ray runs along the axis and can enter only through an end
                // ball, which was tested above.
                if (qa > 1e-12f && disc >= 0) {
                    const float tc = (-qb - std::sqrt(disc)) / (2 * qa);
                    const float along = Vec3::Dot(o + d * tc - s.a, u);
                    // The equation describes an endless cylinder, so a hit counts only between the
                    // two ends; past them the balls decide.
                    if (tc >= 0 && along >= 0 && along <= len && tc < best) {
                        best = tc;
                        found = true;
                    }
                }
            }
            if (!found) return false;
            t = best;
            const Vec3 p = o + d * t;
            // Pointing away from the closest point on the segment is right for the round side and
            // the ends alike.
            normal = (p - ClosestOnSegment(p, s.a, s.b)).Normalized();
            return true;
        }
    }
    return false;
}

/// Whether two oriented boxes overlap (separating axis test).
bool BoxBox(const Shape& A, const Shape& B) {
    const float a[3] = {A.h.x, A.h.y, A.h.z}, b[3] = {B.h.x, B.h.y, B.h.z};
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vec3::Dot(A.axis[i], B.axis[j]);
            // The small addition covers near-parallel edges: their cross product is almost zero,
            // and rounding alone could otherwise pass for a gap.
            absR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const Vec3 tw = B.c - A.c;
    // The offset between the centres, expressed in A's axes, as R takes B's axes into them.
    const float t[3] = {Vec3::Dot(tw, A.axis[0]), Vec3::Dot(tw, A.axis[1]),
                        Vec3::Dot(tw, A.axis[2])};
    for (int i = 0; i < 3; ++i) {
        // How far B reaches along this axis of A. For aligned boxes with half extents of 1,
        // centres 2.5 apart are separated because 2.5 > 1 + 1; at exactly 2 they touch and count
        // as overlapping.
        float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::abs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        // The same offset, carried through R onto an axis of B.
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(tj) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Nine more directions, each the cross product of an edge of A and an edge of B, catch
            // boxes that pass the face tests but miss edge to edge. A box's own edge adds nothing
            // along its cross product, so only its other two half extents appear.
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            float d = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (d > ra + rb) return false;
        }
    return true;
}

/// Distance from a segment to a box: the distance to a convex set is convex
/// along the segment, so a ternary search finds its least value.
float SegmentBoxDistance(const Vec3& a, const Vec3& b, const Shape& box) {
    auto dist = [&](float u) {
        Vec3 p = a + (b - a) * u;
        return Vec3::Distance(p, ClosestOnBox(p, box));
    };
    float lo = 0, hi = 1;
    // Each round keeps two thirds of the range, so 60 rounds leave about 3e-11 of it, finer than a
    // float near 1 resolves.
    for (int i = 0; i < 60; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (dist(m1) < dist(m2))
            hi = m2;
        else
            lo = m1;
    }
    // The ends are measured directly, since the search only closes in on them when the least value
    // lies there.
    return std::min({dist(0), dist(1), dist((lo + hi) / 2)});
}

bool BallTouches(const Vec3& c, float r, const Shape& s) {
    switch (s.kind) {
        case Shape::Kind::Box:
            return Vec3::Distance(c, ClosestOnBox(c, s)) <= r;
        case Shape::Kind::Sphere:
            return Vec3::Distance(c, s.c) <= r + s.r;
        case Shape::Kind::Capsule:
            // A capsule is its segment thickened by its radius, so the test is that of two balls
            // with the nearest segment point as centre. Touching counts in all three cases.
            return Vec3::Distance(c, ClosestOnSegment(c, s.a, s.b)) <= r + s.r;
    }
    return false;
}

// `box` must be of the Box kind, since only its centre, axes and half extents are read.
bool BoxTouches(const Shape& box, const Shape& s) {
    switch (s.kind) {
        case Shape::Kind::Box:
            return BoxBox(box, s);
        case Shape::Kind::Sphere:
            return Vec3::Distance(s.c, ClosestOnBox(s.c, box)) <= s.r;
        case Shape::Kind::Capsule:
            return SegmentBoxDistance(s.a, s.b, box) <= s.r;
    }
    return false;
}

bool ValidCast(const Ray& ray, float maxDistance) {
    const Vec3& o = ray.origin;
    const Vec3& d = ray.direction;
    // The length test refuses a zero direction while leaving a unit one ample room for rounding. A
    // maxDistance of zero or infinity is accepted.
    return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(d.x) &&
           std::isfinite(d.y) && std::isfinite(d.z) && d.Length() > 0.5f && !(maxDistance < 0);
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!ValidCast(ray, maxDistance)) return hits;
    auto mayMeet = [&](const Box& b) {
        return RayMayMeet(ray.origin, ray.direction, maxDistance, b);
    };
    // Rays pass through triggers, while the overlap and check queries below include them.
    ForEachCollider(layerMask, false, mayMeet, [&](Collider* c, const Shape& s) {
        float t = 0;
        Vec3 n;
        // RayShape knows no limit, and the widened box may let a shape just out of reach through,
        // so the distance is checked here.
        if (RayShape(ray.origin, ray.direction, s, t, n) && t <= maxDistance)
            hits.push_back({c, ray.GetPoint(t), n, t});
    });
    // A stable sort leaves hits at equal distance in scene order, which keeps the result
    // repeatable.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // Cleared first, so a miss does not leave the caller with an earlier hit.
    hit = {};
    auto all = RaycastAll(ray, maxDistance, layerMask);
    if (all.empty()) return false;
    // The list is sorted, so the front is the nearest hit, and a tie goes to the collider that
    // comes first in scene order.
    hit = all.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask) {
    hit = {};
    const float length = Vec3::Distance(start, end);
    // Two points this close give no usable direction, so the line hits nothing.
    if (length < 1e-9f) return false;
    // The length serves as the limit, so colliders beyond `end` are not reported.
    return Raycast(Ray(start, end - start), hit, length, layerMask);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, int layerMask) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    // Written this way round to refuse NaN as well as negative values; a radius of 0 is accepted
    // and tests a single point.
    if (!(radius >= 0)) return out;
    // Needs no margin of its own, because the boxes it is compared with are already widened.
    const Box ball{center - Vec3(radius, radius, radius), center + Vec3(radius, radius, radius)};
    ForEachCollider(
        layerMask, true, [&](const Box& b) { return b.Overlaps(ball); },
        [&](Collider* c, const Shape& s) {
            if (BallTouches(center, radius, s)) out.push_back(c);
        });
    return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, int layerMask) {
    return !OverlapSphere(center, radius, layerMask).empty();
}

namespace {

Shape QueryBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation) {
    Shape box;
    box.c = center;
    box.axis[0] = orientation * Vec3::right();
    box.axis[1] = orientation * Vec3::up();
    box.axis[2] = orientation * Vec3::forward();
    // The sign is dropped as in ShapeOf, for the same clamp. `kind` keeps its default, Box, which
    // BoxAround depends on.
    box.h = {std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
    return box;
}

}  // namespace

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation, int layerMask) {
    std::vector<Collider*> out;
    const Shape box = QueryBox(center, halfExtents, orientation);
    const Box around = BoxAround(box);
    ForEachCollider(
        layerMask, true, [&](const Box& b) { return b.Overlaps(around); },
        [&](Collider* c, const Shape& s) {
            if (BoxTouches(box, s)) out.push_back(c);
        });
    return out;
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                       int layerMask, const GameObject* ignore) {
    const Shape box = QueryBox(center, halfExtents, orientation);
    const Box around = BoxAround(box);
    bool found = false;
    // The walk cannot be stopped early, so once something is found this test turns away the
    // remaining colliders before their exact test.
    ForEachCollider(
        layerMask, true, [&](const Box& b) { return !found && b.Overlaps(around); },
        [&](Collider* c, const Shape& s) {
            // Only colliders directly on `ignore` are skipped; those on its children still count.
            // A null `ignore` skips none.
            if (c->gameObject() != ignore && BoxTouches(box, s)) found = true;
        });
    return found;
}

}  // namespace plat
