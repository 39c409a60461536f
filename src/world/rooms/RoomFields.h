#pragma once
// How the rooms' serialised fields read and write in scene files, and the
// registration of the rooms' component types.
//
//   enumerations (MH_ENUM)   the member's name ("Vault"), as every game field
//   InforObjectInLevel       {"m_ListObjectLevel": [paths]} or just [paths]
//   GroupManagerTrasform     {"m_posStartAssign": path, "m_posOutBank": path,
//                             "m_posEvent": path, "m_listPosMoveInRoom": [paths],
//                             "m_listPosOnRoom": [paths]}
//   Material                 {"color": [r, g, b, a], "hasColor": true} or just a colour
//   ResearchSpriteList       {"m_researchName": name, "m_sprite": "icon"}

#include <string>

#include "core/EnumUtil.h"
#include "core/ResearchInfo.h"
#include "platform/ComponentRegistry.h"
#include "rooms/Room.h"
#include "rooms/RoomModels.h"
#include "rooms/UpgradeObject.h"
#include "ui/SceneFields.h"

namespace plat {

namespace detail {
/// Reads member `key` of a JSON object into `out` when present; reports it
/// under the key's name.
template <typename T>
void ReadMember(const Json& j, const char* key, T& out, const FieldContext& ctx) {
    auto it = j.find(key);
    if (it == j.end()) return;
    FieldContext sub = ctx;
    sub.error = [&ctx, key](std::string m) { ctx.Error(std::string(key) + ": " + std::move(m)); };
    FieldCodec<T>::Read(*it, out, sub);
}
bool ExpectObject(const Json& j, const FieldContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<mh::InforObjectInLevel> {
    static bool Read(const Json& j, mh::InforObjectInLevel& out, const FieldContext& ctx);
    static Json Write(const mh::InforObjectInLevel& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::GroupManagerTrasform> {
    static bool Read(const Json& j, mh::GroupManagerTrasform& out, const FieldContext& ctx);
    static Json Write(const mh::GroupManagerTrasform& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::Material> {
    static bool Read(const Json& j, mh::Material& out, const FieldContext& ctx);
    static Json Write(const mh::Material& v, const FieldContext& ctx);
};

template <>
struct FieldCodec<mh::ResearchSpriteList> {
    static bool Read(const Json& j, mh::ResearchSpriteList& out, const FieldContext& ctx);
    static Json Write(const mh::ResearchSpriteList& v, const FieldContext& ctx);
};

}  // namespace plat

namespace mh {

/// Registers Room, UpgradeObject, EffecUpgrade, LockRoom, TechnologyControl,
/// the model stand-ins (MeshFilter, MeshRenderer, DespawnAfter), the rooms'
/// popups and AIManager with their serialised fields. Safe to
/// call more than once; call it before loading scene files.
void RegisterRoomComponents();

}  // namespace mh
