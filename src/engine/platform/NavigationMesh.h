#pragma once
// Navigation meshes: built with Recast from a scene's walkable geometry and
// queried with Detour.
//
// Geometry comes as shapes in world space: boxes and flat quads. A walkable
// shape's upward faces become floor (faces steeper than the slope limit do
// not); an obstacle shape (area kNavNotWalkable) only blocks: the floor under
// it and within the agent radius of it is cut out.
//
// Areas 0 to 15 tag the floor; area 0 is the plain walkable area. An area
// mask has bit i set for area i. Every polygon carries its area as its Detour
// area and 1 << area as its flags, so a mask is an include-flags filter.
//
// Building is deterministic and cached by content: a second build of the same
// shapes with the same settings copies the baked tiles instead of running
// Recast again. With a disk folder set, bakes are also kept there, one file
// per content hash, so a later run does not bake again; a file that is
// damaged, of another format or for other content is ignored and replaced.
//
// Heights: a floor at a whole multiple of cellHeight gives a surface exactly
// at that height; any other floor, and a floor near a step, reads up to one
// cellHeight above itself.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace plat {

inline constexpr int kNavAreaCount = 16;
inline constexpr std::uint32_t kNavAllAreas = 0xFFFFFFFFu;
/// The area of a shape that blocks instead of carrying floor.
inline constexpr int kNavNotWalkable = -1;

struct NavShape {
    enum class Kind { Box, Quad };
    Kind kind = Kind::Box;
    Vec3 center;         ///< world position of the shape's centre
    Vec3 size{1, 1, 1};  ///< full extents along the shape's own axes; a quad uses x and z
    Quat rotation;       ///< orientation in the world
    int area = 0;        ///< 0 to 15, or kNavNotWalkable for an obstacle
};

/// How a mesh is baked. Lengths in world units.
struct NavBuildSettings {
    float agentRadius = 0.3f;     ///< the floor keeps this far from walls and edges
    float agentHeight = 1.8f;     ///< clearance needed under obstacles
    float agentMaxClimb = 0.25f;  ///< steps up to this height connect floors
    float agentMaxSlope = 45;     ///< degrees; steeper faces are not floor
    float cellSize = 0.1f;        ///< horizontal voxel size
    float cellHeight = 0.02f;     ///< vertical voxel size
    int tileSize = 128;           ///< tile edge in cells (16 to 256)
    float minRegionArea = 0.25f;  ///< square units; smaller separate pieces of floor are dropped
    float mergeRegionArea = 2;    ///< square units; smaller regions merge into neighbours
};

enum class NavPathStatus { Complete, Partial, Invalid };

/// A path computed by a query: its polygon corridor and its corners.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    /// Straight-line corners from the start to the end (the end is the last).
    std::vector<Vec3> corners;
    /// The polygon corridor, for NavAgent::SetPath; opaque.
    std::vector<std::uint64_t> polys;
    /// The mesh the corridor belongs to (NavMesh::serial()).
    std::uint64_t meshSerial = 0;

    void Clear() { *this = NavPath{}; }
    /// The end point (the target, or the nearest reachable point of a partial path).
    Vec3 end() const { return corners.empty() ? Vec3{} : corners.back(); }
};

struct NavHit {
    Vec3 position;
    float distance = 0;
    int area = 0;
};

/// One triangle of the mesh surface, for a debug draw.
struct NavTriangle {
    Vec3 a, b, c;
    int area = 0;
};

class NavMesh {
  public:
    struct Impl;

    /// Builds a mesh from `shapes`, or copies it from the content cache.
    /// Returns null, with the reason in `error`, when nothing is walkable or
    /// the geometry is unusable. Bad shapes (not finite, no size) are skipped
    /// with a warning; an area out of range is read as 0.
    static std::shared_ptr<NavMesh> Build(std::span<const NavShape> shapes,
                                          const NavBuildSettings& settings,
                                          std::string* error = nullptr);
    /// Forgets every cached bake held in memory (the disk folder's files stay).
    static void ClearCache();
    /// The folder bakes are kept in across runs; empty (the default) keeps
    /// none on disk. The folder is made on the first write.
    static void SetDiskCacheFolder(std::string folder);
    static const std::string& diskCacheFolder();

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The nearest mesh point within `maxDistance` (straight 3D distance) of
    /// `p` whose area is in `areaMask`.
    bool SamplePosition(const Vec3& p, float maxDistance, std::uint32_t areaMask,
                        NavHit& hit) const;
    /// The nearest mesh point inside the box `p` ± `halfExtents`.
    bool FindNearest(const Vec3& p, const Vec3& halfExtents, std::uint32_t areaMask, Vec3& out,
                     std::uint64_t* poly = nullptr) const;
    /// A path from `from` to `to`. Both ends are first placed on the mesh:
    /// the start within (1, 1, 1), the end within (1, 2, 1). Complete when the
    /// end's polygon is reached, partial when only a nearest point is, invalid
    /// when either end is off the mesh. Returns false only for invalid.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask,
                       NavPath& path) const;

    /// Cost of walking one unit through `area` (default 1; at least 1).
    void SetAreaCost(int area, float cost);
    float areaCost(int area) const;

    /// The surface triangles (detail mesh), for a debug draw.
    std::vector<NavTriangle> Triangles() const;
    const NavBuildSettings& settings() const;
    int tileCount() const;
    int polyCount() const;
    /// Unique per mesh instance; paths carry it.
    std::uint64_t serial() const;
    /// Hash of the shapes and settings the mesh was baked from.
    std::uint64_t contentHash() const;
    /// Whether the bake came from the cache, and how long the build took.
    bool fromCache() const;
    double buildMilliseconds() const;

    Impl& impl() const { return *m; }

  private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m;
};

}  // namespace plat
