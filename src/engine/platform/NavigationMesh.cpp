/*
 * Turns box and quad shapes into a tiled walkable mesh with Recast, and answers nearest-point and
 * path queries on it through Detour. NavMesh::Build cleans the settings, hashes them together with
 * the shapes, and looks for baked tiles in memory, then on disk, and bakes anew only when both
 * miss. The baked tiles are read-only and shared, while each NavMesh holds its own Detour mesh and
 * query made from copies of them. Queries build a filter from the area mask and the mesh's current
 * area costs, snap positions to a polygon and go on from there. SetDiskCacheFolder must come
 * before Build for the disk to be used.
 */
#include "platform/NavigationMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "platform/Log.h"
#include "platform/NavigationDetour.h"

namespace plat {

namespace {

// ---- content hash -------------------------------------------------------------

struct Hasher {
    std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    }
    // Floats are hashed by their bits, so 0.0 and -0.0 give different hashes although they compare
    // equal.
    void F(float f) { Bytes(&f, sizeof f); }
    void I(int i) { Bytes(&i, sizeof i); }
    void V(const Vec3& v) { F(v.x), F(v.y), F(v.z); }
};

// Key for both the memory and the disk cache. Fields go in one by one, so struct padding cannot
// change the result. The order of the shapes counts: the same shapes listed in another order get
// another key and are baked again. A new field that affects the mesh must be added here, or a bake
// made with its old value would be returned.
std::uint64_t HashContent(std::span<const NavShape> shapes, const NavBuildSettings& s) {
    Hasher h;
    h.F(s.agentRadius), h.F(s.agentHeight), h.F(s.agentMaxClimb), h.F(s.agentMaxSlope);
    h.F(s.cellSize), h.F(s.cellHeight), h.I(s.tileSize), h.F(s.minRegionArea);
    h.F(s.mergeRegionArea);
    for (const NavShape& sh : shapes) {
        h.I(static_cast<int>(sh.kind)), h.V(sh.center), h.V(sh.size);
        h.F(sh.rotation.x), h.F(sh.rotation.y), h.F(sh.rotation.z), h.F(sh.rotation.w);
        h.I(sh.area);
    }
    return h.h;
}

// ---- the baked tiles, shared through the cache -------------------------------

struct Bake {
    dtNavMeshParams params{};
    // One finished Detour tile per entry, starting with its dtMeshHeader. Tiles without floor get
    // no entry, so the index says nothing about the place in the grid; the header does.
    std::vector<std::vector<unsigned char>> tiles;
    NavBuildSettings settings;
    // Duration of the bake itself, also kept on disk. A mesh that came from a cache reports its
    // own loading time instead.
    double buildMs = 0;
};

// The map and the queue hold the same hashes and must change together. Entries leave by age of
// insertion, not by last use: a ninth bake pushes out the first even if that one was just read.
// Meshes already built are not affected, as they hold copies of the tiles.
struct BakeCache {
    static constexpr size_t kKeep = 8;
    std::map<std::uint64_t, std::shared_ptr<const Bake>> bakes;
    std::deque<std::uint64_t> order;  // oldest first
};

BakeCache& Cache() {
    static BakeCache cache;
    return cache;
}

// Stamped on each built mesh, even when two meshes share one bake, and copied into paths so that a
// path records which mesh its polygon references came from.
std::atomic<std::uint64_t> g_nextSerial{1};

// ---- the baked tiles on disk -------------------------------------------------------
//
// One file per content hash, "navmesh-<hash>.bin": a magic and format number,
// the content hash, the bake (settings, Detour parameters, tiles) and an
// FNV-1a hash of all that before it. A file that is short, of another format,
// for other content or whose hash does not match is ignored and replaced.

std::string& DiskFolder() {
    static std::string folder;
    return folder;
}

constexpr char kDiskMagic[8] = {'M', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
/// Changed whenever the bake or this layout changes, so older files are stale.
constexpr std::uint32_t kDiskFormat = 1;
// LoadFromDisk accepts a file of up to four times this, 256 MiB, and treats a larger one as
// absent.
constexpr std::uint64_t kMostTileBytes = 64u << 20;
// Matches the grid limit in Bakeout, so a saved bake passes this check when it is read back. Raise
// both together.
constexpr std::uint32_t kMostTiles = 4096;

std::filesystem::path DiskPath(std::uint64_t hash) {
    char name[48];
    // The name needs 28 characters and a terminator: 8 for the prefix, 16 hex digits and 4 for the
    // suffix.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
    return std::filesystem::path(DiskFolder()) / name;
}

// Copies the raw bytes of a value, so T must be trivially copyable and the file has the byte order
// and struct layout of the program that wrote it.
template <typename T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Counterpart of Put: copies a value off the front of the view and moves the view past it. When
// too few bytes are left, both the view and the value stay as they were. The copy by memcpy also
// means the bytes need no alignment.
template <typename T>
bool Take(std::string_view& in, T& v) {
    if (in.size() < sizeof v) return false;
    std::memcpy(&v, in.data(), sizeof v);
    in.remove_prefix(sizeof v);
    return true;
}

std::uint64_t HashBytes(std::string_view bytes) {
    Hasher h;
    h.Bytes(bytes.data(), bytes.size());
    return h.h;
}

// Writes the fields in exactly the order in which LoadFromDisk takes them; a change to one needs
// the same change in the other and a new kDiskFormat. A failure costs only the stored copy, since
// Build goes on with the bake it has in memory.
void SaveToDisk(std::uint64_t hash, const Bake& bake) {
    if (DiskFolder().empty()) return;
    std::string out(kDiskMagic, sizeof kDiskMagic);
    Put(out, kDiskFormat);
    Put(out, hash);
    Put(out, bake.settings);
    Put(out, bake.params);
    Put(out, bake.buildMs);
    Put(out, static_cast<std::uint32_t>(bake.tiles.size()));
    for (const auto& tile : bake.tiles) {
        Put(out, static_cast<std::uint64_t>(tile.size()));
        out.append(reinterpret_cast<const char*>(tile.data()), tile.size());
    }
    // The hash is computed before Put appends it, so it covers the bytes before it and not itself.
    Put(out, HashBytes(out));
    std::error_code ec;
    // The result is not checked here: if the folder cannot be made, opening the file below fails
    // and the warning is logged there.
    std::filesystem::create_directories(DiskFolder(), ec);
    const std::filesystem::path path = DiskPath(hash);
    // Written beside and renamed over, so a reader never sees half a file.
    std::filesystem::path part = path;
    part += ".part" + std::to_string(g_nextSerial.load());
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f.good()) {
            f.close();
            std::filesystem::remove(part, ec);
            Log::Warning("navigation mesh cache not written to " + part.string());
            return;
        }
    }
    // The stream's scope has ended by now, so the file is closed before it is renamed.
    std::filesystem::rename(part, path, ec);
    if (ec) std::filesystem::remove(part, ec);
}

