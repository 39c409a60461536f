/*
 * Tells the component registry about the parking lot, its vehicles and walkers, the camels and the
 * attendant, so that scene and prefab files can create them and fill their fields. It is a single
 * pass of registrations with no state of its own, and each entry ties a name used in files to a
 * C++ member.
 */
#include "rooms/ParkingFields.h"

#include "characters/AICarCustomer.h"
#include "characters/AIParkingStaff.h"
#include "characters/Camels.h"
#include "platform/Animator.h"
#include "platform/WorldDisplay.h"
#include "rooms/ParkingLotControl.h"
#include "rooms/SceneProps.h"
#include "rooms/TellerFields.h"

namespace mh {

void RegisterParkingComponents(plat::ComponentRegistry& r) {
    using P = ParkingLotControl;
    // Only settings and scene references are listed. Running state such as the car count, the
    // queues and the night flag is left out, because ParkingLotControl rebuilds it each morning in
    // StartGame.
    r.Register<P>("ParkingLotControl")
        .Field("m_maxSlot", &P::m_maxSlot)
        .Field("m_posQueue", &P::m_posQueue)
        .Field("m_posInLot", &P::m_posInLot)
        .Field("m_posOutLot", &P::m_posOutLot)
        .Field("m_posOutQueue", &P::m_posOutQueue)
        .Field("m_listPosStartCustomerCar", &P::m_listPosStartCustomerCar)
        .Field("m_time", &P::m_time)
        .Field("m_colorText", &P::m_colorText)
        .Field("m_barrier", &P::m_barrier)
        .Field("m_arrText", &P::m_arrText)
        .Field("m_iconNoEnterSign", &P::m_iconNoEnterSign)
        .Field("m_rateSpawnCustomer", &P::m_rateSpawnCustomer)
        .Field("m_SkipParking", &P::m_SkipParking)
        .Field("m_pointGate", &P::m_pointGate)
        .Field("m_Gates", &P::m_Gates)
        .Field("m_parkingStaff", &P::m_parkingStaff)
        .Field("m_timeSpawnCarNight", &P::m_timeSpawnCarNight)
        .Field("m_evenChangeSkin", &P::m_evenChangeSkin);
    // The box and gap sizes are data, so a prefab can adjust them per vehicle without a code
    // change.
    r.Register<AICarCustomer>("AICarCustomer")
        .Field("m_boxHalf", &AICarCustomer::m_boxHalf)
        .Field("m_boxAhead", &AICarCustomer::m_boxAhead)
        .Field("m_boxHalfCamel", &AICarCustomer::m_boxHalfCamel)
        .Field("m_gap", &AICarCustomer::m_gap)
        .Field("m_listModel", &AICarCustomer::m_listModel)
        .Field("m_camels", &AICarCustomer::m_camels);
    r.Register<Camels>("Camels")
        .Field("m_CamelAnim", &Camels::m_CamelAnim)
        .Field("m_HumanAnim", &Camels::m_HumanAnim)
        .Field("m_listSkin", &Camels::m_listSkin)
        .Field("m_torch", &Camels::m_torch)
        .Field("m_effectTorch", &Camels::m_effectTorch);
    // A street walker is a car customer on foot: its box is a person's.
    r.Register<AIHumanMoveOutSide>("AIHumanMoveOutSide")
        .Field("m_boxHalf", &AIHumanMoveOutSide::m_boxHalf)
        .Field("m_boxAhead", &AIHumanMoveOutSide::m_boxAhead)
        .Field("m_lamp", &AIHumanMoveOutSide::m_lamp);
    // It has no fields to fill, but the type name must still be known before a file can name it.
    r.Register<AICarMoveNight>("AICarMoveNight");
    r.Register<AIParkingStaff>("AIParkingStaff")
        .Field("m_posStart", &AIParkingStaff::m_posStart)
        .Field("m_posStand", &AIParkingStaff::m_posStand);
}

}  // namespace mh
