#pragma once
// The registration of the VIP loan office's component types (the controller,
// its helicopter and its four characters) with their serialised fields, for
// scene files.
//
//   VIPInfo  {"m_Id": 0, "m_VipName": "...", "m_Description": "...",
//             "m_CardStar": "picture", "m_Icon": "picture"}

#include "platform/ComponentRegistry.h"
#include "rooms/LoanControl.h"

namespace plat {

template <>
struct FieldCodec<mh::VIPInfo> {
    static bool Read(const Json& j, mh::VIPInfo& out, const FieldContext& ctx);
    static Json Write(const mh::VIPInfo& v, const FieldContext& ctx);
};

}  // namespace plat

namespace mh {

/// Registers LoanControl, Helicopter, AIBoss, AICelebirty, AISecretary and
/// AIVipLoanSecurity. Safe to call more than once; call it before loading
/// scene files.
void RegisterLoanComponents(plat::ComponentRegistry& r);

}  // namespace mh