/// The bake stored for `hash`, or null when there is none or it is unusable.
std::shared_ptr<const Bake> LoadFromDisk(std::uint64_t hash, const NavBuildSettings& settings) {
    if (DiskFolder().empty()) return nullptr;
    const std::filesystem::path path = DiskPath(hash);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing file is the normal case for new content, so it returns without a warning. The size
    // limit keeps the buffer below from growing to whatever an odd file asks for.
    if (ec || size > kMostTileBytes * 4) return nullptr;
    std::string bytes(size, '\0');
    {
        std::ifstream f(path, std::ios::binary);
        if (!f.read(bytes.data(), static_cast<std::streamsize>(size))) return nullptr;
    }
    auto reject = [&](const char* why) -> std::shared_ptr<const Bake> {
        Log::Warning("navigation mesh cache " + path.string() + " ignored (" + why +
                     "); baking again");
        return nullptr;
    };
    std::string_view in(bytes);
    std::uint64_t stored = 0;
    // Room for the magic and the trailing hash, 16 bytes in all, without which the read from the
    // end would start before the buffer.
    if (in.size() < sizeof kDiskMagic + sizeof stored) return reject("too short");
    std::memcpy(&stored, in.data() + in.size() - sizeof stored, sizeof stored);
    in.remove_suffix(sizeof stored);
    // The checksum comes first, so the fields are only read from bytes that are as they were
    // written. It does not cover a file written under another layout, which the magic and format
    // checks catch.
    if (HashBytes(in) != stored) return reject("damaged");
    if (in.substr(0, sizeof kDiskMagic) != std::string_view(kDiskMagic, sizeof kDiskMagic))
        return reject("not a mesh cache");
    in.remove_prefix(sizeof kDiskMagic);
    std::uint32_t format = 0, tiles = 0;
    std::uint64_t content = 0;
    auto bake = std::make_shared<Bake>();
    if (!Take(in, format) || format != kDiskFormat) return reject("another format");
    // The content hash is also stored inside, so a file renamed or copied to another hash's name
    // is not taken for that content.
    if (!Take(in, content) || content != hash) return reject("another scene's mesh");
    if (!Take(in, bake->settings) || !Take(in, bake->params) || !Take(in, bake->buildMs) ||
        !Take(in, tiles) || tiles > kMostTiles)
        return reject("damaged");
    for (std::uint32_t i = 0; i < tiles; ++i) {
        std::uint64_t n = 0;
        // Two limits on the length: it may not pass the remaining bytes, and it must hold at least
        // a header, because the next lines copy one out of it.
        if (!Take(in, n) || n > in.size() || n < sizeof(dtMeshHeader)) return reject("damaged");
        dtMeshHeader header;
        std::memcpy(&header, in.data(), sizeof header);
        // Detour's tile layout goes with its magic and version numbers, so tiles baked with
        // another Detour version are baked again.
        if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION)
            return reject("another mesh version");
        bake->tiles.emplace_back(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
        in.remove_prefix(n);
    }
    // Bytes left over mean the tile count and the contents do not agree.
    if (!in.empty()) return reject("damaged");
    // Compares the settings in full, byte by byte, so that a hash shared by two different settings
    // does not yield the wrong bake.
    if (std::memcmp(&bake->settings, &settings, sizeof settings) != 0)
        return reject("other settings");
    // Detour must take every tile, or the file is not used.
    dtNavMesh* trial = dtAllocNavMesh();
    bool usable = trial && !dtStatusFailed(trial->init(&bake->params));
    for (size_t i = 0; usable && i < bake->tiles.size(); ++i) {
        const auto& tile = bake->tiles[i];
        // The trial mesh needs its own copy, as DT_TILE_FREE_DATA makes it free the buffer with
        // dtFree. That ownership passes only when addTile succeeds, so the failing branch frees
        // the copy itself.
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        if (!data) {
            usable = false;
            break;
        }
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(trial->addTile(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0,
                                          nullptr))) {
            dtFree(data);
            usable = false;
        }
    }
    dtFreeNavMesh(trial);
    if (!usable) return reject("tiles Detour does not take");
    return bake;
}

