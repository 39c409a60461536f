#pragma once
// How the laundry's serialised fields read and write in scene files, and the
// registration of its component types (the controller, the bills, the fans
// and the night crew).
//
//   MoneyLaunderingStaff   {"m_listStaff": [paths]} or just [paths]
//   DoorWashingMachine     {"m_listDoor": [paths]} or just [paths]

#include "platform/ComponentRegistry.h"
#include "rooms/MoneyLaundering.h"

namespace plat {

template <>
struct FieldCodec<mh::MoneyLaunderingStaff> {
    static bool Read(const Json& j, mh::MoneyLaunderingStaff& out, const FieldContext& ctx);
    static Json Write(const mh::MoneyLaunderingStaff& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::DoorWashingMachine> {
    static bool Read(const Json& j, mh::DoorWashingMachine& out, const FieldContext& ctx);
    static Json Write(const mh::DoorWashingMachine& v, const FieldContext& ctx);
};

}  // namespace plat

namespace mh {

/// Registers MoneyLaundering, MoneyPaper, FanMoneyLaundry, AITrolley,
/// AILaundryPerson, AITruckMoneyLaundering, AIGuardMoneyLaundry and
/// DirtyMoneyHeap. Safe to call more than once; call it before loading scene
/// files.
void RegisterLaundryComponents(plat::ComponentRegistry& r);

}  // namespace mh
