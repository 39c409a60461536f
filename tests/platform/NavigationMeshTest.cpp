/*
 * Bakes small sets of boxes into navigation meshes and checks what the meshes answer: sampled
 * heights, clearance from edges, path status, area costs, cache hits, rejected shapes and debug
 * triangles. No engine or agent takes part; a test bakes, then queries the mesh it got back. The
 * mesh caches, the disk cache folder and the log sink are shared by the whole process, so tests
 * that depend on them clear the cache first and put folder and sink back at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/NavigationFixture.h"
#include "platform/NavigationMesh.h"
#include "support/TempDir.h"

namespace plat::test {
namespace {

// A failed build is reported with its error text but still returns null, since gtest's ASSERT
// macros can't be used in a function that returns a value. Callers therefore assert on the result
// before using it.
std::shared_ptr<NavMesh> Bake(const std::vector<NavShape>& shapes, NavBuildSettings s = {}) {
    std::string error;
    auto mesh = NavMesh::Build(shapes, s, &error);
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

TEST(NavigationMesh, FloorsKeepTheirAuthoredHeight) {
    // Centres 10 apart and 6 wide leave gaps of 4, so each sample below can only meet its own
    // floor.
    auto mesh = Bake({Floor(0, 0, 6, 6, 0), Floor(10, 0, 6, 6, 0.3f), Floor(20, 0, 6, 6, 1.2f),
                      Floor(30, 0, 6, 6, -0.6f)});
    ASSERT_TRUE(mesh);
    struct Case {
        float x, floorY;
    };
    for (Case c : {Case{0, 0}, Case{12, 0.3f}, Case{19, 1.2f}, Case{31, -0.6f}}) {
        NavHit hit;
        // Sampling starts half a unit above the floor, so the height in the hit has to come from
        // the mesh and can't be an echo of the input.
        ASSERT_TRUE(mesh->SamplePosition({c.x, c.floorY + 0.5f, 1}, 1, kNavAllAreas, hit)) << c.x;
        EXPECT_NEAR(hit.position.y, c.floorY, 1e-4f) << c.x;
        EXPECT_NEAR(hit.position.x, c.x, 1e-4f);
    }
}

TEST(NavigationMesh, EdgesAndObstaclesKeepTheAgentRadiusClear) {
    NavBuildSettings s;
    s.agentRadius = 0.3f;
    auto mesh = Bake({Floor(0, 0, 10, 10), Block(0, 0, 2, 2)}, s);
    ASSERT_TRUE(mesh);
    Vec3 at;
    // Nearest floor to the outer edge lies a radius inside it.
    ASSERT_TRUE(mesh->FindNearest({4.95f, 0, 0}, {1, 1, 1}, kNavAllAreas, at));
    // The floor ends at x = 5, so the clear edge is 5 - 0.3 = 4.7.
    EXPECT_NEAR(at.x, 4.7f, 0.06f);
    // Inside the block there is no floor; its nearest floor is a radius
    // outside (give or take the cell the block's edge touches).
    NavHit hit;
    // The block reaches 1 from its centre and the radius adds 0.3, so a search of 0.5 finds
    // nothing.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, kNavAllAreas, hit));
    ASSERT_TRUE(mesh->SamplePosition({0.9f, 0, 0}, 1, kNavAllAreas, hit));
    EXPECT_GE(hit.position.x, 1.29f);
    EXPECT_LE(hit.position.x, 1.41f);
}

TEST(NavigationMesh, PathStatusTellsCompletePartialAndInvalid) {
    // A main floor and an island 4 units off it.
    auto mesh = Bake({Floor(0, 0, 10, 4), Floor(12, 0, 4, 4)});
    ASSERT_TRUE(mesh);
    NavPath path;
    ASSERT_TRUE(mesh->CalculatePath({-4, 0, 0}, {4, 0, 1}, kNavAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(Vec3::Distance(path.end(), {4, 0, 1}), 0, 1e-3f);

    // An unreachable goal still returns true; only the status tells a partial path from a complete
    // one.
    ASSERT_TRUE(mesh->CalculatePath({-4, 0, 0}, {12, 0, 0}, kNavAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Partial);
    EXPECT_LT(path.end().x, 5);  // the nearest reachable point, on the main floor

    // `path` still holds the previous result here, so the checks also show that a failed call
    // clears it.
    EXPECT_FALSE(mesh->CalculatePath({-4, 0, 0}, {0, 0, 30}, kNavAllAreas, path));
    EXPECT_EQ(path.status, NavPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(mesh->CalculatePath({-4, 0, 40}, {0, 0, 0}, kNavAllAreas, path));
}

TEST(NavigationMesh, AreaMaskAndCostsShapeThePath) {
    // Two halves joined by a strip of area 3; a long way round on area 0 to the north.
    auto mesh = Bake({Floor(-4, 0, 4, 2), Floor(4, 0, 4, 2), Floor(0, 0, 4, 2, 0, 3),
                      Floor(-5, 4, 2, 6), Floor(5, 4, 2, 6), Floor(0, 6, 12, 2)});
    ASSERT_TRUE(mesh);
    // Area n is bit n of the mask.
    const std::uint32_t noStrip = kNavAllAreas & ~(1u << 3);
    NavHit hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.5f, kNavAllAreas, hit));
    EXPECT_EQ(hit.area, 3);
    // Without the strip, the nearest allowed floor begins beyond x = 2 or -2, out of the 0.5
    // reach.
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 0.5f, noStrip, hit));

    NavPath direct, around;
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, kNavAllAreas, direct));
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, noStrip, around));
    EXPECT_EQ(direct.status, NavPathStatus::Complete);
    EXPECT_EQ(around.status, NavPathStatus::Complete);
    // The largest z among the corners tells the routes apart: the strip stays within z = 1, while
    // the northern floor starts at z = 5.
    auto northmost = [](const NavPath& p) {
        float z = -1e9f;
        for (const Vec3& c : p.corners) z = std::max(z, c.z);
        return z;
    };
    EXPECT_LT(northmost(direct), 1);
    EXPECT_GT(northmost(around), 5);

    // The strip's 4 units now weigh 200, against roughly 20 units walked the other way. The same
    // mesh is used, so a cost change needs no new bake.
    mesh->SetAreaCost(3, 50);  // now the strip costs more than the way round
    ASSERT_TRUE(mesh->CalculatePath({-5, 0, 0}, {5, 0, 0}, kNavAllAreas, direct));
    EXPECT_GT(northmost(direct), 5);
}

TEST(NavigationMesh, SameContentIsTakenFromTheCache) {
    // Keeps a mesh left by an earlier test from turning the first bake into a hit.
    NavMesh::ClearCache();
    std::vector<NavShape> shapes = {Floor(0, 0, 8, 8), Block(1, 1, 1, 1)};
    auto first = Bake(shapes);
    auto second = Bake(shapes);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->fromCache());
    EXPECT_TRUE(second->fromCache());
    EXPECT_NE(first->serial(), second->serial());
    EXPECT_EQ(first->contentHash(), second->contentHash());
    EXPECT_EQ(first->Triangles().size(), second->Triangles().size());

    // Settings count as content too: the same shapes with another radius must miss.
    NavBuildSettings wider;
    wider.agentRadius = 0.6f;
    auto third = Bake(shapes, wider);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->fromCache());
}

TEST(NavigationMesh, BakesOnDiskServeALaterRunAndBadFilesAreBakedAgain) {
    mh::test::TempDir dir;
    NavMesh::SetDiskCacheFolder(dir.path());
    auto quiet = Log::SetSink([](LogLevel, std::string_view) {});
    const std::vector<NavShape> shapes = {Floor(0, 0, 8, 8), Block(1, 1, 1, 1)};
    // Flattens the corners to plain floats so two meshes can be compared exactly. The block stands
    // on the straight line between the two points, so the path has to bend round it.
    auto walk = [](const std::shared_ptr<NavMesh>& mesh) {
        NavPath path;
        mesh->CalculatePath({-3, 0, -3}, {3, 0, 3}, kNavAllAreas, path);
        std::vector<float> xs;
        for (const Vec3& c : path.corners) xs.insert(xs.end(), {c.x, c.y, c.z});
        return xs;
    };
    // Clears memory only; files in the folder stay, which the reload below relies on.
    NavMesh::ClearCache();
    auto baked = Bake(shapes);
    ASSERT_TRUE(baked);
    EXPECT_FALSE(baked->fromCache());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const std::filesystem::path file = files[0];

    // A later run (an empty memory cache) takes the same mesh from the file.
    NavMesh::ClearCache();
    auto loaded = Bake(shapes);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->fromCache());
    EXPECT_EQ(loaded->polyCount(), baked->polyCount());
    EXPECT_EQ(walk(loaded), walk(baked));

    // Each damaged or foreign file is ignored, baked again and replaced.
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a flipped byte",
         [&] {
             // Changes a single bit and keeps the size, so a length check alone can't notice.
             std::string s = good;
             s[s.size() / 2] ^= 0x40;
             return s;
         }()},
        {"a mesh no tile fits in, its hash made to match",
         [&] {
             // The stored Detour parameters' tile count (after the magic,
             // format, content hash, settings and five other fields) set to 0.
             std::string s = good;
             // This offset mirrors the file's header by hand and must move with it when a field is
             // added or resized.
             const size_t at = 8 + 4 + 8 + sizeof(NavBuildSettings) + 5 * 4;
             const int none = 0;
             std::memcpy(s.data() + at, &none, sizeof none);
             // The last 8 bytes hold a hash of all bytes before them. With it recomputed, the file
             // passes the hash check and has to be rejected for its values. Seed and multiplier
             // must match those the cache uses.
             std::uint64_t h = 1469598103934665603ULL;
             for (size_t i = 0; i + 8 < s.size(); ++i)
                 h = (h ^ static_cast<unsigned char>(s[i])) * 1099511628211ULL;
             std::memcpy(s.data() + s.size() - 8, &h, sizeof h);
             return s;
         }()},
        {"another scene's mesh under this name",
         [&] {
             NavMesh::ClearCache();
             const auto other = Bake({Floor(0, 0, 4, 4)});
             char name[48];
             // Must follow the cache's own file naming. The file read is intact in itself; only
             // its content hash disagrees with the scene it is put under.
             std::snprintf(name, sizeof name, "navmesh-%016llx.bin",
                           static_cast<unsigned long long>(other->contentHash()));
             std::ifstream in(std::filesystem::path(dir.path()) / name, std::ios::binary);
             return std::string(std::istreambuf_iterator<char>(in), {});
         }()},
    };
    for (const auto& [what, bytes] : bad) {
        SCOPED_TRACE(what);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        // Without this the mesh would come from memory and the damaged file would never be read.
        NavMesh::ClearCache();
        auto again = Bake(shapes);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->fromCache());
        EXPECT_EQ(walk(again), walk(baked));
        EXPECT_EQ(std::filesystem::file_size(file), good.size());  // replaced by a good one
    }
    NavMesh::SetDiskCacheFolder("");
    NavMesh::ClearCache();
    Log::SetSink(quiet);
}

TEST(NavigationMesh, BadShapesAreSkippedAndNoFloorIsAnError) {
    std::vector<std::string> warnings;
    auto old = Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
    // One shape with a NaN centre, one of zero width and one whose area, 40, has no bit in a
    // 32-bit mask.
    NavShape nan = Floor(0, 0, 4, 4);
    nan.center.x = std::numeric_limits<float>::quiet_NaN();
    NavShape flat = Floor(0, 0, 0, 4);
    NavShape badArea = Floor(0, 0, 6, 6, 0, 40);
    std::string error;
    auto mesh = NavMesh::Build(std::vector<NavShape>{nan, flat, badArea}, {}, &error);
    ASSERT_TRUE(mesh) << error;
    NavHit hit;
    ASSERT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.5f, kNavAllAreas, hit));
    // The first two shapes give no floor, so this hit is on the third: a bad area is replaced by 0
    // and the shape kept.
    EXPECT_EQ(hit.area, 0);
    EXPECT_EQ(warnings.size(), 3u);

    EXPECT_FALSE(NavMesh::Build(std::vector<NavShape>{Block(0, 0, 4, 4)}, {}, &error));
    EXPECT_NE(error.find("no walkable floor"), std::string::npos);
    // A radius of 0.3 taken off both sides of a 0.4 wide floor leaves nothing to stand on.
    EXPECT_FALSE(NavMesh::Build(std::vector<NavShape>{Floor(0, 0, 0.4f, 0.4f)}, {}, &error));
    EXPECT_FALSE(error.empty());
    // The sink refers to the local `warnings`, so it must be replaced before the test returns.
    Log::SetSink(old);
}

TEST(NavigationMesh, TrianglesCoverTheFloorForDebugDrawing) {
    auto mesh = Bake({Floor(0, 0, 10, 10)});
    ASSERT_TRUE(mesh);
    double area = 0;
    for (const NavTriangle& t : mesh->Triangles()) {
        // Half the length of the cross product is the triangle's area. The sum should come to
        // about 88.36, so holes or overlapping triangles would show.
        Vec3 c = Vec3::Cross(t.b - t.a, t.c - t.a);
        area += c.Length() * 0.5;
    }
    // The floor less the 0.3 band along its edges.
    EXPECT_NEAR(area, 9.4 * 9.4, 0.5);
}

}  // namespace
}  // namespace plat::test
