/*
 * Converts the laundry's two list records to and from JSON, and tells the component registry which
 * members of the laundry components scene files can set. One helper does the reading for both
 * records and takes two shapes, while writing yields the object shape alone. In the registration,
 * a string key is paired with a member pointer. The strings are therefore the file format:
 * changing one cuts off existing scenes, while renaming a member needs just its pointer updated.
 */
#include "rooms/LaundryFields.h"

#include "characters/LaundryCrew.h"
#include "platform/Particles.h"
#include "rooms/RoomFields.h"
#include "rooms/RoomModels.h"

namespace plat {
namespace {

/// A record holding one list: {"<member>": [...]} or just [...].
template <typename List>
bool ReadListRecord(const Json& j, const char* member, List& out, const FieldContext& ctx) {
    // The list codec's own result goes back to the caller here. In the object form below, true
    // means that an object was found, whatever became of its member.
    if (j.is_array()) return FieldCodec<List>::Read(j, out, ctx);
    // A value that is neither an array nor an object, such as a number, ends here with false
    // before `out` is touched.
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, member, out, ctx);
    return true;
}

}  // namespace

// The key has to stay the same as the one in Write, or a saved record would come back without its
// list.
bool FieldCodec<mh::MoneyLaunderingStaff>::Read(const Json& j, mh::MoneyLaunderingStaff& out,
                                                const FieldContext& ctx) {
    return ReadListRecord(j, "m_listStaff", out.m_listStaff, ctx);
}

// A record read from a bare ["a"] is written as {"m_listStaff": ["a"]}, so loading and saving can
// change its shape but not its meaning. The decltype names the member's declared type without the
// const of `v`, which selects the same list codec that Read uses.
Json FieldCodec<mh::MoneyLaunderingStaff>::Write(const mh::MoneyLaunderingStaff& v,
                                                 const FieldContext& ctx) {
    return Json{{"m_listStaff", FieldCodec<decltype(v.m_listStaff)>::Write(v.m_listStaff, ctx)}};
}

// Shares the helper with the staff record, so both accept the same two shapes and fail alike; just
// the key differs.
bool FieldCodec<mh::DoorWashingMachine>::Read(const Json& j, mh::DoorWashingMachine& out,
                                              const FieldContext& ctx) {
    return ReadListRecord(j, "m_listDoor", out.m_listDoor, ctx);
}

// The object form is written here too, under the key that Read looks up.
Json FieldCodec<mh::DoorWashingMachine>::Write(const mh::DoorWashingMachine& v,
                                               const FieldContext& ctx) {
    return Json{{"m_listDoor", FieldCodec<decltype(v.m_listDoor)>::Write(v.m_listDoor, ctx)}};
}

}  // namespace plat

