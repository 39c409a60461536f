/*
 * Collects the wall segments of a navigation mesh once and then answers which few of them lie
 * nearest to a point. Build lists the segments, hashes the grid cells under each one's bounding
 * box into buckets and lays the buckets out in flat arrays. Nearest reads just the buckets of the
 * cells around the point, skips walls it has already met in this call, and copies the closest into
 * the result. The stamps for that skipping change even though Nearest is const, so calls on one
 * grid must not overlap.
 */
#include "platform/NavigationWalls.h"

#include <DetourCommon.h>
#include <algorithm>
#include <cmath>

namespace plat {

int NavWallGrid::CellOf(float v) const {
    // Clamped, so a far or corrupt position still has a cell.
    const float c = std::floor(v / kCell);
    // NaN fails the first comparison and lands in the lowest cell, so the cast sees only values an
    // int can hold.
    return c > -1e9f ? (c < 1e9f ? static_cast<int>(c) : 1000000000) : -1000000000;
}

std::uint32_t NavWallGrid::Bucket(int cx, int cz) const {
    // Unsigned arithmetic lets negative cells wrap. Different cells can share a bucket, so readers
    // must compare the cell as well.
    const auto h =
        static_cast<std::uint32_t>(cx) * 73856093u ^ static_cast<std::uint32_t>(cz) * 19349663u;
    return h & m_mask;
}

void NavWallGrid::Build(const dtNavMesh& nav, const dtNavMeshQuery& query,
                        const dtQueryFilter& filter) {
    m_segments.clear();
    constexpr int kMostPerPoly = 64;
    float verts[kMostPerPoly * 6];
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly* poly = &tile->polys[i];
            if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            // The filter's own test, which the library keeps out of line.
            if (!(poly->flags & filter.getIncludeFlags()) ||
                (poly->flags & filter.getExcludeFlags()))
                continue;
            const dtPolyRef ref = base | static_cast<dtPolyRef>(i);
            // Starts at zero, so a query that fails before setting it adds no segments.
            int n = 0;
            // Without the neighbours' list only the walls are returned.
            query.getPolyWallSegments(ref, &filter, verts, nullptr, &n, kMostPerPoly);
            m_segments.insert(m_segments.end(), verts, verts + n * 6);
        }
    }

    // The cells each wall's bounding box touches, bucketed by a counting sort.
    std::vector<int> cellX, cellZ, wall;
    const int walls = segmentCount();
    for (int w = 0; w < walls; ++w) {
        const float* s = &m_segments[static_cast<size_t>(w) * 6];
        // A wall from x = 1 to x = 5 at z = 1 touches x cells 0 to 2 in z cell 0 and gets three
        // entries.
        const int x0 = CellOf(std::min(s[0], s[3])), x1 = CellOf(std::max(s[0], s[3]));
        const int z0 = CellOf(std::min(s[2], s[5])), z1 = CellOf(std::max(s[2], s[5]));
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                cellX.push_back(cx);
                cellZ.push_back(cz);
                wall.push_back(w);
            }
    }
    // A power of two, so the mask can replace a modulo, and at least twice the entries: 100
    // entries give 256 buckets.
    std::uint32_t buckets = 64;
    while (buckets < 2 * wall.size()) buckets *= 2;
    m_mask = buckets - 1;
    m_start.assign(buckets + 1, 0);
    // Counts go one slot up so the running sum turns them into starts: counts 2, 0, 3 become 0, 2,
    // 2, 5, and bucket b owns the items from m_start[b] up to m_start[b + 1].
    for (size_t k = 0; k < wall.size(); ++k) ++m_start[Bucket(cellX[k], cellZ[k]) + 1];
    for (std::uint32_t b = 0; b < buckets; ++b) m_start[b + 1] += m_start[b];
    std::vector<int> fill(m_start.begin(), m_start.end() - 1);
    m_items.assign(wall.size(), 0);
    m_cellX.assign(wall.size(), 0);
    m_cellZ.assign(wall.size(), 0);
    for (size_t k = 0; k < wall.size(); ++k) {
        const int at = fill[Bucket(cellX[k], cellZ[k])]++;
        m_items[at] = wall[k];
        m_cellX[at] = cellX[k];
        m_cellZ[at] = cellZ[k];
    }
    m_seen.assign(static_cast<size_t>(walls), 0);
    m_query = 0;
}

void NavWallGrid::Nearest(const float* p, float range, float climb, NavWalls& out) const {
    constexpr int kMost = NavWalls::kMost;
    dtVcopy(out.center, p);
    // Set even when no wall is found, so an empty result still counts as gathered.
    out.valid = true;
    out.count = 0;
    if (m_items.empty() || !(range > 0)) return;
    // Walls further off do not steer anyone; the cap bounds the cells read.
    range = std::min(range, 32 * kCell);
    if (++m_query == 0) {
        // The stamps wrapped around: start them again.
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_query = 1;
    }
    NavNearest<kMost> near;
    const int x0 = CellOf(p[0] - range), x1 = CellOf(p[0] + range);
    const int z0 = CellOf(p[2] - range), z1 = CellOf(p[2] + range);
    for (int cz = z0; cz <= z1; ++cz)
        for (int cx = x0; cx <= x1; ++cx) {
            const std::uint32_t b = Bucket(cx, cz);
            for (int k = m_start[b]; k < m_start[b + 1]; ++k) {
                if (m_cellX[k] != cx || m_cellZ[k] != cz) continue;
                const int w = m_items[k];
                if (m_seen[w] == m_query) continue;
                // Stamped before the height and distance tests, so a rejected wall is not tested
                // again from its next cell.
                m_seen[w] = m_query;
                const float* s = &m_segments[static_cast<size_t>(w) * 6];
                if (p[1] < std::min(s[1], s[4]) - climb || p[1] > std::max(s[1], s[4]) + climb)
                    continue;
                float t;
                const float d2 = dtDistancePtSegSqr2D(p, s, s + 3, t);
                if (d2 > range * range) continue;
                near.Offer(d2, w);
            }
        }
    for (int i = 0; i < near.count; ++i)
        std::copy_n(&m_segments[static_cast<size_t>(near.index[i]) * 6], 6, &out.segments[i * 6]);
    out.count = near.count;
}

}  // namespace plat
