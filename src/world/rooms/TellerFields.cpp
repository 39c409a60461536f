/*
 * Converts the teller room's nested value types between JSON and memory, and tells the component
 * registry which members are stored under which keys. The codecs come in pairs: Read fills an
 * existing object through detail::ReadMember, and Write builds a JSON object with the same keys.
 * The registration half runs from RegisterTellerComponents, which adds the navigation types first
 * and the room's own types after them. Keys and members are tied together by hand, so a key
 * changed in Read but not in Write no longer matches saved data.
 */
#include "rooms/TellerFields.h"

#include "characters/AIStaff.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"
#include "rooms/RoomFields.h"
#include "ui/SceneFields.h"

namespace plat {

namespace {
using Objects = FieldCodec<std::vector<GameObject*>>;
}  // namespace

// Accepts a bare array, handed straight to the list's own codec, or an object holding the list
// under its key. The array test comes first because the object check that follows ends the read
// for other kinds of value.
bool FieldCodec<mh::ChairLedList>::Read(const Json& j, mh::ChairLedList& out,
                                        const FieldContext& ctx) {
    if (j.is_array())
        return FieldCodec<decltype(out.m_listChairLed)>::Read(j, out.m_listChairLed, ctx);
    if (!detail::ExpectObject(j, ctx)) return false;
    // Nothing from the member read reaches the return value: once j is an object, Read returns
    // true.
    detail::ReadMember(j, "m_listChairLed", out.m_listChairLed, ctx);
    return true;
}

// Writes the object form even if the list was read from a bare array, so loading and saving a
// scene turns the short form into the long one. Read takes both, so the round trip keeps the list.
Json FieldCodec<mh::ChairLedList>::Write(const mh::ChairLedList& v, const FieldContext& ctx) {
    return Json{
        {"m_listChairLed", FieldCodec<decltype(v.m_listChairLed)>::Write(v.m_listChairLed, ctx)}};
}

// There is no bare-array form here, because an array could not say which of the three lists it
// stands for.
bool FieldCodec<mh::CustomerSkin>::Read(const Json& j, mh::CustomerSkin& out,
                                        const FieldContext& ctx) {
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "m_listHead", out.m_listHead, ctx);
    detail::ReadMember(j, "m_listBody", out.m_listBody, ctx);
    detail::ReadMember(j, "m_listHat", out.m_listHat, ctx);
    return true;
}

Json FieldCodec<mh::CustomerSkin>::Write(const mh::CustomerSkin& v, const FieldContext& ctx) {
    return Json{{"m_listHead", Objects::Write(v.m_listHead, ctx)},
                {"m_listBody", Objects::Write(v.m_listBody, ctx)},
                {"m_listHat", Objects::Write(v.m_listHat, ctx)}};
}

// Takes the same two forms as ChairLedList. The elements are skins, so a bare array here holds
// objects, as in [{"m_listHead": [...]}], and not paths.
bool FieldCodec<mh::CustomerSkinTheme>::Read(const Json& j, mh::CustomerSkinTheme& out,
                                             const FieldContext& ctx) {
    using Skins = FieldCodec<decltype(out.m_listCustomerSkin)>;
    if (j.is_array()) return Skins::Read(j, out.m_listCustomerSkin, ctx);
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "m_listCustomerSkin", out.m_listCustomerSkin, ctx);
    return true;
}

Json FieldCodec<mh::CustomerSkinTheme>::Write(const mh::CustomerSkinTheme& v,
                                              const FieldContext& ctx) {
    return Json{{"m_listCustomerSkin",
                 FieldCodec<decltype(v.m_listCustomerSkin)>::Write(v.m_listCustomerSkin, ctx)}};
}

// Needs an object, since the success and fail lists can be told apart only by their keys.
bool FieldCodec<mh::Stuff::ObjStuffOnRoom>::Read(const Json& j, mh::Stuff::ObjStuffOnRoom& out,
                                                 const FieldContext& ctx) {
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "m_listObjectSuccess", out.m_listObjectSuccess, ctx);
    detail::ReadMember(j, "m_listObjectFail", out.m_listObjectFail, ctx);
    return true;
}

Json FieldCodec<mh::Stuff::ObjStuffOnRoom>::Write(const mh::Stuff::ObjStuffOnRoom& v,
                                                  const FieldContext& ctx) {
    return Json{{"m_listObjectSuccess", Objects::Write(v.m_listObjectSuccess, ctx)},
                {"m_listObjectFail", Objects::Write(v.m_listObjectFail, ctx)}};
}

}  // namespace plat

