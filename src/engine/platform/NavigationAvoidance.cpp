#include "platform/NavigationAvoidance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace plat {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float Dist2D(float ax, float az, float bx, float bz) {
    const float dx = ax - bx, dz = az - bz;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void NavAvoidance::AddCircle(const float* pos, float radius, const float* vel, const float* dvel) {
    if (m_circleCount >= kMaxCircles) return;
    Circle& c = m_circles[m_circleCount++];
    for (int k = 0; k < 3; ++k) {
        c.pos[k] = pos[k];
        c.vel[k] = vel[k];
        c.dvel[k] = dvel[k];
    }
    c.radius = radius;
}

void NavAvoidance::AddSegment(const float* p, const float* q) {
    if (m_segmentCount >= kMaxSegments) return;
    Segment& s = m_segments[m_segmentCount++];
    for (int k = 0; k < 3; ++k) {
        s.p[k] = p[k];
        s.q[k] = q[k];
    }
}

void NavAvoidance::Prepare(const float* pos, float radius, const float* dvel) {
    for (int i = 0; i < m_circleCount; ++i) {
        Circle& c = m_circles[i];
        // The direction to it (normalised in 3D, as its height may differ a
        // little) and the side to pass it on: the side it is not turning to.
        float dp[3] = {c.pos[0] - pos[0], c.pos[1] - pos[1], c.pos[2] - pos[2]};
        const float len = std::sqrt(dp[0] * dp[0] + dp[1] * dp[1] + dp[2] * dp[2]);
        if (len > 0) {
            const float inv = 1.0f / len;
            dp[0] *= inv;
            dp[2] *= inv;
        }
        const float dvx = c.dvel[0] - dvel[0], dvz = c.dvel[2] - dvel[2];
        const float turn = dvx * dp[2] - dp[0] * dvz;
        c.dpx = dp[0];
        c.dpz = dp[2];
        if (turn < 0.01f) {
            c.npx = -dp[2];
            c.npz = dp[0];
        } else {
            c.npx = dp[2];
            c.npz = -dp[0];
        }
        c.sx = c.pos[0] - pos[0];
        c.sz = c.pos[2] - pos[2];
        const float r = radius + c.radius;
        c.c = c.sx * c.sx + c.sz * c.sz - r * r;
    }
    for (int i = 0; i < m_segmentCount; ++i) {
        Segment& s = m_segments[i];
        // Closer than a centimetre the agent touches it.
        const float ux = s.q[0] - s.p[0], uz = s.q[2] - s.p[2];
        const float len2 = ux * ux + uz * uz;
        float t = len2 > 0 ? ((pos[0] - s.p[0]) * ux + (pos[2] - s.p[2]) * uz) / len2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = s.p[0] + t * ux - pos[0], dz = s.p[2] + t * uz - pos[2];
        s.touch = dx * dx + dz * dz < 0.01f * 0.01f;
    }
}

