#pragma once
// Inside the navigation layer: the walls of a mesh as one set of walkable
// areas sees them, gathered once into a grid of square cells, so an agent's
// nearby walls are read from a few cells instead of walking the polygons
// around it at every move.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {

/// The K nearest of what is offered, ordered by distance and then by index,
/// so the result does not depend on the order things are offered in.
template <int K>
struct NavNearest {
    float dist[K];
    int index[K];
    int count = 0;

    void Offer(float d2, int i) {
        int at = count;
        while (at > 0 && (dist[at - 1] > d2 || (dist[at - 1] == d2 && index[at - 1] > i))) --at;
        if (at >= K) return;
        for (int m = std::min(count, K - 1); m > at; --m) {
            dist[m] = dist[m - 1];
            index[m] = index[m - 1];
        }
        dist[at] = d2;
        index[at] = i;
        count = std::min(count + 1, K);
    }
    /// What is further than this cannot be among the K: the K-th distance
    /// once K are found, `otherwise` before.
    float Bound(float otherwise) const { return count == K ? dist[K - 1] : otherwise; }
};

/// The walls near one agent, nearest first, and where they were gathered.
struct NavWalls {
    static constexpr int kMost = 8;
    float segments[kMost * 6];  ///< each: start (x, y, z), end (x, y, z)
    int count = 0;
    float center[3] = {0, 0, 0};
    bool valid = false;

    void reset() {
        count = 0;
        valid = false;
    }
    const float* segment(int i) const { return &segments[i * 6]; }
};

class NavWallGrid {
  public:
    /// Gathers the wall segments of every polygon of `nav` that `filter`
    /// passes: its edges without a neighbour the filter passes.
    void Build(const dtNavMesh& nav, const dtNavMeshQuery& query, const dtQueryFilter& filter);

    /// Writes into `out` the kMost walls nearest to `p` (x and z) within
    /// `range`, leaving out those entirely more than `climb` above or below
    /// it (another floor); ties keep the order the walls were gathered in.
    void Nearest(const float* p, float range, float climb, NavWalls& out) const;

    int segmentCount() const { return static_cast<int>(m_segments.size() / 6); }

  private:
    static constexpr float kCell = 2.0f;
    int CellOf(float v) const;
    std::uint32_t Bucket(int cx, int cz) const;

    std::vector<float> m_segments;  ///< 6 floats each
    /// Per bucket, the walls of the cells hashed to it; a wall sits in every
    /// cell its bounding box touches.
    std::vector<int> m_start, m_items;
    std::vector<int> m_cellX, m_cellZ;  ///< per item, its cell
    std::uint32_t m_mask = 0;
    /// Stamps so a wall found in several cells counts once per query.
    mutable std::vector<std::uint32_t> m_seen;
    mutable std::uint32_t m_query = 0;
};

}  // namespace plat