/// Fraction of a voxel the grid origin is raised by (see Bakeout).
constexpr float kLift = 0.1f;

// ---- input geometry --------------------------------------------------------------

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Geometry {
    // Three floats per vertex. Faces do not share vertices, so each one adds four.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;  // Recast area per triangle: our area + 1, or 0
    std::vector<float> triBounds;      // minx, minz, maxx, maxz per triangle
    // Start inside out, so the first triangle sets both bounds. They grow in AddTri and cover
    // steep and unwalkable faces too.
    float bmin[3] = {1e30f, 1e30f, 1e30f};
    float bmax[3] = {-1e30f, -1e30f, -1e30f};
    // Set once a triangle has a walkable area; Bakeout stops early when it stays false.
    bool anyFloor = false;

    int AddVert(const Vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3 - 1);
    }
    void AddTri(int a, int b, int c, unsigned char area) {
        // The three arrays stay in step: triangle t has its indices at t * 3, its area at t and
        // its bounds at t * 4. BuildTile relies on this when it picks triangles.
        tris.insert(tris.end(), {a, b, c});
        areas.push_back(area);
        float mnx = 1e30f, mnz = 1e30f, mxx = -1e30f, mxz = -1e30f;
        for (int i : {a, b, c}) {
            const float* v = &verts[i * 3];
            mnx = std::min(mnx, v[0]), mxx = std::max(mxx, v[0]);
            mnz = std::min(mnz, v[2]), mxz = std::max(mxz, v[2]);
            for (int k = 0; k < 3; ++k) {
                bmin[k] = std::min(bmin[k], v[k]);
                bmax[k] = std::max(bmax[k], v[k]);
            }
        }
        triBounds.insert(triBounds.end(), {mnx, mnz, mxx, mxz});
        if (area) anyFloor = true;
    }
    /// A face of four corners (in order around it) with its outward normal.
    void AddFace(const Vec3 (&c)[4], const Vec3& normal, int area, float minUp) {
        // The slope is judged here from the normal, so the winding of the corners does not matter.
        // With a 45 degree limit minUp is about 0.707: a flat top with normal.y 1 is floor, a wall
        // with 0 is not.
        bool floor = area != kNavNotWalkable && normal.y >= minUp;
        // Areas are stored one higher, because Recast's 0 means unwalkable: area 0 becomes 1 and
        // area 15 becomes 16. Faces that are not floor stay in the geometry with 0, so they still
        // block the space they fill.
        auto a = static_cast<unsigned char>(floor ? area + 1 : RC_NULL_AREA);
        int i0 = AddVert(c[0]), i1 = AddVert(c[1]), i2 = AddVert(c[2]), i3 = AddVert(c[3]);
        AddTri(i0, i1, i2, a);
        AddTri(i0, i2, i3, a);
    }
};

void AddShape(Geometry& g, const NavShape& s, float minUp) {
    Vec3 h = s.size * 0.5f;
    auto corner = [&](float x, float y, float z) { return s.center + s.rotation * Vec3{x, y, z}; };
    if (s.kind == NavShape::Kind::Quad) {
        // The quad lies in its local XZ plane, and size.y plays no part.
        Vec3 c[4] = {corner(-h.x, 0, -h.z), corner(h.x, 0, -h.z), corner(h.x, 0, h.z),
                     corner(-h.x, 0, h.z)};
        Vec3 n = s.rotation * Vec3::up();
        g.AddFace(c, {n.x, std::fabs(n.y), n.z}, s.area, minUp);  // a quad is two-sided
        return;
    }
    // Box: six faces, each as four corners with the outward normal.
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    const float half[3] = {h.x, h.y, h.z};
    for (int ax = 0; ax < 3; ++ax) {
        for (float sign : {-1.0f, 1.0f}) {
            // The other two axes span the face. For ax = 1 (up) they are 2 and 0, so the corners
            // run over z and x at a fixed height of plus or minus half the y size.
            int u = (ax + 1) % 3, v = (ax + 2) % 3;
            Vec3 c[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vec3 local = axes[ax] * (sign * half[ax]) + axes[u] * (su[k] * half[u]) +
                             axes[v] * (sv[k] * half[v]);
                c[k] = s.center + s.rotation * local;
            }
            g.AddFace(c, s.rotation * (axes[ax] * sign), s.area, minUp);
        }
    }
}

