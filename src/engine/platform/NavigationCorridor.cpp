#include "platform/NavigationCorridor.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourPathCorridor.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {
/// A corner closer than this to the agent is one it stands on.
constexpr float kStandingOn = 0.01f;
/// Polygons one move may cross.
constexpr int kMostVisited = 16;
/// A move's end this near a border between tiles is taken this far across it.
constexpr float kTileSeam = 0.001f;

/// Each tile's vertices are rounded from the tile's own corner, so the
/// border two tiles share can lie a few ulps apart on either side, and a
/// point between the two is inside neither polygon. A walk along the surface
/// ending there finds no polygon holding its end: it stops at the nearest
/// wall of the polygons it looked at, metres off, or, with none, where it
/// began, and the same step the next frame does the same again. An end that
/// near a border is moved a millimetre past it, away from where the move
/// starts (across it, for a move that crosses).
void OffTileBorders(const float* from, float* to, const dtNavMesh& nav) {
    const dtNavMeshParams& p = *nav.getParams();
    const float size[3] = {p.tileWidth, 0, p.tileHeight};
    for (const int axis : {0, 2}) {
        const float w = size[axis];
        if (!(w > 0)) continue;
        const float border = p.orig[axis] + std::round((to[axis] - p.orig[axis]) / w) * w;
        if (std::fabs(to[axis] - border) > kTileSeam) continue;
        to[axis] = from[axis] < border ? border + kTileSeam : border - kTileSeam;
    }
}
}  // namespace

void NavCorridor::reset(dtPolyRef ref, const float* pos) {
    m_path[0] = ref;
    m_npath = 1;
    dtVcopy(m_pos, pos);
    dtVcopy(m_target, pos);
}

void NavCorridor::setCorridor(const float* target, const dtPolyRef* path, int n) {
    m_npath = std::clamp(n, 0, static_cast<int>(m_path.size()));
    std::copy(path, path + m_npath, m_path.begin());
    dtVcopy(m_target, target);
}

bool NavCorridor::InsideFirst(const float* p, const dtNavMeshQuery* query) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(query->getAttachedNavMesh()->getTileAndPolyByRef(m_path[0], &tile, &poly)))
        return false;
    if (poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < poly->vertCount; ++i)
        dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return dtPointInPolygon(p, verts, poly->vertCount);
}

bool NavCorridor::movePosition(const float* npos, const dtNavMeshQuery* query,
                               const dtQueryFilter* filter) {
    if (m_npath < 1) return false;
    float result[3];
    if (InsideFirst(npos, query)) {
        // Within the polygon it stands on: the walk along the surface would
        // end at npos itself, visiting no other polygon.
        dtVcopy(result, npos);
    } else {
        float to[3];
        dtVcopy(to, npos);
        OffTileBorders(m_pos, to, *query->getAttachedNavMesh());
        dtPolyRef visited[kMostVisited];
        int nvisited = 0;
        if (dtStatusFailed(query->moveAlongSurface(m_path[0], m_pos, to, filter, result, visited,
                                                   &nvisited, kMostVisited)))
            return false;
        m_npath = dtMergeCorridorStartMoved(m_path.data(), m_npath, static_cast<int>(m_path.size()),
                                            visited, nvisited);
    }
    // On top of the surface.
    float h = m_pos[1];
    query->getPolyHeight(m_path[0], result, &h);
    result[1] = h;
    dtVcopy(m_pos, result);
    return true;
}

int NavCorridor::findCorners(float* verts, unsigned char* flags, dtPolyRef* refs, int most,
                             const dtNavMeshQuery* query, const dtQueryFilter*) const {
    int n = 0;
    if (m_npath < 1 || most < 1) return 0;
    query->findStraightPath(m_pos, m_target, m_path.data(), m_npath, verts, flags, refs, &n, most);
    // Leave out the corners it stands on.
    int skip = 0;
    while (skip < n && !(flags[skip] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
           dtVdist2DSqr(&verts[skip * 3], m_pos) <= kStandingOn * kStandingOn)
        ++skip;
    if (skip > 0) {
        n -= skip;
        std::memmove(verts, verts + skip * 3, sizeof(float) * 3 * static_cast<size_t>(n));
        std::memmove(flags, flags + skip, static_cast<size_t>(n));
        std::memmove(refs, refs + skip, sizeof(dtPolyRef) * static_cast<size_t>(n));
    }
    // None past an off-mesh link.
    for (int i = 0; i < n; ++i)
        if (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) return i + 1;
    return n;
}

}  // namespace plat
