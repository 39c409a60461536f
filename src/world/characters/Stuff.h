#pragma once
// A special item a customer left on the counter shelf for the back office
// (pooled "ObjStuff"): a file for file assessment (room 0) or an object for
// object evaluation (room 1), good or bad as drawn when it was placed.

#include <vector>

#include "platform/Object.h"

namespace mh {

class Stuff : public plat::Component {
  public:
    /// The models of one destination: good and bad items.
    struct ObjStuffOnRoom {
        std::vector<plat::GameObject*> m_listObjectSuccess;
        std::vector<plat::GameObject*> m_listObjectFail;
    };

    int m_idStuff = 0;
    int m_idRoom = 0;
    bool m_isSuccess = true;
    bool m_isGet = false;
    std::vector<ObjStuffOnRoom> m_listObjStuffOnRoom;
    plat::GameObject* m_curObjStuff = nullptr;

    /// Draws good or bad at `acceptRate` per cent and shows one model of
    /// that kind; a destination without models shows nothing.
    void OnStartShowOnCustomerRoom(int idRoom, float acceptRate);
};

}  // namespace mh