// ---- one tile ------------------------------------------------------------------------

struct TileScratch {
    // Recast objects owned by this struct. The destructor frees what has been allocated so far, so
    // BuildTile can return at any stage; Recast's free functions accept null.
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileScratch() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

/// Builds one tile; an empty `out` means the tile holds no floor. False on a
/// Recast failure.
bool BuildTile(rcContext& ctx, const Geometry& g, const rcConfig& base, const NavBuildSettings& s,
               int tx, int ty, const float* origin, std::vector<unsigned char>& out) {
    out.clear();
    rcConfig cfg = base;
    // The tile's box is widened by the border on each side, so that erosion and regions near an
    // edge see the neighbour's geometry. With 64 cells of 0.3 and a border of 5, tile 1 from
    // origin 0 covers 19.2 to 38.4 and voxelises 17.7 to 39.9. The vertical bounds stay those of
    // the whole grid, which keeps voxel heights equal across tiles.
    const float tileWorld = cfg.tileSize * cfg.cs;
    cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = origin[2] + ty * tileWorld - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
    cfg.bmax[2] = origin[2] + (ty + 1) * tileWorld + cfg.borderSize * cfg.cs;

    // Only the triangles that reach into the tile.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    bool floorHere = false;
    for (size_t t = 0; t < g.areas.size(); ++t) {
        const float* b = &g.triBounds[t * 4];
        // Bounds are minx, minz, maxx, maxz. A triangle that only touches the widened box is kept.
        if (b[2] < cfg.bmin[0] || b[0] > cfg.bmax[0] || b[3] < cfg.bmin[2] || b[1] > cfg.bmax[2])
            continue;
        tris.insert(tris.end(), g.tris.begin() + t * 3, g.tris.begin() + t * 3 + 3);
        areas.push_back(g.areas[t]);
        floorHere = floorHere || g.areas[t] != RC_NULL_AREA;
    }
    // No walkable triangle here, so the tile stays empty and counts as success. Unwalkable
    // triangles alone cannot make floor.
    if (!floorHere) return true;

    TileScratch k;
    k.hf = rcAllocHeightfield();
    if (!k.hf || !rcCreateHeightfield(&ctx, *k.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch))
        return false;
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), static_cast<int>(g.verts.size() / 3),
                              tris.data(), areas.data(), static_cast<int>(areas.size()), *k.hf,
                              cfg.walkableClimb))
        return false;
    // The order matters. The first filter can make spans walkable, such as a low kerb within
    // climbing height of the floor; the next two only take spans away, at ledges and where the
    // headroom is too low, and must see the result of the first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *k.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *k.hf);

    k.chf = rcAllocCompactHeightfield();
    if (!k.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.hf, *k.chf))
        return false;
    rcFreeHeightField(k.hf);
    // Freed early to save memory, since the compact field replaces it. It must be reset to null,
    // or the destructor would free it again.
    k.hf = nullptr;
    // Erosion by the agent radius has to come before the distance field and the regions, which are
    // built from the area that is left. It lets a path treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *k.chf)) return false;
    if (!rcBuildDistanceField(&ctx, *k.chf)) return false;
    if (!rcBuildRegions(&ctx, *k.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;

    k.cset = rcAllocContourSet();
    if (!k.cset ||
        !rcBuildContours(&ctx, *k.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *k.cset))
        return false;
    // Erosion or the region size limit may have removed the floor, which is an empty tile and not
    // an error.
    if (k.cset->nconts == 0) return true;
    k.pmesh = rcAllocPolyMesh();
    if (!k.pmesh || !rcBuildPolyMesh(&ctx, *k.cset, cfg.maxVertsPerPoly, *k.pmesh)) return false;
    k.dmesh = rcAllocPolyMeshDetail();
    if (!k.dmesh || !rcBuildPolyMeshDetail(&ctx, *k.pmesh, *k.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *k.dmesh))
        return false;
    if (k.pmesh->npolys == 0) return true;

    for (int i = 0; i < k.pmesh->npolys; ++i) {
        // Undoes the shift made in AddFace, back to areas from 0. Each polygon then gets a single
        // flag bit for its area, so area 3 has flag 8 and an area mask can be used directly as the
        // filter's include flags.
        int area = std::clamp(static_cast<int>(k.pmesh->areas[i]) - 1, 0, kNavAreaCount - 1);
        k.pmesh->areas[i] = static_cast<unsigned char>(area);
        k.pmesh->flags[i] = static_cast<unsigned short>(1u << area);
    }
    // The grid origin lies kLift above a whole voxel (see Bakeout), so a floor
    // at a whole voxel height rasterises to exactly kLift above itself; take
    // the lift off again so agents stand on the authored height.
    const float lift = cfg.ch * kLift;
    for (int i = 0; i < k.dmesh->nverts; ++i) k.dmesh->verts[i * 3 + 1] -= lift;

    dtNavMeshCreateParams p{};
    p.verts = k.pmesh->verts;
    p.vertCount = k.pmesh->nverts;
    p.polys = k.pmesh->polys;
    p.polyAreas = k.pmesh->areas;
    p.polyFlags = k.pmesh->flags;
    p.polyCount = k.pmesh->npolys;
    p.nvp = k.pmesh->nvp;
    p.detailMeshes = k.dmesh->meshes;
    p.detailVerts = k.dmesh->verts;
    p.detailVertsCount = k.dmesh->nverts;
    p.detailTris = k.dmesh->tris;
    p.detailTriCount = k.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    rcVcopy(p.bmin, k.pmesh->bmin);
    rcVcopy(p.bmax, k.pmesh->bmax);
    // Polygon vertices are whole voxels counted from bmin, so lowering the bounds lowers them by
    // the same amount as the detail vertices above.
    p.bmin[1] -= lift;
    p.bmax[1] -= lift;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return false;
    // Copies the tile into a plain vector because Detour allocated the data, and dtFree must
    // release it.
    out.assign(data, data + size);
    dtFree(data);
    return true;
}

// Replaces unusable values so that the bake can divide by the cell sizes and convert to whole
// voxels. Sizes and height must be above zero, else the default is taken; radius and climb may be
// zero. Build calls this before hashing, so inputs that are cleaned to the same settings share one
// bake.
NavBuildSettings Sanitised(const NavBuildSettings& in) {
    NavBuildSettings s = in;
    auto pos = [](float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; };
    NavBuildSettings d;
    s.cellSize = pos(s.cellSize, d.cellSize);
    s.cellHeight = pos(s.cellHeight, d.cellHeight);
    s.agentRadius = std::isfinite(s.agentRadius) && s.agentRadius >= 0 ? s.agentRadius : 0;
    s.agentHeight = pos(s.agentHeight, d.agentHeight);
    s.agentMaxClimb = std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0 ? s.agentMaxClimb : 0;
    // The limit of 89 degrees keeps walls out: its cosine is about 0.017, still above a wall's
    // normal.y of 0 after the small tolerance is taken off in Bakeout.
    s.agentMaxSlope =
        std::isfinite(s.agentMaxSlope) ? std::clamp(s.agentMaxSlope, 0.0f, 89.0f) : d.agentMaxSlope;
    s.tileSize = std::clamp(s.tileSize, 16, 256);
    s.minRegionArea = std::isfinite(s.minRegionArea) ? std::max(0.0f, s.minRegionArea) : 0;
    s.mergeRegionArea = std::isfinite(s.mergeRegionArea) ? std::max(0.0f, s.mergeRegionArea) : 0;
    return s;
}

std::shared_ptr<const Bake> Bakeout(std::span<const NavShape> shapes, const NavBuildSettings& s,
                                    std::string& error) {
    auto started = std::chrono::steady_clock::now();
    // The least upward part of a normal that counts as floor. The small margin admits a slope that
    // lies exactly at the limit and misses it by rounding.
    const float minUp = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f) - 1e-4f;
    Geometry g;
    for (size_t i = 0; i < shapes.size(); ++i) {
        NavShape sh = shapes[i];
        if (!Finite(sh.center) || !Finite(sh.size) || !std::isfinite(sh.rotation.w) ||
            !std::isfinite(sh.rotation.x) || !std::isfinite(sh.rotation.y) ||
            !std::isfinite(sh.rotation.z)) {
            Log::Warning("navigation shape " + std::to_string(i) + " skipped: not finite");
            continue;
        }
        // A negative size describes the same shape mirrored, so only its magnitude is used. A quad
        // may have a height of zero, a box may not.
        sh.size = {std::fabs(sh.size.x), std::fabs(sh.size.y), std::fabs(sh.size.z)};
        bool flat = sh.kind == NavShape::Kind::Quad;
        if (sh.size.x <= 0 || sh.size.z <= 0 || (!flat && sh.size.y <= 0)) {
            Log::Warning("navigation shape " + std::to_string(i) + " skipped: it has no size");
            continue;
        }
        if (sh.area != kNavNotWalkable && (sh.area < 0 || sh.area >= kNavAreaCount)) {
            Log::Warning("navigation shape " + std::to_string(i) + ": area " +
                         std::to_string(sh.area) + " is not 0 to 15, read as 0");
            sh.area = 0;
        }
        AddShape(g, sh, minUp);
    }
    if (!g.anyFloor) {
        error = "no walkable floor among the navigation shapes";
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Lengths become whole voxels, rounded to the careful side: height and radius up, climb down.
    // With cells of 0.3, a height of 2.0 gives 7, a climb of 0.4 gives 1 and a radius of 0.5 gives
    // 2. Headroom and radius are thus not understated and a step is not overstated.
    cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // An area in square world units becomes a count of cells: 2.0 with cells of 0.3 is 2.0 / 0.09,
    // so 22.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border must be wider than the erosion, so its effect at the outer edge does not reach
    // the tile proper. A radius of 2 cells gives a border of 5, and a tile of 64 is voxelised as
    // 74 by 74.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch * 0.25f;
    // Recast keeps the clearance above a span in 8 bits, so a height of more than 255 voxels could
    // not be met anywhere.
    if (cfg.walkableHeight > 255 || cfg.walkableClimb > 255) {
        error = "agent height or climb is too large for the cell height";
        return nullptr;
    }

    // Vertical grid origin: a whole number of voxels (counted from height 0)
    // below the lowest point, raised by a fraction of a voxel. Recast rounds
    // a floor's height up to the next voxel; with the raise, a floor at a
    // whole voxel height never rounds up by a whole voxel through float noise.
    float origin[3] = {g.bmin[0], std::floor(g.bmin[1] / cfg.ch) * cfg.ch - cfg.ch + cfg.ch * kLift,
                       g.bmin[2]};
    cfg.bmin[1] = origin[1];
    cfg.bmax[1] = g.bmax[1] + cfg.ch;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // Rounded up so that the last tile covers the rest: a width of 50 with tiles of 19.2 makes 3.
    // Geometry with hardly any extent still gets one tile.
    int tw = std::max(1, static_cast<int>(std::ceil((g.bmax[0] - g.bmin[0]) / tileWorld)));
    int th = std::max(1, static_cast<int>(std::ceil((g.bmax[2] - g.bmin[2]) / tileWorld)));
    if (static_cast<long>(tw) * th > 4096) {
        error = "navigation geometry spans " + std::to_string(tw) + " x " + std::to_string(th) +
                " tiles; raise the tile size or the cell size";
        return nullptr;
    }

    auto bake = std::make_shared<Bake>();
    bake->settings = s;
    int tileBits = 0;
    while ((1 << tileBits) < tw * th) ++tileBits;
    rcVcopy(bake->params.orig, origin);
    bake->params.tileWidth = tileWorld;
    bake->params.tileHeight = tileWorld;
    bake->params.maxTiles = 1 << tileBits;
    // Detour's 32-bit polygon references need at least 10 bits for the salt, which leaves 22 to
    // divide between tile and polygon numbers. A grid of 3 by 2 takes 3 bits, so 8 tiles of up to
    // 524288 polygons; the full 4096 tiles leave 1024 polygons each.
    bake->params.maxPolys = 1 << (22 - tileBits);

    rcContext ctx(false);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            std::vector<unsigned char> data;
            if (!BuildTile(ctx, g, cfg, s, tx, ty, origin, data)) {
                error = "the navigation build failed at tile " + std::to_string(tx) + "," +
                        std::to_string(ty);
                // One failing tile drops the whole bake, so no mesh with a hole in it is cached.
                return nullptr;
            }
            if (!data.empty()) bake->tiles.push_back(std::move(data));
        }
    // There were floor triangles, but none survived the filters, the erosion and the region size
    // limit.
    if (bake->tiles.empty()) {
        error = "the walkable floor is too small or too cramped for the agent radius and height";
        return nullptr;
    }
    bake->buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return bake;
}

}  // namespace

