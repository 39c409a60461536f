#pragma once
// The assistant manager: once owned it starts each working day at the bank's
// door and strolls between the points of the open rooms (the shared wander
// loop, without rests), cowers while a robbery lasts and walks back to the
// door at night, where it waits in view until the next morning. When none of
// its rooms is open it deactivates itself; only a scene load or a purchase
// brings it back.

#include <vector>

#include "characters/AIControl.h"
#include "characters/Wander.h"
#include "core/WorldSeams.h"

namespace mh {

class AIAssistant : public AIControl, public IAssistant {
  public:
    /// The points the assistant may walk to in one room kind.
    struct PosInRoom {
        ROOM_TYPE m_roomType = ROOM_TYPE::DEFAULT;
        std::vector<plat::Transform*> m_listposInRoom;
    };

    AIAssistant();

    std::vector<PosInRoom> m_listposInRooms;
    plat::Transform* m_PointOutBank = nullptr;  ///< the bank's door
    bool m_isScared = false;                    ///< cowering in a robbery
    /// Brought in with StartAdd at least once since the scene loaded.
    bool m_started = false;

    plat::Component* AsComponent() override { return this; }
    /// The start of a day at the door: routines stopped, flags off, placed
    /// there, then a stroll.
    void StartAdd() override;
    /// At night: to the door.
    void OnMoveOutBank();
    void StartEventRobbery();
    void EndEventRobbery();
    /// Resumes strolling where it stands.
    void StartGame();

    /// The points of the listed rooms that are open, in list order.
    std::vector<plat::Vec3> OpenPoints() const;
    /// What the scene lacks for the assistant to walk (empty when complete).
    std::vector<std::string> CheckScene() const;

    const Wander& wander() const { return m_wander; }
    bool moving() const { return m_wander.m_movingRandom; }
    bool movingOut() const { return m_wander.m_movingOutBank; }

    void Awake() override;
    void Start() override;
    void OnNavigate() override;
    void Update() override;

  private:
    Wander m_wander;
    bool m_subscribed = false;
};

}  // namespace mh