float NavAvoidance::Score(float vx, float vz, const float* pos, float best) const {
    // FLT_MAX as soon as it is sure to score worse than `best`.
    const NavAvoidParams& p = m_params;
    // Straying from the wanted and the current velocity; what is left of the
    // best score for the rest bounds how soon a meeting may come.
    const float vpen = p.weightDesVel * (Dist2D(vx, vz, m_dvx, m_dvz) * m_invVmax);
    const float vcpen = p.weightCurVel * (Dist2D(vx, vz, m_vx, m_vz) * m_invVmax);
    const float left = best - vpen - vcpen;
    if (left <= 0) return FLT_MAX;  // the time and side terms are never negative
    const float threshold = (p.weightToi / left - 0.1f) * p.horizTime;
    if (threshold - p.horizTime > -FLT_EPSILON) return FLT_MAX;

    float tmin = p.horizTime, side = 0;
    for (int i = 0; i < m_circleCount; ++i) {
        const Circle& c = m_circles[i];
        // The velocity relative to it, each sharing half of the turning aside.
        const float ax = vx * 2 - m_vx - c.vel[0], az = vz * 2 - m_vz - c.vel[2];
        side += std::clamp(
            std::min((c.dpx * ax + c.dpz * az) * 0.5f + 0.5f, (c.npx * ax + c.npz * az) * 2), 0.0f,
            1.0f);
        float a = ax * ax + az * az;
        if (a < 0.0001f) continue;  // not closing in
        const float b = ax * c.sx + az * c.sz;
        // Apart and drawing away: both meeting times lie in the past.
        if (c.c > 0 && b < 0) continue;
        const float d = b * b - a * c.c;
        if (d < 0) continue;  // passes by
        a = 1.0f / a;
        const float rd = std::sqrt(d);
        float hmin = (b - rd) * a;
        const float hmax = (b + rd) * a;
        // Overlapping already: the sooner out, the better.
        if (hmin < 0 && hmax > 0) hmin = -hmin * 0.5f;
        if (hmin >= 0 && hmin < tmin) {
            tmin = hmin;
            if (tmin < threshold) return FLT_MAX;
        }
    }
    for (int i = 0; i < m_segmentCount; ++i) {
        const Segment& s = m_segments[i];
        float hmin = 0;
        if (s.touch) {
            // Against it: walking away from its side is free, into it is a meeting now.
            const float nx = -(s.q[2] - s.p[2]), nz = s.q[0] - s.p[0];
            if (nx * vx + nz * vz < 0) continue;
        } else {
            const float ux = s.q[0] - s.p[0], uz = s.q[2] - s.p[2];
            const float wx = pos[0] - s.p[0], wz = pos[2] - s.p[2];
            float d = vz * ux - vx * uz;
            if (std::fabs(d) < 1e-6f) continue;
            d = 1.0f / d;
            hmin = (uz * wx - ux * wz) * d;
            if (hmin < 0 || hmin > 1) continue;
            const float on = (vz * wx - vx * wz) * d;
            if (on < 0 || on > 1) continue;
        }
        // Walls count less than agents.
        hmin *= 2.0f;
        if (hmin < tmin) {
            tmin = hmin;
            if (tmin < threshold) return FLT_MAX;
        }
    }
    if (m_circleCount) side /= static_cast<float>(m_circleCount);
    const float spen = p.weightSide * side;
    const float tpen = p.weightToi * (1.0f / (0.1f + tmin * m_invHoriz));
    return vpen + vcpen + spen + tpen;
}

