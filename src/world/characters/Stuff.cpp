/*
 * Sets up a pooled item for its next use: one roll decides good or bad, a second picks the model.
 */
#include "characters/Stuff.h"

#include "platform/Random.h"

namespace mh {

void Stuff::OnStartShowOnCustomerRoom(int idRoom, float acceptRate) {
    m_isGet = false;
    int c = plat::Random::Range(0, 100);
    m_isSuccess = true;
    m_idStuff = 0;
    m_curObjStuff = nullptr;
    if (idRoom >= 0 && idRoom < static_cast<int>(m_listObjStuffOnRoom.size())) {
        const ObjStuffOnRoom& entry = m_listObjStuffOnRoom[idRoom];
        // The integer draw excludes 100, so a rate of 30 accepts 0 to 29 and rejects 30 to 99.
        m_isSuccess = c < acceptRate;
        const auto& models = m_isSuccess ? entry.m_listObjectSuccess : entry.m_listObjectFail;
        // An empty list (bad authoring) shows no model rather than failing.
        if (!models.empty()) {
            m_idStuff = plat::Random::Range(0, static_cast<int>(models.size()));
            m_curObjStuff = models[m_idStuff];
        }
    }
    m_idRoom = idRoom;
    // Hides the models of every room, since the last use may have shown another; the chosen one is
    // among them, so it is activated afterwards.
    for (const ObjStuffOnRoom& entry : m_listObjStuffOnRoom) {
        for (plat::GameObject* o : entry.m_listObjectSuccess)
            if (o) o->SetActive(false);
        for (plat::GameObject* o : entry.m_listObjectFail)
            if (o) o->SetActive(false);
    }
    if (m_curObjStuff) m_curObjStuff->SetActive(true);
}

}  // namespace mh
