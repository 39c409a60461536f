#pragma once
// The registration of the day and night decor and the scene props
// (rooms/DayNightDecor.h, rooms/SceneProps.h) with their serialised fields,
// for scene and prefab files.

#include "platform/ComponentRegistry.h"
#include "rooms/RoomFields.h"
#include "rooms/SceneProps.h"

namespace plat {

/// A pool preload entry: {"_strnName": "Customer", "_numSpawn": 10}.
template <>
struct FieldCodec<mh::InfoObjectSpawn> {
    static bool Read(const Json& j, mh::InfoObjectSpawn& out, const FieldContext& ctx);
    static Json Write(const mh::InfoObjectSpawn& v, const FieldContext& ctx);
};

}  // namespace plat

namespace mh {

/// Registers ChangeMatDayNight, StreetLight, DoorControl, AutoDisable,
/// SelfRotate, FPSDisplay, PreLoadObjectSpawn, RandomSkin and
/// AnimationClipName. Safe to call more than once; call it before loading
/// scene files.
void RegisterDecorComponents(plat::ComponentRegistry& r);

}  // namespace mh
