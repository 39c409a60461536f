#pragma once
// A bank world built in code: the game manager with its player state, the
// popup manager, the bus, the incident controllers, the tutorial and the
// rooms. Tests, the headless runner and benchmarks share it, so one scenario
// runs the same everywhere.

#include <vector>

#include "core/RoomEnums.h"
#include "platform/Scene.h"

namespace mh {

struct WorldSetup {
    /// Rooms of the world, in the order of the game manager's room list.
    std::vector<ROOM_TYPE> rooms = {ROOM_TYPE::MoneyPrint, ROOM_TYPE::DaySecurity,
                                    ROOM_TYPE::Customers, ROOM_TYPE::VIPLoan,
                                    ROOM_TYPE::NightSecurity};
    int startTime = 410;  ///< minute the clock starts at
    float deltatime = 5;  ///< clock step per frame

    /// Fills `scene` with the world's objects (run inside the scene's builder).
    void Build(plat::Scene& scene) const;
};

}  // namespace mh
