#pragma once
// How the teller room's serialised fields read and write in scene files, and
// the registration of its component types (the room, its customers, tellers,
// shelf items and LED pieces) and of the navigation components they walk on.
//
//   ChairLedList            {"m_listChairLed": [paths]} or just [paths]
//   CustomerSkin            {"m_listHead": [paths], "m_listBody": [paths], "m_listHat": [paths]}
//   CustomerSkinTheme       {"m_listCustomerSkin": [skins]} or just [skins]
//   Stuff::ObjStuffOnRoom   {"m_listObjectSuccess": [paths], "m_listObjectFail": [paths]}

#include "characters/AICustomer.h"
#include "characters/Stuff.h"
#include "platform/ComponentRegistry.h"
#include "rooms/TransactionOffice.h"

namespace plat {

template <>
struct FieldCodec<mh::ChairLedList> {
    static bool Read(const Json& j, mh::ChairLedList& out, const FieldContext& ctx);
    static Json Write(const mh::ChairLedList& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::CustomerSkin> {
    static bool Read(const Json& j, mh::CustomerSkin& out, const FieldContext& ctx);
    static Json Write(const mh::CustomerSkin& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::CustomerSkinTheme> {
    static bool Read(const Json& j, mh::CustomerSkinTheme& out, const FieldContext& ctx);
    static Json Write(const mh::CustomerSkinTheme& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::Stuff::ObjStuffOnRoom> {
    static bool Read(const Json& j, mh::Stuff::ObjStuffOnRoom& out, const FieldContext& ctx);
    static Json Write(const mh::Stuff::ObjStuffOnRoom& v, const FieldContext& ctx);
};

}  // namespace plat

namespace mh {

/// Registers TransactionOffice, ChairLED, AICustomer, AIStaff, Stuff and the
/// navigation components (NavMeshSurface, NavSource, NavAgent, NavWayPoints)
/// with their serialised fields. Safe to call more than once; call it before
/// loading scene files.
void RegisterTellerComponents(plat::ComponentRegistry& r);

}  // namespace mh