// ---- Impl ------------------------------------------------------------------------

NavMesh::Impl::Impl() {
    std::fill(std::begin(areaCost), std::end(areaCost), 1.0f);
}

NavMesh::Impl::~Impl() {
    // The query holds a pointer to the mesh, so it is freed first. Either may be null when Build
    // could not allocate it, which Detour's free functions accept.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(nav);
}

// A filter passes polygons whose area bit is in the mask; only the low 16 bits count. It is made
// for each query, so a change by SetAreaCost shows in the next one.
void NavMesh::Impl::MakeFilter(std::uint32_t areaMask, dtQueryFilter& filter) const {
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < kNavAreaCount; ++i) filter.setAreaCost(i, areaCost[i]);
}

dtPolyRef NavMesh::Impl::Nearest(const float* p, const float* ext, const dtQueryFilter& filter,
                                 float* out) const {
    dtPolyRef ref = 0;
    // Detour also reports success when the box holds no polygon, and leaves the reference at 0.
    // Callers therefore test only for 0, and `out` is meaningful only when it is not.
    if (dtStatusFailed(query->findNearestPoly(p, ext, &filter, &ref, out))) return 0;
    return ref;
}

bool NavMesh::Impl::PathFrom(dtPolyRef startRef, const float* startPos, const Vec3& to,
                             std::uint32_t areaMask, NavPath& path) const {
    path.Clear();
    // A start reference of 0 means the start was not on the mesh. It is tested before startPos is
    // read, as CalculatePath passes it on unset in that case.
    if (!startRef || !Finite(to)) return false;
    dtQueryFilter filter;
    MakeFilter(areaMask, filter);
    float endPos[3];
    dtPolyRef endRef = Nearest(nav::Ptr(to), nav::kTargetExtents, filter, endPos);
    if (!endRef) return false;

    std::vector<dtPolyRef> polys(nav::kMaxPathPolys);
    int n = 0;
    dtStatus st = query->findPath(startRef, endRef, startPos, endPos, &filter, polys.data(), &n,
                                  nav::kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return false;
    // Both tests are needed: a route cut short by the size of the buffer may lack the partial
    // flag, but then does not end at the target's polygon.
    bool complete = !(st & DT_PARTIAL_RESULT) && polys[n - 1] == endRef;
    if (!complete) {
        // The nearest reachable point of the last polygon stands in for the target.
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(polys[n - 1], endPos, closest, nullptr)))
            dtVcopy(endPos, closest);
    }
    std::vector<float> corners(nav::kMaxPathCorners * 3);
    int nc = 0;
    if (dtStatusFailed(query->findStraightPath(startPos, endPos, polys.data(), n, corners.data(),
                                               nullptr, nullptr, &nc, nav::kMaxPathCorners)) ||
        nc == 0)
        return false;
    path.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    path.corners.reserve(nc);
    for (int i = 0; i < nc; ++i) path.corners.push_back(nav::ToVec(&corners[i * 3]));
    path.polys.assign(polys.begin(), polys.begin() + n);
    path.meshSerial = serial;
    return true;
}

