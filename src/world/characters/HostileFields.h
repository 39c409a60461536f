#pragma once
// The registration of the incident characters and the assistant with their
// serialised fields: the robbery and its car and robbers, the night
// incident and its intruder, the event scene's employees, the assistant
// manager.

#include "characters/AIAssistant.h"
#include "platform/ComponentRegistry.h"

namespace plat {

template <>
struct FieldCodec<mh::AIAssistant::PosInRoom> {
    static bool Read(const Json& j, mh::AIAssistant::PosInRoom& out, const FieldContext& ctx);
    static Json Write(const mh::AIAssistant::PosInRoom& v, const FieldContext& ctx);
};

}  // namespace plat

namespace mh {

/// Registers RobberyEvent, AICarRobbery, AIThief, IntruderEvent, AIIntruder,
/// AIEmployeeVip and AIAssistant. Safe to call more than once; call it before loading
/// scene files.
void RegisterHostileComponents(plat::ComponentRegistry& r);

}  // namespace mh
