/*
 * Animates transforms and plain values over time, driven by one list of tweens that the engine
 * ticks. A maker puts a State in that list and returns a handle that refers to it weakly, so the
 * list decides how long a tween lives. When the delay is over, begin reads the start values and
 * returns the apply function, which then gets the eased progress on later ticks. A tween that
 * finishes, is killed or loses its object is only marked as ended; Compact erases it once no walk
 * of the list is running.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Pool.h"

namespace plat {

struct Tween::State {
    // Held strongly, so that the flag outlives its object and a tick reads it
    // without taking a reference per tween.
    std::shared_ptr<Liveness> life;
    // False for a tween made without an owner. Alive then counts it as living and never reads
    // life, which is null.
    bool hasLife = false;
    const Transform* target = nullptr;  ///< for Kill/CountOf; valid only while life is alive
    GameObject* object = nullptr;       ///< the object the tween lives with, if any

    double duration = 0;
    double delay = 0;
    // Time spent in the delay so far; it stops growing once the tween has started.
    double waited = 0;
    // Time within the current loop, not since the start: each finished loop takes one duration off
    // it.
    double elapsed = 0;
    int loops = 1;  ///< -1 = endless
    // Loops finished so far. With Yoyo its parity gives the direction: an odd count means the
    // current loop runs backwards.
    int done = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool ended = false;
    // Tick skips the tween in this frame, so setters chained onto the maker take effect before the
    // first step.
    std::int64_t createdFrame = 0;

    /// Reads the start values and returns the function that applies an eased progress.
    std::function<std::function<void(float)>()> begin;
    // Empty until Start, and for good when begin is missing or returns nothing (DelayedCall, a
    // path without points). The tween then still runs its time and completes.
    std::function<void(float)> apply;
    std::function<void()> onComplete;
};

namespace {

constexpr double kEps = 1e-6;

bool Alive(const Tween::State& s) {
    return !s.hasLife || s.life->alive;
}

// Owns the tweens and is the one place that advances, ends and removes them.
class World {
  public:
    std::vector<std::shared_ptr<Tween::State>> list;
    /// Walks of the list in progress (Tick, KillWhere): ended tweens are
    /// dropped only after the outermost walk, so callbacks that kill or
    /// despawn during a walk do not shift the list under it.
    int walking = 0;
    // Counts a walk for as long as it is in scope. Walks can nest, as when a completion callback
    // in Tick calls Kill on a transform; only the last one out compacts.
    struct Walk {
        explicit Walk(World& w) : world(w) { ++world.walking; }
        ~Walk() {
            if (--world.walking == 0) world.Compact();
        }
        World& world;
    };

    void Tick() {
        Engine& eng = Engine::Get();
        const std::int64_t frame = eng.frameCount();
        // Tweens made by callbacks during this walk join the list at its end;
        // they were made in this frame, so they are skipped until the next one.
        // The walk keeps every entry in the list (Compact waits for its end),
        // so a plain pointer stays valid even when a callback adds tweens.
        Walk walk(*this);
        // Goes by index because a callback may append to the list and move its storage, which
        // would break an iterator.
        for (size_t i = 0; i < list.size(); ++i) {
            Tween::State* s = list[i].get();
            if (s->ended) continue;
            if (!Alive(*s)) {
                s->ended = true;
                continue;
            }
            if (s->createdFrame == frame) continue;
            Advance(*s, s->unscaled ? eng.unscaledDeltaTime() : eng.deltaTime());
        }
    }

    // Only tweens bound to a living object in the persistent scene go on. Tweens without an object
    // end too, and no completion callback runs.
    void OnUnload(Scene&) {
        Scene* kept = Engine::Get().persistentScene();
        for (auto& s : list) {
            if (s->ended) continue;
            bool keep = s->object && Alive(*s) && s->object->scene() == kept;
            if (!keep) s->ended = true;
        }
        Compact();
    }

    /// A pooled object went back to its pool: the tweens of its whole tree
    /// end there, so a later spawn of the same object starts still.
    void OnDespawn(GameObject& obj) {
        // Alive comes before the use of object, which may point to a destroyed one. Nothing in
        // this loop calls back into game code, so the list cannot change under it.
        for (auto& s : list)
            if (!s->ended && s->object && Alive(*s) &&
                s->object->transform()->IsChildOf(obj.transform()))
                s->ended = true;
        Compact();
    }

    void Compact() {
        if (walking > 0) return;
        std::erase_if(list, [](const std::shared_ptr<Tween::State>& s) { return s->ended; });
    }

    // Runs when the delay is over, not at creation, so the tween starts from wherever the target
    // is by then.
    static void Start(Tween::State& s) {
        s.started = true;
        if (s.begin) s.apply = s.begin();
    }

    /// Applies progress t (0 to 1) of the current loop.
    static void ApplyAt(Tween::State& s, double t) {
        if (!s.apply || !Alive(s)) return;
        // The flip comes before the easing, so the way back retraces the same curve: at t = 0.25
        // of a backward loop the eased input is 0.75.
        bool backwards = s.loopType == LoopType::Yoyo && (s.done % 2) == 1;
        float p = static_cast<float>(backwards ? 1.0 - t : t);
        s.apply(EaseValue(s.ease, p));
    }

    // The ended mark is set before the callback runs, so a callback that kills its own tween finds
    // nothing left to do.
    static void Finish(Tween::State& s, bool callback) {
        s.ended = true;
        if (callback && s.onComplete) {
            // Moved out first, so the function runs at most once and what it captured is released
            // after the call.
            auto fn = std::move(s.onComplete);
            s.onComplete = nullptr;
            fn();
        }
    }

    // Moves the tween on by dt seconds: first through the delay, then through as many loops as the
    // time covers. Only the final position within the current loop is applied, once per call.
    static void Advance(Tween::State& s, double dt) {
        if (!s.started) {
            s.waited += dt;
            // The small tolerance keeps rounding in the summed frame times from costing one more
            // frame.
            if (s.waited + kEps < s.delay) return;
            // Time beyond the delay counts for the animation: with a delay of 0.5 and frames of
            // 0.3, the second frame reaches 0.6 and starts the tween with 0.1 already elapsed.
            dt = std::max(0.0, s.waited - s.delay);
            Start(s);
        }
        s.elapsed += dt;
        // Handled apart because the loop below takes the duration off elapsed and would never
        // finish with zero. Even an endless tween ends here, with done at 1; one of 3 loops ends
        // with done at 3.
        if (s.duration <= 0) {
            ApplyAt(s, 1.0);
            s.done = std::max(s.done + 1, s.loops);
            Finish(s, true);
            return;
        }
        // A long frame can finish several loops. With duration 1, 3 loops and elapsed at 2.2, done
        // becomes 2 and 0.2 is left, which is applied as progress of the third loop.
        while (s.elapsed + kEps >= s.duration) {
            bool last = s.loops >= 0 && s.done + 1 >= s.loops;
            if (last) {
                // Must come before done is raised, since ApplyAt reads the direction from it. A
                // Yoyo tween of 2 loops gets here with done at 1 and so ends on its start value.
                ApplyAt(s, 1.0);
                ++s.done;
                s.elapsed = s.duration;
                Finish(s, true);
                return;
            }
            ++s.done;
            // The tolerance can let a loop end slightly early, which would leave a tiny negative
            // time.
            s.elapsed = std::max(0.0, s.elapsed - s.duration);
        }
        ApplyAt(s, s.elapsed / s.duration);
    }

    // Ends one tween. With complete it first jumps to its final value, starting it if the delay
    // was still running, and runs the completion callback; without, the target stays as it is and
    // no callback runs.
    static void KillOne(Tween::State& s, bool complete) {
        if (s.ended) return;
        if (complete && Alive(s)) {
            if (!s.started) Start(s);
            // Puts the tween in its last loop so that a Yoyo lands on the right end: of 4 loops
            // done becomes 3, which is odd, so the start value is applied. An endless tween ends
            // at the end of its current loop.
            if (s.loops >= 0) s.done = s.loops - 1;
            ApplyAt(s, 1.0);
            ++s.done;
            s.elapsed = s.duration;
        }
        Finish(s, complete);
    }

    template <typename Pred>
    int KillWhere(Pred pred, bool complete) {
        // Completion callbacks may kill or make tweens, so the list must keep its entries until
        // this loop is over. The size is read on each turn, so tweens they add are tested as well.
        Walk walk(*this);
        int n = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Tween::State* s = list[i].get();
            if (s->ended || !pred(*s)) continue;
            KillOne(*s, complete);
            ++n;
        }
        return n;
    }
};

std::weak_ptr<World>& WorldSlot() {
    static std::weak_ptr<World> slot;
    return slot;
}

/// The tween list of the current engine. The engine's system owns it, so a
/// reset engine (tests) drops every tween and the next tween starts a new list.
World& GetWorld() {
    std::shared_ptr<World> w = WorldSlot().lock();
    if (!w) {
        w = std::make_shared<World>();
        WorldSlot() = w;
        Engine& eng = Engine::Get();
        // This lambda holds the lasting strong reference: the list lives as long as the engine
        // keeps the system.
        eng.AddSystem(SystemPhase::Agents, [w] { w->Tick(); });
        // The listeners hold the list weakly, so they do not keep it alive after its system is
        // gone; they then do nothing.
        std::weak_ptr<World> weak = w;
        eng.AddSceneUnloadListener([weak](Scene& scene) {
            if (auto live = weak.lock()) live->OnUnload(scene);
        });
        ObjectPool::AddDespawnListener([weak](GameObject& obj) {
            if (auto live = weak.lock()) live->OnDespawn(obj);
        });
    }
    return *w;
}

// Creates a tween and hands it to the list, whose reference keeps it alive after the maker
// returns. A null life makes a tween that does not depend on any object.
std::shared_ptr<Tween::State> NewState(GameObject* object, std::shared_ptr<Liveness> life,
                                       const Transform* target, float duration) {
    auto s = std::make_shared<Tween::State>();
    s->object = object;
    if (life) {
        s->life = life;
        s->hasLife = true;
    }
    s->target = target;
    s->duration = duration;
    s->createdFrame = Engine::Get().frameCount();
    GetWorld().list.push_back(s);
    return s;
}

// Binds the tween to the life of the transform's object. Without a transform it returns null,
// which makes a handle whose setters and queries do nothing.
std::shared_ptr<Tween::State> OnTransform(Transform* t, float duration,
                                          std::function<std::function<void(float)>()> begin) {
    if (!t) {
        Log::Warning("tween not started: no target transform");
        return nullptr;
    }
    GameObject* obj = t->gameObject();
    auto s = NewState(obj, obj ? obj->LivenessToken() : nullptr, t, duration);
    s->begin = std::move(begin);
    return s;
}

// ---- easing -----------------------------------------------------------------

float OutBounce(float t) {
    // Four parabolas that touch 1 where they meet, with low points of 0.75, 0.9375 and 0.984375
    // between. As n equals d squared, the first reaches exactly 1 at t = 1/d. For t = 0.5 the
    // second applies and gives about 0.766.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

/// The polynomial curves: t^n and its mirror images.
float InPow(float t, float n) {
    return std::pow(t, n);
}
float OutPow(float t, float n) {
    return 1 - std::pow(1 - t, n);
}
float InOutPow(float t, float n) {
    return t < 0.5f ? std::pow(2 * t, n) / 2 : 1 - std::pow(-2 * t + 2, n) / 2;
}

// ---- paths --------------------------------------------------------------------

/// A path flattened to a polyline with cumulative lengths.
struct Polyline {
    std::vector<Vec3> pts;
    std::vector<float> acc;  ///< length from pts[0] to pts[i]
    /// The segment the last point fell in: a tween's next point is in it or
    /// close after, so the search starts there.
    mutable size_t hint = 0;

    // Must run once pts is complete and before At, which relies on acc having one entry per point.
    void Finish() {
        acc.assign(pts.size(), 0);
        for (size_t i = 1; i < pts.size(); ++i)
            acc[i] = acc[i - 1] + Vec3::Distance(pts[i - 1], pts[i]);
    }
    float Length() const { return acc.empty() ? 0 : acc.back(); }
    /// Point and direction at a fraction of the length.
    void At(float f, Vec3& pos, Vec3& dir) const {
        // Stays zero for a single point or a path without length, which tells the caller that
        // there is no direction. pts must hold at least one point.
        dir = {};
        if (pts.size() == 1 || Length() <= 0) {
            pos = pts.front();
            return;
        }
        float d = std::clamp(f, 0.0f, 1.0f) * Length();
        // The first length past d, as a binary search would find it.
        size_t i = std::min(hint, acc.size());
        while (i > 0 && d < acc[i - 1]) --i;
        while (i < acc.size() && !(d < acc[i])) ++i;
        hint = i;
        // At the very end i is one past the last point and is brought back to the last segment.
        // With acc {0, 2, 6}, f = 0.5 gives d = 3, i = 2 and u = 0.25; f = 1 gives i = 3, clamped
        // to 2, and u = 1.
        i = std::clamp<size_t>(i, 1, pts.size() - 1);
        float seg = acc[i] - acc[i - 1];
        // Repeated points make a segment of length zero, which would divide by zero.
        float u = seg > 0 ? (d - acc[i - 1]) / seg : 1;
        pos = Vec3::Lerp(pts[i - 1], pts[i], u);
        dir = pts[i] - pts[i - 1];
    }
};

// Straight pieces per span between two curve points: more give a smoother curve and a longer list
// of points.
constexpr int kSplineSamples = 16;

/// Flattens a Catmull-Rom curve that runs from c[1] to c[n - 2].
Polyline SplineThrough(const std::vector<Vec3>& c) {
    // Needs at least 4 points, which BuildPath ensures; the first and last only shape the curve. 4
    // points give one span and 17 polyline points. Measuring progress by length afterwards keeps
    // the speed even where the spans differ in size.
    Polyline line;
    line.pts.push_back(c[1]);
    for (size_t i = 1; i + 2 < c.size(); ++i)
        for (int k = 1; k <= kSplineSamples; ++k)
            line.pts.push_back(
                CatmullRom(c[i - 1], c[i], c[i + 1], c[i + 2], float(k) / kSplineSamples));
    line.Finish();
    return line;
}

Polyline BuildPath(const Vec3& start, const std::vector<Vec3>& points, const PathOptions& o) {
    // Here the given points already include both end controls, so start is not used and the path
    // runs from points[1] to the last but one. With fewer than 4 points the general form below
    // applies.
    if (o.type == PathType::CatmullRom && o.endControls && points.size() >= 4)
        return SplineThrough(points);
    std::vector<Vec3> through;
    through.push_back(start);
    through.insert(through.end(), points.begin(), points.end());
    // Start S with points A and B becomes S S A B B, so the curve runs from S through A to B.
    if (o.type == PathType::CatmullRom && through.size() >= 2) {
        // Repeat the ends as their own controls.
        std::vector<Vec3> c;
        c.push_back(through.front());
        c.insert(c.end(), through.begin(), through.end());
        c.push_back(through.back());
        return SplineThrough(c);
    }
    Polyline line;
    line.pts = std::move(through);
    line.Finish();
    return line;
}

}  // namespace

// Maps linear progress to eased progress. Input outside 0 to 1 is clamped, but the Back and
// Elastic curves themselves leave that range on the way, so a setter may receive values beyond its
// two ends.
float EaseValue(Ease e, float t) {
    using std::numbers::pi_v;
    t = std::clamp(t, 0.0f, 1.0f);
    // Exact ends let a tween land on its target value: the InExpo formula, for one, would give
    // 2^-10 instead of 0 at the start.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // c1 sets how far the Back curves swing out, and c3 - c1 = 1 makes InBack reach 1 at t = 1. c4
    // gives the Elastic wave a period of 0.3 of the duration.
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * pi_v<float> / 3, c5 = 2 * pi_v<float> / 4.5f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * pi_v<float> / 2);
        case Ease::OutSine:
            return std::sin(t * pi_v<float> / 2);
        case Ease::InOutSine:
            return -(std::cos(pi_v<float> * t) - 1) / 2;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2
                            : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - std::pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            return t < 0.5f
                       ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                       : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve. The slope at p1 is half of p2
// - p0, so neighbouring spans join without a corner.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

Quat Slerp(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping the sign picks the shorter way
    // round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    // For nearly equal rotations the sine below comes close to zero and the division loses
    // precision, so plain linear weights are used.
    if (dot > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(std::min(dot, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Linear weights give a result slightly shorter than 1, so it is scaled back to unit length,
    // unless it is too close to zero to divide by.
    if (len > 1e-9f) q = {q.x / len, q.y / len, q.z / len, q.w / len};
    return q;
}

// ---- Tween handle -------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    // The lock fails once the tween has left the list; this and the other setters then do nothing,
    // so an old handle may still be used.
    if (auto s = m_state.lock()) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto s = m_state.lock()) s->delay = std::max(0.0f, seconds);
    return *this;
}

// Any negative count means endless, and 0 is raised to 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto s = m_state.lock()) {
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto s = m_state.lock()) s->unscaled = unscaled;
    return *this;
}

// Holds one function, so a later call replaces the earlier one. For a DelayedCall tween that is
// the delayed function itself.
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto s = m_state.lock()) s->onComplete = std::move(fn);
    return *this;
}

// The locked reference keeps the state alive while its callback runs. Called from inside a walk,
// Compact leaves the entry for the end of that walk.
void Tween::Kill(bool complete) {
    if (auto s = m_state.lock()) {
        World::KillOne(*s, complete);
        GetWorld().Compact();
    }
}

// Also false when the object is gone but no tick has marked the tween as ended yet.
bool Tween::IsActive() const {
    auto s = m_state.lock();
    return s && !s->ended && Alive(*s);
}

float Tween::Elapsed() const {
    auto s = m_state.lock();
    return s ? static_cast<float>(s->elapsed) : 0;
}

int Tween::CompletedLoops() const {
    auto s = m_state.lock();
    return s ? s->done : 0;
}

// ---- makers -------------------------------------------------------------------

namespace {
using VecGet = Vec3 (Transform::*)() const;
using VecSet = void (Transform::*)(const Vec3&);

float& Axis(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

/// A tween of a whole vector property of the transform.
std::shared_ptr<Tween::State> VecTween(Transform* t, const Vec3& to, float duration, VecGet get,
                                       VecSet set) {
    // The raw t is used only behind an Alive check: Tick and KillOne make it before begin runs,
    // ApplyAt before each step.
    return OnTransform(t, duration, [t, to, get, set] {
        Vec3 from = (t->*get)();
        return std::function<void(float)>(
            [t, from, to, set](float p) { (t->*set)(Vec3::Lerp(from, to, p)); });
    });
}

/// A tween of one axis of a vector property; the other axes are left as they are.
std::shared_ptr<Tween::State> AxisTween(Transform* t, int axis, float to, float duration,
                                        VecGet get, VecSet set) {
    axis = std::clamp(axis, 0, 2);
    return OnTransform(t, duration, [t, axis, to, get, set] {
        Vec3 start = (t->*get)();
        float from = Axis(start, axis);
        // Reads the whole vector again at each step, so a tween of x and one of y can run together
        // without undoing each other.
        return std::function<void(float)>([t, axis, from, to, get, set](float p) {
            Vec3 v = (t->*get)();
            Axis(v, axis) = from + (to - from) * p;
            (t->*set)(v);
        });
    });
}
}  // namespace

Tween Tweens::Move(Transform* t, const Vec3& to, float duration) {
    return Tween(VecTween(t, to, duration, &Transform::position, &Transform::SetPosition));
}

Tween Tweens::LocalMove(Transform* t, const Vec3& to, float duration) {
    return Tween(
        VecTween(t, to, duration, &Transform::localPosition, &Transform::SetLocalPosition));
}

Tween Tweens::LocalMoveAxis(Transform* t, int axis, float to, float duration) {
    return Tween(
        AxisTween(t, axis, to, duration, &Transform::localPosition, &Transform::SetLocalPosition));
}

Tween Tweens::Scale(Transform* t, const Vec3& to, float duration) {
    return Tween(VecTween(t, to, duration, &Transform::localScale, &Transform::SetLocalScale));
}

Tween Tweens::ScaleAxis(Transform* t, int axis, float to, float duration) {
    return Tween(
        AxisTween(t, axis, to, duration, &Transform::localScale, &Transform::SetLocalScale));
}

namespace {
std::function<std::function<void(float)>()> Rotator(Transform* t, const Vec3& euler,
                                                    RotateMode mode, bool local) {
    return [t, euler, mode, local] {
        auto set = [t, local](const Quat& q) {
            if (local)
                t->SetLocalRotation(q);
            else
                t->SetRotation(q);
        };
        // Blends the three angles as numbers, so 0 to 270 turns the long way through 270 degrees.
        // The quaternion form below takes the shorter way, 90 degrees, and cannot show a full
        // turn.
        if (mode == RotateMode::Euler) {
            Vec3 from = local ? t->localEulerAngles() : t->eulerAngles();
            return std::function<void(float)>([set, from, euler](float p) {
                Vec3 e = Vec3::Lerp(from, euler, p);
                set(Quat::Euler(e.x, e.y, e.z));
            });
        }
        Quat from = local ? t->localRotation() : t->rotation();
        Quat to = Quat::Euler(euler.x, euler.y, euler.z);
        return std::function<void(float)>([set, from, to](float p) { set(Slerp(from, to, p)); });
    };
}
}  // namespace

Tween Tweens::Rotate(Transform* t, const Vec3& euler, float duration, RotateMode mode) {
    return Tween(OnTransform(t, duration, Rotator(t, euler, mode, false)));
}

Tween Tweens::LocalRotate(Transform* t, const Vec3& euler, float duration, RotateMode mode) {
    return Tween(OnTransform(t, duration, Rotator(t, euler, mode, true)));
}

Tween Tweens::Rotate(Transform* t, const Quat& to, float duration) {
    return Tween(OnTransform(t, duration, [t, to] {
        Quat from = t->rotation();
        return std::function<void(float)>(
            [t, from, to](float p) { t->SetRotation(Slerp(from, to, p)); });
    }));
}

Tween Tweens::Path(Transform* t, std::vector<Vec3> points, float duration, PathOptions options) {
    return Tween(OnTransform(t, duration, [t, points = std::move(points), options] {
        if (points.empty()) return std::function<void(float)>();
        // Built when the tween starts, from the position at that time, and shared so that copies
        // of the function do not copy the points.
        auto line = std::make_shared<Polyline>(BuildPath(t->position(), points, options));
        const bool orient = options.orientToPath, upright = options.upright;
        // Along one segment the direction stays the same: its rotation is kept.
        Vec3 lastDir{std::nanf(""), 0, 0};
        Quat lastTurn;
        return std::function<void(float)>(
            [t, line, orient, upright, lastDir, lastTurn](float p) mutable {
                Vec3 pos, dir;
                line->At(p, pos, dir);
                t->SetPosition(pos);
                if (!orient) return;
                // Only the heading counts, so the object stays level on slopes. A vertical segment
                // leaves no direction at all.
                if (upright) dir.y = 0;
                // Without a usable direction the object keeps the rotation it has.
                if (!(dir.Length() > 1e-6f)) return;
                // lastDir starts as NaN, which no direction past the length check matches, so the
                // first one computes a turn before lastTurn is used.
                if (std::memcmp(&dir, &lastDir, sizeof dir) != 0) {
                    lastDir = dir;
                    lastTurn = Quat::LookRotation(dir);
                }
                t->SetRotation(lastTurn);
            });
    }));
}

// Tweens a plain number through set. Without an owner it runs until it ends, is killed or a scene
// unloads. It has no target transform, so Kill and CountOf for a transform do not find it.
Tween Tweens::Float(Component* owner, float from, float to, float duration,
                    std::function<void(float)> set) {
    auto s = NewState(owner ? owner->gameObject() : nullptr,
                      owner ? owner->LivenessToken() : nullptr, nullptr, duration);
    s->begin = [set = std::move(set), from, to] {
        return std::function<void(float)>([set, from, to](float p) {
            if (set) set(from + (to - from) * p);
        });
    };
    return Tween(s);
}

// A tween without begin whose completion is the call: killing it cancels the call, killing it with
// complete makes the call at once. With 0 seconds it runs at the first tick of a later frame.
Tween Tweens::DelayedCall(Component* owner, float seconds, std::function<void()> fn) {
    auto s = NewState(owner ? owner->gameObject() : nullptr,
                      owner ? owner->LivenessToken() : nullptr, nullptr, seconds);
    s->ease = Ease::Linear;
    s->onComplete = std::move(fn);
    return Tween(s);
}

// ---- queries ------------------------------------------------------------------

int Tweens::Kill(const Transform* target, bool complete) {
    // Null would otherwise match the tweens of Float and DelayedCall, whose target is null.
    if (!target) return 0;
    // Alive matters for the match: a new transform may have the address of a destroyed one that an
    // old tween still holds.
    return GetWorld().KillWhere(
        [target](const Tween::State& s) { return s.target == target && Alive(s); }, complete);
}

int Tweens::KillAll(bool complete) {
    return GetWorld().KillWhere([](const Tween::State&) { return true; }, complete);
}

int Tweens::CountOf(const Transform* target) {
    int n = 0;
    for (auto& s : GetWorld().list)
        if (!s->ended && s->target == target && Alive(*s)) ++n;
    return n;
}

// Leaves out tweens whose object is gone, though they stay in the list until the next tick marks
// them.
int Tweens::Count() {
    int n = 0;
    for (auto& s : GetWorld().list)
        if (!s->ended && Alive(*s)) ++n;
    return n;
}

}  // namespace plat