// ---- NavMesh ------------------------------------------------------------------------

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(std::span<const NavShape> shapes,
                                        const NavBuildSettings& settingsIn, std::string* error) {
    std::string err;
    // Cleaned settings are used from here on for the hash, the disk check and the bake, so the
    // three agree.
    NavBuildSettings settings = Sanitised(settingsIn);
    const std::uint64_t hash = HashContent(shapes, settings);
    auto started = std::chrono::steady_clock::now();

    BakeCache& cache = Cache();
    std::shared_ptr<const Bake> bake;
    bool cached = false;
    if (auto it = cache.bakes.find(hash); it != cache.bakes.end()) {
        bake = it->second;
        cached = true;
    } else {
        // The stored settings are compared with these cleaned ones. A bake found on disk also goes
        // into the memory cache below.
        bake = LoadFromDisk(hash, settings);
        cached = bake != nullptr;
        if (!bake) {
            bake = Bakeout(shapes, settings, err);
            if (bake) SaveToDisk(hash, *bake);
        }
        if (bake) {
            // Reached only when the hash was not in the map, so the queue never holds a hash twice
            // and the eviction stays in step with the map.
            cache.bakes[hash] = bake;
            cache.order.push_back(hash);
            while (cache.order.size() > BakeCache::kKeep) {
                cache.bakes.erase(cache.order.front());
                cache.order.pop_front();
            }
        }
    }
    if (!bake) {
        if (error) *error = err;
        return nullptr;
    }

    // From here on an early return is enough to clean up, as the Impl destructor frees the mesh
    // with its tiles and the query.
    auto impl = std::make_unique<Impl>();
    impl->settings = bake->settings;
    impl->hash = hash;
    impl->serial = g_nextSerial++;
    impl->fromCache = cached;
    impl->nav = dtAllocNavMesh();
    impl->query = dtAllocNavMeshQuery();
    if (!impl->nav || !impl->query || dtStatusFailed(impl->nav->init(&bake->params))) {
        if (error) *error = "the navigation mesh could not be allocated";
        return nullptr;
    }
    for (const auto& tile : bake->tiles) {
        // Detour links tiles by writing into their data, so each mesh gets its own copy.
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        std::memcpy(data, tile.data(), tile.size());
        if (dtStatusFailed(impl->nav->addTile(data, static_cast<int>(tile.size()),
                                              DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            if (error) *error = "a navigation tile could not be added";
            return nullptr;
        }
        // Counts come from the shared tile, whose header is the same as in the copy just handed
        // over.
        auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data());
        impl->polys += header->polyCount;
        ++impl->tiles;
    }
    // Initialised after the tiles are in place; kQueryNodes limits how many nodes a search can
    // hold.
    if (dtStatusFailed(impl->query->init(impl->nav, nav::kQueryNodes))) {
        if (error) *error = "the navigation query could not be allocated";
        return nullptr;
    }
    // A fresh bake reports the time of the bake alone, without saving it to disk or setting up the
    // mesh. A cached one reports the time from lookup to finished mesh.
    impl->buildMs =
        cached
            ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                  .count()
            : bake->buildMs;
    return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// Empties the memory cache only. Files on disk stay and can serve the next Build, and existing
// meshes keep working.
void NavMesh::ClearCache() {
    Cache().bakes.clear();
    Cache().order.clear();
}

// An empty folder name turns the disk cache off for both reading and writing. Bakes already in
// memory are not written to a newly set folder.
void NavMesh::SetDiskCacheFolder(std::string folder) {
    DiskFolder() = std::move(folder);
}

const std::string& NavMesh::diskCacheFolder() {
    return DiskFolder();
}

// The outputs are reset first, so a failed search leaves a zero position and polygon 0 and no
// earlier result. The extents are half sizes of a box around p, and their sign is ignored.
bool NavMesh::FindNearest(const Vec3& p, const Vec3& halfExtents, std::uint32_t areaMask, Vec3& out,
                          std::uint64_t* poly) const {
    out = {};
    if (poly) *poly = 0;
    if (!Finite(p) || !Finite(halfExtents)) return false;
    dtQueryFilter filter;
    m->MakeFilter(areaMask, filter);
    float ext[3] = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    float pt[3];
    dtPolyRef ref = m->Nearest(nav::Ptr(p), ext, filter, pt);
    if (!ref) return false;
    out = nav::ToVec(pt);
    if (poly) *poly = ref;
    return true;
}

bool NavMesh::SamplePosition(const Vec3& p, float maxDistance, std::uint32_t areaMask,
                             NavHit& hit) const {
    hit = {};
    if (!std::isfinite(maxDistance) || maxDistance < 0) return false;
    Vec3 at;
    std::uint64_t ref = 0;
    if (!FindNearest(p, {maxDistance, maxDistance, maxDistance}, areaMask, at, &ref)) return false;
    float d = Vec3::Distance(p, at);
    // The search uses a box, whose corners lie farther out than the distance asked for: with 2.0 a
    // corner is about 3.46 away. This turns the box into a sphere.
    if (d > maxDistance) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Skips Detour's validation of the reference, which is fine here because it was just returned
    // by a query on the same mesh.
    m->nav->getTileAndPolyByRefUnsafe(static_cast<dtPolyRef>(ref), &tile, &poly);
    hit.position = at;
    hit.distance = d;
    hit.area = poly ? poly->getArea() : 0;
    return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::uint32_t areaMask,
                            NavPath& path) const {
    path.Clear();
    if (!Finite(from)) return false;
    dtQueryFilter filter;
    m->MakeFilter(areaMask, filter);
    float start[3];
    dtPolyRef startRef = m->Nearest(nav::Ptr(from), nav::kPlaceExtents, filter, start);
    return m->PathFrom(startRef, start, to, areaMask, path);
}

void NavMesh::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= kNavAreaCount) return;
    // Costs below 1 are raised to 1, because Detour's search estimates the remaining way by plain
    // distance. A cheaper area would make that estimate too high, and the search could miss the
    // cheapest route.
    m->areaCost[area] = std::isfinite(cost) ? std::max(1.0f, cost) : 1.0f;
}