int NavAvoidance::Sample(const float* pos, float radius, float vmax, const float* vel,
                         const float* dvel, float* nvel, const NavAvoidParams& params) {
    m_params = params;
    m_invHoriz = params.horizTime > 0 ? 1.0f / params.horizTime : 0.0f;
    m_invVmax = vmax > 0 ? 1.0f / vmax : FLT_MAX;
    m_dvx = dvel[0];
    m_dvz = dvel[2];
    m_vx = vel[0];
    m_vz = vel[2];
    Prepare(pos, radius, dvel);
    nvel[0] = nvel[1] = nvel[2] = 0;

    // The pattern, turned to the wanted direction: a centre, then each ring
    // from the outermost in, every other ring turned half a step.
    const int nd = std::clamp(params.divs, 1, kMaxDivs);
    const int nr = std::clamp(params.rings, 1, kMaxRings);
    const int fine = std::clamp(params.fineRings, 1, nr);
    const int depth = std::clamp(params.depth, 1, 8);
    const float da = (1.0f / static_cast<float>(nd)) * kPi * 2;
    const float ca = std::cos(da), sa = std::sin(da);
    float dir[4] = {dvel[0], dvel[2], 0, 0};
    if (const float d = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1]); d != 0) {
        dir[0] *= 1.0f / d;
        dir[1] *= 1.0f / d;
    }
    {
        const float c = std::cos(da * 0.5f), s = std::sin(da * 0.5f);
        dir[2] = dir[0] * c - dir[1] * s;
        dir[3] = dir[0] * s + dir[1] * c;
    }
    float pat[(kMaxDivs * kMaxRings + 1) * 2];
    int npat = 0, ringStart[kMaxRings + 1];
    pat[0] = pat[1] = 0;
    npat = 1;
    for (int j = 0; j < nr; ++j) {
        ringStart[j] = npat;
        const float r = static_cast<float>(nr - j) / static_cast<float>(nr);
        pat[npat * 2 + 0] = dir[(j % 2) * 2] * r;
        pat[npat * 2 + 1] = dir[(j % 2) * 2 + 1] * r;
        float* last1 = pat + npat * 2;
        float* last2 = last1;
        ++npat;
        for (int i = 1; i < nd - 1; i += 2) {
            // The next one each way round.
            pat[npat * 2 + 0] = last1[0] * ca + last1[1] * sa;
            pat[npat * 2 + 1] = -last1[0] * sa + last1[1] * ca;
            pat[npat * 2 + 2] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 3] = last2[0] * sa + last2[1] * ca;
            last1 = pat + npat * 2;
            last2 = last1 + 2;
            npat += 2;
        }
        if ((nd & 1) == 0) {
            pat[npat * 2 + 0] = last2[0] * ca - last2[1] * sa;
            pat[npat * 2 + 1] = last2[0] * sa + last2[1] * ca;
            ++npat;
        }
    }
    ringStart[nr] = npat;

    float cr = vmax * (1.0f - params.velBias);
    float resx = dvel[0] * params.velBias, resz = dvel[2] * params.velBias;
    // The best of the level before and its score: the centre of the next
    // level, which scores the same, so it is not scored again.
    float best = FLT_MAX;
    bool haveBest = false;
    int scored = 0;
    const float vmax2 = (vmax + 0.001f) * (vmax + 0.001f);
    for (int k = 0; k < depth; ++k) {
        const int count = k == 0 ? npat : ringStart[fine];
        // Each candidate's score is at least its straying terms: scored
        // from the lowest of those up, the rest are dropped as soon as that
        // alone reaches the best. Ties go to the earlier in the pattern.
        float low[(kMaxDivs * kMaxRings + 1)];
        int order[(kMaxDivs * kMaxRings + 1)];
        int n = 0;
        for (int i = haveBest ? 1 : 0; i < count; ++i) {
            const float vx = resx + pat[i * 2] * cr, vz = resz + pat[i * 2 + 1] * cr;
            if (vx * vx + vz * vz > vmax2) continue;
            const float lb = m_params.weightDesVel * (Dist2D(vx, vz, m_dvx, m_dvz) * m_invVmax) +
                             m_params.weightCurVel * (Dist2D(vx, vz, m_vx, m_vz) * m_invVmax);
            int at = n++;
            while (at > 0 && low[at - 1] > lb) {
                low[at] = low[at - 1];
                order[at] = order[at - 1];
                --at;
            }
            low[at] = lb;
            order[at] = i;
        }
        float bx = haveBest ? resx : 0.0f, bz = haveBest ? resz : 0.0f;
        int bestIndex = haveBest ? 0 : count;
        if (!haveBest) best = FLT_MAX;
        for (int m = 0; m < n; ++m) {
            if (low[m] >= best) break;
            const int i = order[m];
            const float vx = resx + pat[i * 2] * cr, vz = resz + pat[i * 2 + 1] * cr;
            const float score = Score(vx, vz, pos, best);
            ++scored;
            if (score < best || (score == best && i < bestIndex && score != FLT_MAX)) {
                best = score;
                bestIndex = i;
                bx = vx;
                bz = vz;
            }
        }
        // With no candidate within the speed limit the level's answer is standing still.
        haveBest = bestIndex < count;
        resx = bx;
        resz = bz;
        cr *= 0.5f;
    }
    nvel[0] = resx;
    nvel[2] = resz;
    return scored;
}

}  // namespace plat
