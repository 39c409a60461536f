/*
 * Builds a world's object tree in one pass and wires the pieces together through the game
 * manager's pointers. The event bus and the play canvas come first, then the manager with its
 * player and clock settings, then the controllers, and last the rooms, which need the manager to
 * exist so they can be added to its list.
 */
#include "app/WorldSetup.h"

#include "app/SceneRegistry.h"
#include "characters/AIAssistant.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/QuestControl.h"
#include "events/RobberyEvent.h"
#include "platform/SceneFile.h"
#include "progression/TutorialControl.h"
#include "rooms/LoanControl.h"
#include "rooms/LockRoom.h"
#include "rooms/Room.h"

namespace mh {

void WorldSetup::Build(plat::Scene& scene) const {
    scene.CreateObject("EventManager")->AddComponent<EventManager>();

    // The play canvas every world uses: the HUD hub, the popups and the HUD.
    RegisterGameComponents();
    plat::SceneFile::Instantiate("PlayCanvas", scene);

    auto* managers = scene.CreateObject("GameManager");
    auto* gm = managers->AddComponent<GameManager>();
    gm->m_PlayerInfo = managers->AddComponent<PlayerInfo>();
    gm->m_startTime = startTime;
    gm->m_deltatime = deltatime;

    gm->m_LoanControl = scene.CreateObject("LoanControl")->AddComponent<LoanControl>();
    gm->m_RobberyEvent = scene.CreateObject("RobberyEvent")->AddComponent<RobberyEvent>();
    gm->m_tutorial = scene.CreateObject("Tutorial")->AddComponent<TutorialControl>();
    scene.CreateObject("QuestControl")->AddComponent<QuestControl>();
    auto* assistant = scene.CreateObject("Assistant");
    gm->m_Assistant = assistant->AddComponent<AIAssistant>();
    // Switched off only after the component is attached; the manager keeps its pointer, so the
    // assistant can be reached while inactive.
    assistant->SetActive(false);

    auto* roomsRoot = scene.CreateObject("Rooms");
    // List order becomes room order, and a repeated type would make a second room. The default
    // five types give five rooms and four locks.
    for (ROOM_TYPE type : rooms) {
        auto* obj = scene.CreateObject(EnumUtil::ToString(type), roomsRoot->transform());
        auto* room = obj->AddComponent<Room>();
        room->m_type = type;
        // Every room but the teller counters is bought through its lock.
        if (type != ROOM_TYPE::Customers) {
            // The lock sits under its room's object and carries the same type, linking the two
            // both ways.
            auto* lock = scene.CreateObject("Lock", obj->transform())->AddComponent<LockRoom>();
            lock->m_type = type;
            room->m_lock = lock;
        }
        gm->m_listRoom.push_back(room);
    }
}

}  // namespace mh
