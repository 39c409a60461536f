#pragma once
// A customer car: drives from its street point to the barrier queue, waits
// there for the parking lot to let it in, drives to its space (where the lot
// releases its customers and the car goes back to the pool) or turns away,
// and drives back to the street. A car leaving the lot is a new car spawned
// at the lot's exit that drives to a street point and despawns.
//
// Cars keep their distance: each physics step a moving car looks for the
// nearest car in its lane ahead, going its way, among the cars on the road
// (Driving(), kept as cars are enabled and disabled, so no scene query), and
// stops while its bumper is within m_gap of that car's, plus the way it needs
// to brake. Two cars that would
// each wait for the other (at a turn) do not: the one the other waits for
// drives on. Oncoming cars are not waited for.
//
// A car on its way to the barrier also tests an unrotated box ahead of it on
// the layers "Customer" and "Car" and stops while something other than these
// cars is inside: a walker, or another vehicle (the robbers' car). The
// car marked head of the queue (m_canSkipCast) skips that test, and so do
// cars driving away (two cars testing each other head-on would wait
// forever). The car's own collider must lie outside its box.
//
// The model shown follows the world (index world - 1; in world 3 model 1 on
// 29 % of the cars; a world beyond the list shows model 0). World 4's model
// is a camel with its rider (Camels): it runs while it drives and idles
// while it waits.

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {
class NavAgent;
class Transform;
}  // namespace plat

namespace mh {

class Camels;

class AICarCustomer : public plat::Component {
  public:
    static constexpr float kReach = 1.0f;  ///< arrival radius, units

    plat::NavAgent* m_agent = nullptr;  ///< on the car's own object, at creation
    /// Half extents of the blocking box and its distance ahead (world 4's
    /// camels use a smaller box).
    plat::Vec3 m_boxHalf{1.0f, 1.0f, 1.0f};
    float m_boxAhead = 3.0f;
    float m_boxHalfCamel = 0.6f;
    /// Bumper to bumper, the least distance kept to the car ahead (units).
    float m_gap = 1.0f;
    /// The head of the queue: drives on without its blocking test.
    bool m_canSkipCast = false;
    /// Stopped by its blocking test (for tests and the window).
    bool m_blocked = false;
    /// The car it waits behind, or null.
    const AICarCustomer* m_waitingFor = nullptr;
    /// Where a car turned away at the barrier drives after the turn-away
    /// point; its start when null.
    plat::Transform* m_streetOut = nullptr;

    /// The car models, index world - 1, one shown per car (world 4's is the
    /// camel rig); editor.
    std::vector<plat::GameObject*> m_listModel;
    int m_idModel = 0;
    /// The camel rig of world 4's model; editor.
    Camels* m_camels = nullptr;

    enum class Move { None, ToQueue, ToSlot, OutQueue, OutSlot };
    Move m_move = Move::None;

    /// From `start` to the barrier queue `queue`; `slot` is its space,
    /// `outQueue` the turn-away point.
    void MoveToQueue(plat::Transform* start, plat::Transform* queue, plat::Transform* slot,
                     plat::Transform* outQueue);
    /// Turns away at the barrier: to the turn-away point, then to the street.
    void MoveOutQueue();
    /// Let in: drives to its space.
    void MoveToSlot();
    /// A car leaving the lot: from the lot's exit to the street point `street`.
    void MoveOutSlot(plat::Transform* outLot, plat::Transform* street);
    /// Sent back from the queue at night: straight to its street point.
    void MoveToStart();
    /// Shows the world's model (m_idModel); each time the car is enabled.
    void ChooseModel();

    /// The cars (and the event worlds' walkers) enabled now, in the order
    /// they were enabled.
    static const std::vector<AICarCustomer*>& Driving();
    /// The nearest car in its lane ahead, going its way, whose bumper is
    /// within m_gap (and this car's braking way) of its own; null when the
    /// way is clear.
    const AICarCustomer* CarAhead() const;
    /// A car placed at `at` would stand clear of every car on the road by
    /// at least the gap.
    static bool RoomAt(plat::Vec3 at);

    ~AICarCustomer() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

  protected:
    /// At the barrier queue point: the lot lets it in or turns it away.
    virtual void ArriveAtQueue();
    /// At its space: the lot releases its customers.
    virtual void ArriveAtSlot();

  private:
    plat::Transform* m_start = nullptr;
    plat::Transform* m_queue = nullptr;
    plat::Transform* m_slot = nullptr;
    plat::Transform* m_outQueue = nullptr;
    plat::Transform* m_target = nullptr;
    bool m_outQueueThenStart = false;
    bool m_atQueue = false;

    void Go(plat::Transform* target, Move move);
    void LeaveRoad();
    /// Something stands in the box ahead.
    bool BoxAhead() const;
    /// Half its length and half its width on the ground (its collider's).
    plat::Vec2 HalfSize() const;
    plat::Vec2 m_halfSize{0.5f, 0.5f};  ///< HalfSize, from the collider at creation
    /// `other` waits, directly or down a chain of cars, for this one.
    bool WaitsOn(const AICarCustomer* other) const;
    /// The camel rig, when it is the model shown, runs or idles.
    void PlayCamel(bool run);
};

}  // namespace mh

namespace mh {

/// A street walker of an in-game event world (pool "HumanMove"): walks the
/// car's way (no ticket, no barrier arm) and at its space becomes one
/// customer; it carries a lamp after dark.
class AIHumanMoveOutSide : public AICarCustomer {
  public:
    plat::GameObject* m_lamp = nullptr;  ///< editor

    void OnEnable() override;

  protected:
    void ArriveAtQueue() override;
    void ArriveAtSlot() override;
};

/// Passing street traffic (pool "CarNight"): drives from the street point it
/// was spawned at to another and goes back to the pool there.
class AICarMoveNight : public plat::Component {
  public:
    static constexpr float kReach = 1.0f;
    plat::NavAgent* m_agent = nullptr;  ///< on the car's own object, at creation

    void StartMove(plat::Transform* target);
    bool Moving() const { return m_target != nullptr; }

    void Awake() override;
    void Update() override;

  private:
    plat::Transform* m_target = nullptr;
};

}  // namespace mh
