/*
 * Converts the rooms' serialised structs to and from JSON, and registers the component types with
 * the keys their fields have in scene files. Each Read first checks the shape of the JSON, then
 * hands members to ReadMember, which passes them to the codec of their own type and puts the key
 * in front of any error. A member absent from the JSON keeps the value it had. Write gives the
 * full object form, even where Read also takes a shorter one.
 */
#include "rooms/RoomFields.h"

#include "characters/AIManager.h"
#include "rooms/EffecUpgrade.h"
#include "rooms/LoanControl.h"
#include "rooms/LockRoom.h"
#include "rooms/TechnologyControl.h"

namespace plat {

// The message names no member because ReadMember's context adds the key. Callers stop on false,
// before looking up members.
bool detail::ExpectObject(const Json& j, const FieldContext& ctx) {
    if (j.is_object()) return true;
    ctx.Error("expected an object");
    return false;
}

bool FieldCodec<mh::InforObjectInLevel>::Read(const Json& j, mh::InforObjectInLevel& out,
                                              const FieldContext& ctx) {
    // The short form is the list itself, so the list codec's result is the result here. The
    // decltype keeps the codec matched to the member's type.
    if (j.is_array())
        return FieldCodec<decltype(out.m_ListObjectLevel)>::Read(j, out.m_ListObjectLevel, ctx);
    if (!detail::ExpectObject(j, ctx)) return false;
    // ReadMember returns nothing: a bad list is reported through ctx, and this Read still returns
    // true. True therefore means the outer shape was right, not that every member was read.
    detail::ReadMember(j, "m_ListObjectLevel", out.m_ListObjectLevel, ctx);
    return true;
}

// A level loaded from a bare list is written back as an object; Read takes both.
Json FieldCodec<mh::InforObjectInLevel>::Write(const mh::InforObjectInLevel& v,
                                               const FieldContext& ctx) {
    // Both pairs of braces matter: a list of pairs that start with a string becomes an object,
    // while a single pair of braces would make a two-element array.
    return Json{{"m_ListObjectLevel",
                 FieldCodec<decltype(v.m_ListObjectLevel)>::Write(v.m_ListObjectLevel, ctx)}};
}

bool FieldCodec<mh::GroupManagerTrasform>::Read(const Json& j, mh::GroupManagerTrasform& out,
                                                const FieldContext& ctx) {
    // Anything but an object fails before `out` is touched. After that each key is optional, so a
    // partial object changes only the members it names.
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "m_posStartAssign", out.m_posStartAssign, ctx);
    detail::ReadMember(j, "m_posOutBank", out.m_posOutBank, ctx);
    detail::ReadMember(j, "m_posEvent", out.m_posEvent, ctx);
    detail::ReadMember(j, "m_listPosMoveInRoom", out.m_listPosMoveInRoom, ctx);
    detail::ReadMember(j, "m_listPosOnRoom", out.m_listPosOnRoom, ctx);
    return true;
}

Json FieldCodec<mh::GroupManagerTrasform>::Write(const mh::GroupManagerTrasform& v,
                                                 const FieldContext& ctx) {
    using Points = FieldCodec<std::vector<Transform*>>;
    // These keys must match the ones in Read letter for letter. ReadMember skips an absent key
    // without an error, so a misspelt one would lose its value silently on the next load.
    return Json{{"m_posStartAssign", FieldCodec<Transform*>::Write(v.m_posStartAssign, ctx)},
                {"m_posOutBank", FieldCodec<Transform*>::Write(v.m_posOutBank, ctx)},
                {"m_posEvent", FieldCodec<Transform*>::Write(v.m_posEvent, ctx)},
                {"m_listPosMoveInRoom", Points::Write(v.m_listPosMoveInRoom, ctx)},
                {"m_listPosOnRoom", Points::Write(v.m_listPosOnRoom, ctx)}};
}

bool FieldCodec<mh::Material>::Read(const Json& j, mh::Material& out, const FieldContext& ctx) {
    // A bare colour sets only `color`; hasColor and the property maps keep what they held, which
    // for a new Material means hasColor is true.
    if (j.is_array()) return FieldCodec<Color>::Read(j, out.color, ctx);
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "color", out.color, ctx);
    detail::ReadMember(j, "hasColor", out.hasColor, ctx);
    // Further shader properties: {"colors": {"_DepthGradientShallow": [r, g, b, a]},
    // "floats": {"_EdgeBlend": 0}}.
    if (auto it = j.find("colors"); it != j.end() && it->is_object())
        for (const auto& [name, value] : it->items())
            FieldCodec<Color>::Read(value, out.colors[name], ctx);
    // A "floats" value that is not an object is skipped without an error, as with "colors".
    // Entries are merged into the map: names already there and not in the JSON stay.
    if (auto it = j.find("floats"); it != j.end() && it->is_object())
        for (const auto& [name, value] : it->items())
            FieldCodec<float>::Read(value, out.floats[name], ctx);
    return true;
}

Json FieldCodec<mh::Material>::Write(const mh::Material& v, const FieldContext& ctx) {
    // These two keys are written for every material. textureOffset is not, so a belt's scroll
    // position does not reach the file.
    Json j{{"color", FieldCodec<Color>::Write(v.color, ctx)}, {"hasColor", v.hasColor}};
    // j["colors"] comes into being with the first entry, so a material with no further colours has
    // no "colors" key; "floats" works the same way.
    for (const auto& [name, value] : v.colors)
        j["colors"][name] = FieldCodec<Color>::Write(value, ctx);
    for (const auto& [name, value] : v.floats) j["floats"][name] = value;
    return j;
}