namespace mh {

namespace {

// The strings are the names scene data uses, and the member pointers say where the values go. A
// C++ member can be renamed freely as long as its string stays; changing the string cuts off
// existing scene files.
void RegisterNavigation(plat::ComponentRegistry& r) {
    r.Register<plat::NavMeshSurface>("NavMeshSurface")
        .Field("agentTypeID", &plat::NavMeshSurface::agentTypeID)
        .Field("collectSources", &plat::NavMeshSurface::collectSources);
    r.Register<plat::NavSource>("NavSource")
        .Field("size", &plat::NavSource::size)
        .Field("area", &plat::NavSource::area);
    r.Register<plat::NavAgent>("NavAgent")
        .Field("speed", &plat::NavAgent::speed)
        .Field("acceleration", &plat::NavAgent::acceleration)
        .Field("angularSpeed", &plat::NavAgent::angularSpeed)
        .Field("radius", &plat::NavAgent::radius)
        .Field("height", &plat::NavAgent::height)
        .Field("avoidancePriority", &plat::NavAgent::avoidancePriority)
        .Field("obstacleAvoidance", &plat::NavAgent::obstacleAvoidance)
        .Field("agentTypeID", &plat::NavAgent::agentTypeID);
    r.Register<plat::NavWayPoints>("NavWayPoints")
        .Field("tolerance", &plat::NavWayPoints::tolerance)
        .Field("agentTypeID", &plat::NavWayPoints::agentTypeID);
}

}  // namespace

void RegisterTellerComponents(plat::ComponentRegistry& r) {
    RegisterNavigation(r);
    // The values for m_timeTransaction, m_customerWaitTimeToSlot and m_baseRateSendStuff hold only
    // until TransactionOffice::GameAppear, which replaces them with the player's base stats when a
    // PlayerInfo exists. m_timeSpawnCustomer is not replaced there.
    r.Register<TransactionOffice>("TransactionOffice")
        .Field("m_timeTransaction", &TransactionOffice::m_timeTransaction)
        .Field("m_customerWaitTimeToSlot", &TransactionOffice::m_customerWaitTimeToSlot)
        .Field("m_timeSpawnCustomer", &TransactionOffice::m_timeSpawnCustomer)
        .Field("m_baseRateSendStuff", &TransactionOffice::m_baseRateSendStuff)
        .Field("m_posStaffStart", &TransactionOffice::m_posStaffStart)
        .Field("m_CustomerStartPoint", &TransactionOffice::m_CustomerStartPoint)
        .Field("m_CustomerQueuePoint", &TransactionOffice::m_CustomerQueuePoint)
        .Field("m_CustomerOutPoint", &TransactionOffice::m_CustomerOutPoint)
        .Field("m_posStaffStartPoint", &TransactionOffice::m_posStaffStartPoint)
        .Field("m_WcPos", &TransactionOffice::m_WcPos)
        .Field("m_listSlotStaff", &TransactionOffice::m_listSlotStaff)
        .Field("m_CustomerListSlot", &TransactionOffice::m_CustomerListSlot)
        .Field("m_listQueuePoint", &TransactionOffice::m_listQueuePoint)
        .Field("m_listAtmPoint", &TransactionOffice::m_listAtmPoint)
        .Field("m_listChairPoint", &TransactionOffice::m_listChairPoint)
        .Field("m_listStaff", &TransactionOffice::m_listStaff)
        .Field("m_listChairLed", &TransactionOffice::m_listChairLed)
        .Field("m_arrPosStuff", &TransactionOffice::m_arrPosStuff);
    r.Register<ChairLED>("ChairLED")
        .Field("m_colorOn", &ChairLED::m_colorOn)
        .Field("m_colorOff", &ChairLED::m_colorOff);
    r.Register<AICustomer>("AICustomer")
        .Field("m_type", &AICustomer::m_type)
        .Field("m_listCustomerSkin", &AICustomer::m_listCustomerSkin)
        .Field("m_listSkin", &AICustomer::m_listSkin)
        .Field("m_fxWait", &AICustomer::m_fxWait);
    r.Register<AIStaff>("AIStaff")
        .Field("m_type", &AIStaff::m_type)
        .Field("m_idStaff", &AIStaff::m_idStaff)
        .Field("m_isLeader", &AIStaff::m_isLeader);
    // The list's elements are Stuff::ObjStuffOnRoom values, which is why that type has its own
    // codec above.
    r.Register<Stuff>("Stuff").Field("m_listObjStuffOnRoom", &Stuff::m_listObjStuffOnRoom);
}

}  // namespace mh
