/*
 * Ties the incident classes to their serialised form. RegisterHostileComponents gives each class a
 * type name and links each field name to a member, while the FieldCodec pair converts the
 * assistant's nested PosInRoom struct to and from Json.
 */
#include "characters/HostileFields.h"

#include "characters/AICarRobbery.h"
#include "characters/AIEmployeeVip.h"
#include "characters/AIIntruder.h"
#include "characters/AIThief.h"
#include "characters/GunEvent.h"
#include "events/IntruderEvent.h"
#include "events/RobberyEvent.h"
#include "platform/Particles.h"
#include "platform/WorldDisplay.h"
#include "rooms/RoomFields.h"

namespace plat {

bool FieldCodec<mh::AIAssistant::PosInRoom>::Read(const Json& j, mh::AIAssistant::PosInRoom& out,
                                                  const FieldContext& ctx) {
    // Anything but an object is refused here with out left untouched. Past this test the read
    // reports success, whatever the two members held.
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "m_roomType", out.m_roomType, ctx);
    detail::ReadMember(j, "m_listposInRoom", out.m_listposInRoom, ctx);
    return true;
}

Json FieldCodec<mh::AIAssistant::PosInRoom>::Write(const mh::AIAssistant::PosInRoom& v,
                                                   const FieldContext& ctx) {
    // The two keys have to stay the same as those in Read, or an entry written here would not be
    // read back in full.
    return Json{
        {"m_roomType", FieldCodec<mh::ROOM_TYPE>::Write(v.m_roomType, ctx)},
        {"m_listposInRoom", FieldCodec<std::vector<Transform*>>::Write(v.m_listposInRoom, ctx)}};
}

}  // namespace plat

namespace mh {

// The strings are the names used in the serialised data, and the member pointers say where the
// values go. A member can be renamed in C++ while its string stays, but changing a string cuts it
// off from data saved under the old name. Members not listed here take no part in loading.
void RegisterHostileComponents(plat::ComponentRegistry& r) {
    r.Register<RobberyEvent>("RobberyEvent")
        .Field("m_CarRobbery", &RobberyEvent::m_CarRobbery)
        .Field("m_RobberyStartPoint", &RobberyEvent::m_RobberyStartPoint)
        .Field("m_listPosThief", &RobberyEvent::m_listPosThief)
        .Field("m_GroupObject", &RobberyEvent::m_GroupObject)
        .Field("m_effectEvent", &RobberyEvent::m_effectEvent)
        .Field("m_portal", &RobberyEvent::m_portal);
    r.Register<AICarRobbery>("AICarRobbery")
        .Field("m_posInBank", &AICarRobbery::m_posInBank)
        .Field("m_posOutBank", &AICarRobbery::m_posOutBank)
        .Field("m_objShow", &AICarRobbery::m_objShow);
    // Only the gun comes from the data. His post, its index and his robbery are set by code at
    // spawn, and OnEnable takes m_PointOut from his position.
    r.Register<AIThief>("AIThief").Field("m_Gun", &AIThief::m_Gun);
    // Either effect may be left out of the data, since GunEvent tests both pointers before it
    // plays them.
    r.Register<GunEvent>("GunEvent")
        .Field("m_effect", &GunEvent::m_effect)
        .Field("m_effect2", &GunEvent::m_effect2);
    r.Register<IntruderEvent>("IntruderEvent")
        .Field("m_Portal", &IntruderEvent::m_Portal)
        .Field("m_spFill", &IntruderEvent::m_spFill)
        .Field("m_spFillTime", &IntruderEvent::m_spFillTime);
    r.Register<AIIntruder>("AIIntruder")
        .Field("m_posOutBank", &AIIntruder::m_posOutBank)
        .Field("m_posInBank", &AIIntruder::m_posInBank)
        .Field("m_posSafe", &AIIntruder::m_posSafe)
        .Field("m_posMakeMoney", &AIIntruder::m_posMakeMoney)
        .Field("m_model", &AIIntruder::m_model)
        .Field("m_rope", &AIIntruder::m_rope)
        .Field("m_solder", &AIIntruder::m_solder)
        .Field("m_fxSolder", &AIIntruder::m_fxSolder)
        .Field("m_MoneySack", &AIIntruder::m_MoneySack)
        .Field("m_shadow", &AIIntruder::m_shadow)
        .Field("m_listSkin", &AIIntruder::m_listSkin)
        .Field("m_IntruderEvent", &AIIntruder::m_IntruderEvent);
    r.Register<AIEmployeeVip>("AIEmployeeVip")
        .Field("m_listTargetTranform", &AIEmployeeVip::m_listTargetTranform)
        .Field("m_roomPoint", &AIEmployeeVip::m_roomPoint)
        .Field("m_effectSmoke", &AIEmployeeVip::m_effectSmoke);
    r.Register<AIAssistant>("AIAssistant")
        .Field("m_listposInRooms", &AIAssistant::m_listposInRooms)
        .Field("m_PointOutBank", &AIAssistant::m_PointOutBank);
}

}  // namespace mh
