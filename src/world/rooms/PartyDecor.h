#pragma once
// The party area's decor: the dance floor's colour patterns and the mirror ball.
//
// DiscoPlay lays its children out as a m_numRow x m_numCol grid of tiles,
// m_width apart from the first child's position (x grows along a row, z
// falls row by row). Only children with a MeshRenderer become tiles; the
// others still take their grid position, so their cells stay empty, and
// children past the grid's last cell are left where they are. While enabled
// it plays patterns for ever: a sweep (one colour, one tile per frame in
// row order), a reverse sweep, or sparkles (every tile its own colour, every
// 0.2 s). A sweep pattern repeats 5 to 9 times, a sparkle run 10 x (5 to 9)
// flashes. Without colours the tiles keep theirs.

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace mh {

class MeshRenderer;

class DiscoPlay : public plat::Component {
  public:
    static constexpr float kSparkleSeconds = 0.2f;

    std::vector<plat::Color> m_listColor;
    int m_numRow = 3, m_numCol = 3;
    float m_width = 2;  ///< tile pitch
    /// The tiles by row and column; null for an empty cell.
    std::vector<std::vector<MeshRenderer*>> m_mesh;

    /// The running pattern (0 sweep, 1 reverse sweep, 2 sparkle) and its repeats left.
    int rdType = 0, numPlay = 0;
    /// Tiles coloured since the floor was made (tests).
    int m_tilesColoured = 0;

    /// Lays the children out into the grid.
    void BuildGrid();
    /// Draws the next pattern when the current one is used up, and counts one
    /// repeat off; returns the pattern to play now.
    int NextPattern();

    void Awake() override;
    void OnEnable() override;

  private:
    void Colour(MeshRenderer* tile, const plat::Color& c);
    plat::Routine coPlayDisco();
    plat::Vec3 m_posTopLeft;
};

/// The mirror ball: turns about its own forward axis at m_speed degrees a second.
class RotateDisco : public plat::Component {
  public:
    float m_speed = 100;
    void Update() override;
};

}  // namespace mh
