#pragma once
// Inside the navigation layer: the velocity an agent takes to keep clear of
// the agents and walls around it, chosen by sampling candidate velocities
// and scoring each by how far it strays from the wanted and current ones,
// how soon it would meet something and on which side it passes.
//
// The candidates come in levels: a pattern of rings of directions around a
// centre, then the same again at half the size around the best found so far.
// The first level spans every ring; the finer levels, which only settle
// where between two neighbouring candidates the best lies, use the outer ring
// alone. What does not change between candidates (each neighbour's offset,
// the sum of the two velocities it is judged against, which walls the agent
// touches) is worked out once per agent, and a candidate stops being scored
// as soon as it cannot beat the best one.

namespace plat {

struct NavAvoidParams {
    /// How far the first level's centre lies towards the wanted velocity (0 to 1).
    float velBias = 0.4f;
    float weightDesVel = 2.0f;   ///< straying from the wanted velocity
    float weightCurVel = 0.75f;  ///< straying from the current velocity
    float weightSide = 0.75f;    ///< passing a neighbour on the side it is turning to
    float weightToi = 2.5f;      ///< meeting something soon
    float horizTime = 2.5f;      ///< seconds looked ahead
    int divs = 7;                ///< directions per ring (1 to 32)
    int rings = 2;               ///< rings of the first level (1 to 4)
    int depth = 3;               ///< levels (1 to 8)
    /// Rings of the levels after the first (1 to rings); all of them for
    /// the sampling as dense at every level.
    int fineRings = 1;
};

class NavAvoidance {
  public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxDivs = 32;
    static constexpr int kMaxRings = 4;

    void Reset() { m_circleCount = m_segmentCount = 0; }
    /// A neighbour: its position, radius, velocity and wanted velocity.
    /// Past kMaxCircles it is ignored.
    void AddCircle(const float* pos, float radius, const float* vel, const float* dvel);
    /// A wall from p to q, the walkable side on its left seen from above.
    void AddSegment(const float* p, const float* q);

    /// The velocity (at most `vmax`) that scores best for an agent at `pos`
    /// of `radius`, moving at `vel` and wanting `dvel`, into `nvel`.
    /// Returns the candidates scored.
    int Sample(const float* pos, float radius, float vmax, const float* vel, const float* dvel,
               float* nvel, const NavAvoidParams& params);

  private:
    struct Circle {
        float pos[3], vel[3], dvel[3];
        float radius;
        // Worked out per agent: the offset to it, its clearance term and the
        // directions for the side term.
        float sx, sz, c;
        float dpx, dpz, npx, npz;
    };
    struct Segment {
        float p[3], q[3];
        bool touch;
    };
    void Prepare(const float* pos, float radius, const float* dvel);
    /// The score of the candidate (vx, vz); FLT_MAX once it cannot beat `best`.
    float Score(float vx, float vz, const float* pos, float best) const;

    Circle m_circles[kMaxCircles];
    Segment m_segments[kMaxSegments];
    int m_circleCount = 0, m_segmentCount = 0;
    // The agent's values while it samples.
    NavAvoidParams m_params;
    float m_invVmax = 0, m_invHoriz = 0;
    float m_dvx = 0, m_dvz = 0, m_vx = 0, m_vz = 0;
};

}  // namespace plat
