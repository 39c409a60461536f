/*
 * Tells the component registry which oil room and cruise ship types exist and which of their
 * members a scene or prefab file may fill. RegisterOilCruiseComponents does all the work in one
 * pass over the registry it is given. Two templates hold the field lists shared by similar types:
 * the twin oil controllers, and the two characters that wander between target points. Each field
 * string is paired with a member pointer, so a renamed member stops compiling while a mistyped
 * string does not.
 */
#include "rooms/OilCruiseFields.h"

#include "characters/AICruiseSmall.h"
#include "characters/AIEntertainmentCustomer.h"
#include "characters/AIWanderer.h"
#include "characters/CruiseCustomer.h"
#include "rooms/CruiseControl.h"
#include "rooms/OilRig.h"
#include "rooms/PartyDecor.h"
#include "rooms/Room.h"
#include "rooms/TellerFields.h"
#include "rooms/UpgradeObject.h"
#include "ui/SceneFields.h"

namespace mh {
namespace {

// The two lists are members of OilRoomControl, yet the registry needs the concrete type to create,
// so each controller passes itself as C and reaches the inherited members through it.
template <typename C>
void RegisterOilRoom(plat::ComponentRegistry& r, const char* type) {
    r.Register<C>(type)
        .Field("m_listEngineer", &C::m_listEngineer)
        .Field("m_listPump", &C::m_listPump);
}

// Returns the registration instead of ending it, so a caller can chain fields that only its own
// type has.
template <typename C>
auto RegisterWanderer(plat::ComponentRegistry& r, const char* type) {
    return r.Register<C>(type)
        .Field("m_listTargetTranform", &C::m_listTargetTranform)
        .Field("m_roomPoint", &C::m_roomPoint)
        .Field("m_PointOutBank", &C::m_PointOutBank)
        .Field("m_id", &C::m_id);
}

}  // namespace

void RegisterOilCruiseComponents(plat::ComponentRegistry& r) {
    // Only the scene's object lists are registered for the oil controllers. Cycle time and income
    // are left out because GameAppear takes them from the player's stats.
    RegisterOilRoom<OilRig>(r, "OilRig");
    RegisterOilRoom<OilRigComplex>(r, "OilRigComplex");
    // m_room matters beyond position or bonus: its kind picks the controller that pays the pump.
    // curLv is not listed, as it is running state that starts at 1 and follows the offshore
    // object.
    r.Register<OilPump>("OilPump")
        .Field("m_room", &OilPump::m_room)
        .Field("m_offsetFillSprite", &OilPump::m_offsetFillSprite)
        .Field("m_objectUpgradeOffShore", &OilPump::m_objectUpgradeOffShore)
        .Field("m_arrPosFillSprite", &OilPump::m_arrPosFillSprite);
    r.Register<OilPumpEvent>("OilPumpEvent")
        .Field("m_listLv", &OilPumpEvent::m_listLv)
        .Field("m_listFx", &OilPumpEvent::m_listFx);
    using C = CruiseControl;
    // The strings repeat the members' spelling letter for letter, odd capitals as in
    // m_posSpawnCusTomer included. Correcting one here alone would cut it off from files that use
    // the present spelling.
    r.Register<C>("CruiseControl")
        .Field("m_EntertainmentType", &C::m_EntertainmentType)
        .Field("m_Captain", &C::m_Captain)
        .Field("m_listSailor", &C::m_listSailor)
        .Field("m_CruiseSmall", &C::m_CruiseSmall)
        .Field("m_posSpawnCusTomer", &C::m_posSpawnCusTomer)
        .Field("m_listPointMovePool", &C::m_listPointMovePool)
        .Field("m_listPointMoveRoller", &C::m_listPointMoveRoller)
        .Field("m_listPointOnRoller", &C::m_listPointOnRoller)
        .Field("m_listPointOnPool", &C::m_listPointOnPool)
        .Field("m_listPointOnPoolNotUseRoller", &C::m_listPointOnPoolNotUseRoller)
        .Field("m_listPointMoveOut", &C::m_listPointMoveOut)
        .Field("m_PointMoveInSmallCruise", &C::m_PointMoveInSmallCruise)
        .Field("m_PointMoveOutSmallCruise", &C::m_PointMoveOutSmallCruise)
        .Field("m_InPoint", &C::m_InPoint)
        .Field("m_OutPoint", &C::m_OutPoint)
        .Field("m_djPoint", &C::m_djPoint)
        .Field("m_listChairPoint", &C::m_listChairPoint)
        .Field("m_listFoodPoint", &C::m_listFoodPoint)
        .Field("m_listCruiseMoney", &C::m_listCruiseMoney)
        .Field("m_listDecor", &C::m_listDecor);
    r.Register<CruiseMoney>("CruiseMoney")
        .Field("m_room", &CruiseMoney::m_room)
        .Field("m_offsetFillSprite", &CruiseMoney::m_offsetFillSprite);
    r.Register<CruiseCustomer>("CruiseCustomer")
        .Field("m_shadow", &CruiseCustomer::m_shadow)
        .Field("m_fxSwim", &CruiseCustomer::m_fxSwim);
    r.Register<AICruiseSmall>("AICruiseSmall")
        .Field("m_posStart", &AICruiseSmall::m_posStart)
        .Field("m_posIn", &AICruiseSmall::m_posIn)
        .Field("m_posOut", &AICruiseSmall::m_posOut)
        .Field("m_gateSupport", &AICruiseSmall::m_gateSupport)
        .Field("m_numCustomer", &AICruiseSmall::m_numCustomer)
        .Field("m_speed", &AICruiseSmall::m_speed);
    r.Register<AIEntertainmentCustomer>("AIEntertainmentCustomer")
        .Field("m_InPoint", &AIEntertainmentCustomer::m_InPoint)
        .Field("m_OutPoint", &AIEntertainmentCustomer::m_OutPoint)
        .Field("m_listCustomerSkin", &AIEntertainmentCustomer::m_listCustomerSkin);
    RegisterWanderer<AIOilEngineer>(r, "AIOilEngineer");
    // A sailor has the four shared fields plus these two, while the engineer above needs nothing
    // more.
    RegisterWanderer<AICruiseSailor>(r, "AICruiseSailor")
        .Field("m_isCaptain", &AICruiseSailor::m_isCaptain)
        .Field("m_listSkin", &AICruiseSailor::m_listSkin);
    r.Register<DiscoPlay>("DiscoPlay")
        .Field("m_listColor", &DiscoPlay::m_listColor)
        .Field("m_numRow", &DiscoPlay::m_numRow)
        .Field("m_numCol", &DiscoPlay::m_numCol)
        .Field("m_width", &DiscoPlay::m_width);
    r.Register<RotateDisco>("RotateDisco").Field("m_speed", &RotateDisco::m_speed);
}

}  // namespace mh