float NavMesh::areaCost(int area) const {
    return (area >= 0 && area < kNavAreaCount) ? m->areaCost[area] : 1.0f;
}

// Collects the detail triangles, which follow the surface heights more closely than the flat
// polygons, with the area of the polygon they belong to.
std::vector<NavTriangle> NavMesh::Triangles() const {
    std::vector<NavTriangle> out;
    const dtNavMesh* nav = m->nav;
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav->getTile(t);
        // Slots without a tile are normal, since maxTiles is rounded up to a power of two and
        // empty tiles are never added.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            // Off-mesh links have no detail mesh, so detailMeshes must not be indexed for them.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
                Vec3 v[3];
                for (int k = 0; k < 3; ++k) {
                    // Low indices name the polygon's own vertices and higher ones the extra detail
                    // vertices. In a polygon of 4 vertices, index 2 is its third vertex and index
                    // 5 is detail vertex vertBase + 1. The fourth byte of each triangle holds edge
                    // flags and is not read.
                    const float* p =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
                    v[k] = nav::ToVec(p);
                }
                out.push_back({v[0], v[1], v[2], poly.getArea()});
            }
        }
    }
    return out;
}

const NavBuildSettings& NavMesh::settings() const {
    return m->settings;
}
int NavMesh::tileCount() const {
    return m->tiles;
}
int NavMesh::polyCount() const {
    return m->polys;
}
std::uint64_t NavMesh::serial() const {
    return m->serial;
}
// Equal for meshes built from the same shapes and cleaned settings, whereas the serial differs for
// each built mesh.
std::uint64_t NavMesh::contentHash() const {
    return m->hash;
}
bool NavMesh::fromCache() const {
    return m->fromCache;
}
double NavMesh::buildMilliseconds() const {
    return m->buildMs;
}

}  // namespace plat
