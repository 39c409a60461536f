/*
 * Describes the money printing and security components to the component registry, pairing a text
 * name with each class and with the members it exposes. Two independent functions do this, one for
 * each group of classes, and both only fill the registry they are handed. No component is created
 * here and no member is read, because a pointer to member says where a value lives, not what it
 * is.
 */
#include "rooms/PrintFields.h"

#include "characters/AIForkLift.h"
#include "characters/AIGuard.h"
#include "characters/AISecurity.h"
#include "events/IntruderEvent.h"
#include "rooms/MoneyPrint.h"
#include "rooms/RoomFields.h"
#include "rooms/SceneProps.h"
#include "rooms/SecurityControl.h"
#include "ui/SceneFields.h"

namespace mh {

// The string and the member pointer are separate: renaming a member in C++ means changing the
// pointer, while the string can stay as it is, so data that uses the old name still matches.
void RegisterPrintComponents(plat::ComponentRegistry& r) {
    // Two of these names, m_gate and m_Gate, differ only in case and belong to different members,
    // so the names have to be kept case-sensitive.
    r.Register<MoneyPrint>("MoneyPrint")
        .Field("m_BaseSpeed", &MoneyPrint::m_BaseSpeed)
        .Field("m_posStart", &MoneyPrint::m_posStart)
        .Field("m_posQueue", &MoneyPrint::m_posQueue)
        .Field("m_posVault", &MoneyPrint::m_posVault)
        .Field("m_listSlot", &MoneyPrint::m_listSlot)
        .Field("m_listForkLift", &MoneyPrint::m_listForkLift)
        .Field("m_listGuard", &MoneyPrint::m_listGuard)
        .Field("m_listLaser", &MoneyPrint::m_listLaser)
        .Field("m_gate", &MoneyPrint::m_gate)
        .Field("m_Gate", &MoneyPrint::m_Gate)
        .Field("m_factory", &MoneyPrint::m_factory)
        .Field("m_IntruderEvent", &MoneyPrint::m_IntruderEvent);
    r.Register<MoneyFactory>("MoneyFactory")
        .Field("m_variant", &MoneyFactory::m_variant)
        .Field("m_deltaScaleMoney", &MoneyFactory::m_deltaScaleMoney)
        .Field("m_maxScaleMoney", &MoneyFactory::m_maxScaleMoney)
        .Field("m_pressHead", &MoneyFactory::m_pressHead)
        .Field("m_listLed", &MoneyFactory::m_listLed)
        .Field("m_listRoll", &MoneyFactory::m_listRoll)
        .Field("m_idsRoller", &MoneyFactory::m_idsRoller)
        .Field("m_listSheet", &MoneyFactory::m_listSheet)
        .Field("m_sheetStart", &MoneyFactory::m_sheetStart);
    // The forklift and the guard both register an m_speed; the names don't clash because each
    // belongs to the class that opened its chain.
    r.Register<AIForkLift>("AIForkLift")
        .Field("m_id", &AIForkLift::m_id)
        .Field("m_speed", &AIForkLift::m_speed)
        .Field("m_pile", &AIForkLift::m_pile);
    r.Register<AIGuard>("AIGuard")
        .Field("m_entrance", &AIGuard::m_entrance)
        .Field("m_listPoint", &AIGuard::m_listPoint)
        .Field("m_isWatch", &AIGuard::m_isWatch)
        .Field("m_speed", &AIGuard::m_speed);
}

// Registers none of the classes handled above, so neither function relies on the other's entries.
void RegisterSecurityComponents(plat::ComponentRegistry& r) {
    r.Register<SecurityControl>("SecurityControl")
        .Field("m_listSecurity", &SecurityControl::m_listSecurity)
        .Field("m_listTargetTranform", &SecurityControl::m_listTargetTranform)
        .Field("m_listEventPoint", &SecurityControl::m_listEventPoint)
        .Field("m_listSeat", &SecurityControl::m_listSeat)
        .Field("m_posEntrance", &SecurityControl::m_posEntrance);
    r.Register<AISecurity>("AISecurity")
        .Field("m_id", &AISecurity::m_id)
        .Field("m_speed", &AISecurity::m_speed)
        .Field("m_gun", &AISecurity::m_gun)
        .Field("m_donut", &AISecurity::m_donut);
}

}  // namespace mh
