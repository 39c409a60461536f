#pragma once
// Inside the navigation layer: an agent's corridor, the polygons from the
// one it stands on to its target's, with its position and target. Moving
// inside the polygon it stands on needs no search of the mesh.

#include <DetourNavMeshQuery.h>
#include <algorithm>
#include <vector>

namespace plat {

class NavCorridor {
  public:
    explicit NavCorridor(int maxPath) : m_path(static_cast<size_t>(std::max(maxPath, 1))) {}

    /// Standing at `pos` on polygon `ref`, with no way to go (the target is `pos`).
    void reset(dtPolyRef ref, const float* pos);
    /// A new way: `n` polygons from the one the agent stands on to the
    /// target's (at most the corridor's capacity are kept).
    void setCorridor(const float* target, const dtPolyRef* path, int n);
    /// Moves towards `npos` along the mesh (stopped by walls), keeping the
    /// corridor in step with the polygons crossed, and puts the position on
    /// the surface. False, standing still, when the mesh cannot be walked.
    bool movePosition(const float* npos, const dtNavMeshQuery* query, const dtQueryFilter* filter);
    /// The next corners of the way (at most `most`), leaving out one the
    /// agent stands on; returns how many.
    int findCorners(float* verts, unsigned char* flags, dtPolyRef* refs, int most,
                    const dtNavMeshQuery* query, const dtQueryFilter* filter) const;

    dtPolyRef getFirstPoly() const { return m_npath > 0 ? m_path[0] : 0; }
    int getPathCount() const { return m_npath; }
    const float* getPos() const { return m_pos; }
    const float* getTarget() const { return m_target; }

  private:
    /// Whether (x, z) of `p` lies inside the polygon the agent stands on.
    bool InsideFirst(const float* p, const dtNavMeshQuery* query) const;

    std::vector<dtPolyRef> m_path;  ///< its capacity; the first m_npath are the corridor
    int m_npath = 0;
    float m_pos[3] = {0, 0, 0};
    float m_target[3] = {0, 0, 0};
};

}  // namespace plat