bool FieldCodec<mh::ResearchSpriteList>::Read(const Json& j, mh::ResearchSpriteList& out,
                                              const FieldContext& ctx) {
    if (!detail::ExpectObject(j, ctx)) return false;
    // Goes through the enumeration's codec, so files hold the member's name and do not depend on
    // its number.
    detail::ReadMember(j, "m_researchName", out.m_researchName, ctx);
    detail::ReadMember(j, "m_sprite", out.m_sprite, ctx);
    return true;
}

Json FieldCodec<mh::ResearchSpriteList>::Write(const mh::ResearchSpriteList& v,
                                               const FieldContext& ctx) {
    // The sprite is stored directly, while the research name needs its codec to come out as text.
    return Json{{"m_researchName", FieldCodec<mh::RESEARCH_NAME>::Write(v.m_researchName, ctx)},
                {"m_sprite", v.m_sprite}};
}

}  // namespace plat

namespace mh {

// Each string is the key used in scene files and each pointer the member it fills. Renaming a C++
// member is harmless while its string stays; changing a string cuts off existing files. A field of
// a new struct type also needs a FieldCodec specialisation, declared before it is used here.
void RegisterRoomComponents() {
    auto& r = plat::ComponentRegistry::Get();
    r.Register<Room>("Room")
        .Field("m_type", &Room::m_type)
        .Field("m_listProps", &Room::m_listProps)
        .Field("m_lock", &Room::m_lock)
        .Field("m_speedRotateLock", &Room::m_speedRotateLock)
        .Field("m_listObjHidden", &Room::m_listObjHidden)
        .Field("m_listIconStatus", &Room::m_listIconStatus)
        .Field("m_CanIncome", &Room::m_CanIncome)
        .Field("m_effectChooseRoom", &Room::m_effectChooseRoom)
        .Field("m_offsetZ", &Room::m_offsetZ)
        .Field("m_objClosed", &Room::m_objClosed)
        .Field("m_ManagerTransform", &Room::m_ManagerTransform);
    r.Register<UpgradeObject>("UpgradeObject")
        .Field("m_Room", &UpgradeObject::m_Room)
        .Field("m_StyleUpgrade", &UpgradeObject::m_StyleUpgrade)
        .Field("m_UpgradeName", &UpgradeObject::m_UpgradeName)
        .Field("m_id", &UpgradeObject::m_id)
        .Field("m_StartLevel", &UpgradeObject::m_StartLevel)
        .Field("m_listObjectInLevel", &UpgradeObject::m_listObjectInLevel)
        .Field("m_ListObjectUpgradeModel", &UpgradeObject::m_ListObjectUpgradeModel)
        .Field("m_listMeshLevel", &UpgradeObject::m_listMeshLevel)
        .Field("m_listObjStartAdd", &UpgradeObject::m_listObjStartAdd)
        .Field("m_icon", &UpgradeObject::m_icon)
        .Field("m_isShowValueUpgrade", &UpgradeObject::m_isShowValueUpgrade)
        .Field("m_iconUpgrade", &UpgradeObject::m_iconUpgrade)
        .Field("m_unit", &UpgradeObject::m_unit)
        .Field("m_CheckViewRoom", &UpgradeObject::m_CheckViewRoom)
        .Field("m_listSpIcon", &UpgradeObject::m_listSpIcon)
        .Field("m_colorIcon", &UpgradeObject::m_colorIcon)
        .Field("m_listStrBtnBuy", &UpgradeObject::m_listStrBtnBuy);
    r.Register<EffecUpgrade>("EffecUpgrade")
        .Field("m_colorEffect_1", &EffecUpgrade::m_colorEffect_1)
        .Field("m_colorEffect_2", &EffecUpgrade::m_colorEffect_2)
        .Field("m_timeW", &EffecUpgrade::m_timeW)
        .Field("m_checkTest", &EffecUpgrade::m_checkTest)
        .Field("m_colorNight", &EffecUpgrade::m_colorNight)
        .Field("m_canChangeColorNight", &EffecUpgrade::m_canChangeColorNight);
    // Keys belong to their component type, so this "m_type" is separate from Room's.
    r.Register<LockRoom>("LockRoom")
        .Field("m_type", &LockRoom::m_type)
        .Field("m_strCanUnlock", &LockRoom::m_strCanUnlock)
        .Field("m_strCantUnlock", &LockRoom::m_strCantUnlock)
        .Field("m_txtPrice", &LockRoom::m_txtPrice);
    r.Register<TechnologyControl>("TechnologyControl")
        .Field("m_objNoti", &TechnologyControl::m_objNoti)
        .Field("m_listSpriteTech", &TechnologyControl::m_listSpriteTech);
    r.Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    // Each entry may take either form the Material codec reads. In C++ a renderer starts with one
    // white material that has "_Color".
    r.Register<MeshRenderer>("MeshRenderer").Field("materials", &MeshRenderer::materials);
    r.Register<DespawnAfter>("DespawnAfter").Field("m_seconds", &DespawnAfter::m_seconds);
    // This and LoanControl are registered by name alone: no field of theirs is set from this
    // table.
    r.Register<AIManager>("AIManager");
    r.Register<LoanControl>("LoanControl");
}

}  // namespace mh