namespace mh {

void RegisterLaundryComponents(plat::ComponentRegistry& r) {
    // A field whose type involves one of the two records finds its codec by template
    // specialisation. The specialisations must be declared before this registration is
    // instantiated, which the include of rooms/LaundryFields.h ensures.
    r.Register<MoneyLaundering>("MoneyLaundering")
        .Field("m_listTrolley", &MoneyLaundering::m_listTrolley)
        .Field("m_listStaff", &MoneyLaundering::m_listStaff)
        .Field("m_listMoneyLine", &MoneyLaundering::m_listMoneyLine)
        .Field("m_listDoorWashingMachine", &MoneyLaundering::m_listDoorWashingMachine)
        .Field("m_listTransformMoneyPaper", &MoneyLaundering::m_listTransformMoneyPaper)
        .Field("m_listDirtyMoney", &MoneyLaundering::m_listDirtyMoney)
        .Field("m_listGuard", &MoneyLaundering::m_listGuard)
        .Field("m_listFxFan", &MoneyLaundering::m_listFxFan)
        .Field("m_listWashingMachine", &MoneyLaundering::m_listWashingMachine)
        .Field("m_listFxWashing", &MoneyLaundering::m_listFxWashing)
        .Field("m_posEndMoneyPaper", &MoneyLaundering::m_posEndMoneyPaper)
        .Field("m_Truck", &MoneyLaundering::m_Truck)
        .Field("m_wall", &MoneyLaundering::m_wall)
        .Field("m_beltDirection", &MoneyLaundering::m_beltDirection)
        .Field("m_maxMoney", &MoneyLaundering::m_maxMoney)
        .Field("m_timeTrolleyMoveBack", &MoneyLaundering::m_timeTrolleyMoveBack);
    r.Register<MoneyPaper>("MoneyPaper").Field("m_speedMove", &MoneyPaper::m_speedMove);
    r.Register<FanMoneyLaundry>("FanMoneyLaundry").Field("m_speed", &FanMoneyLaundry::m_speed);
    r.Register<AITrolley>("AITrolley")
        .Field("m_id", &AITrolley::m_id)
        .Field("m_speed", &AITrolley::m_speed)
        .Field("m_Money", &AITrolley::m_Money)
        .Field("m_StartPoint", &AITrolley::m_StartPoint)
        .Field("m_QueuePoint", &AITrolley::m_QueuePoint)
        .Field("m_SlotPoint", &AITrolley::m_SlotPoint)
        .Field("m_OutPoint", &AITrolley::m_OutPoint);
    r.Register<AILaundryPerson>("AILaundryPerson")
        .Field("m_id", &AILaundryPerson::m_id)
        .Field("m_speed", &AILaundryPerson::m_speed)
        .Field("m_startPos", &AILaundryPerson::m_startPos)
        .Field("m_workingPos", &AILaundryPerson::m_workingPos)
        .Field("m_posWashing", &AILaundryPerson::m_posWashing)
        .Field("m_OnWashingMachine", &AILaundryPerson::m_OnWashingMachine);
    // The last key is plain `time`, without the m_ prefix of its neighbours, and scene files have
    // to spell it that way.
    r.Register<AITruckMoneyLaundering>("AITruckMoneyLaundering")
        .Field("m_speed", &AITruckMoneyLaundering::m_speed)
        .Field("m_posStart", &AITruckMoneyLaundering::m_posStart)
        .Field("m_posOutBank", &AITruckMoneyLaundering::m_posOutBank)
        .Field("m_listPosStart", &AITruckMoneyLaundering::m_listPosStart)
        .Field("m_truckTank", &AITruckMoneyLaundering::m_truckTank)
        .Field("m_listMoney", &AITruckMoneyLaundering::m_listMoney)
        .Field("m_pointMoneyIn", &AITruckMoneyLaundering::m_pointMoneyIn)
        .Field("m_listFx", &AITruckMoneyLaundering::m_listFx)
        .Field("time", &AITruckMoneyLaundering::time);
    // Keys are case-sensitive: the guard's is m_PosOutBank with a capital P, the truck's above is
    // m_posOutBank, and one can't stand in for the other.
    r.Register<AIGuardMoneyLaundry>("AIGuardMoneyLaundry")
        .Field("m_speed", &AIGuardMoneyLaundry::m_speed)
        .Field("m_PosOutBank", &AIGuardMoneyLaundry::m_PosOutBank)
        .Field("m_listPosIn", &AIGuardMoneyLaundry::m_listPosIn)
        .Field("m_isWatch", &AIGuardMoneyLaundry::m_isWatch);
    r.Register<DirtyMoneyHeap>("DirtyMoneyHeap")
        .Field("m_posMoveIn", &DirtyMoneyHeap::m_posMoveIn)
        .Field("m_posWash", &DirtyMoneyHeap::m_posWash)
        .Field("m_moveDirection", &DirtyMoneyHeap::m_moveDirection)
        .Field("m_speedMove", &DirtyMoneyHeap::m_speedMove);
}

}  // namespace mh
