/*
 * Connects the decor components to scene and prefab data: each type is registered under a name
 * together with the members that are stored, and a codec converts the preload entries to and from
 * JSON.
 */
#include "rooms/DecorFields.h"

#include "rooms/DayNightDecor.h"

namespace plat {

// Fails only when the JSON value is not an object. The results of the member reads are not
// checked, so a bad member does not reject the entry.
bool FieldCodec<mh::InfoObjectSpawn>::Read(const Json& j, mh::InfoObjectSpawn& out,
                                           const FieldContext& ctx) {
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "_strnName", out._strnName, ctx);
    detail::ReadMember(j, "_numSpawn", out._numSpawn, ctx);
    return true;
}

// The keys must stay the same as in Read, or written entries would not load back.
Json FieldCodec<mh::InfoObjectSpawn>::Write(const mh::InfoObjectSpawn& v, const FieldContext&) {
    return Json{{"_strnName", v._strnName}, {"_numSpawn", v._numSpawn}};
}

}  // namespace plat

namespace mh {

// The strings are the names used in the data, so a C++ member can be renamed as long as its string
// stays. State built at run time, such as the material lists of ChangeMatDayNight, is left out
// because Awake collects it.
void RegisterDecorComponents(plat::ComponentRegistry& r) {
    r.Register<ChangeMatDayNight>("ChangeMatDayNight")
        .Field("m_colorNight", &ChangeMatDayNight::m_colorNight)
        .Field("m_isWater", &ChangeMatDayNight::m_isWater)
        .Field("m_colorDayWater", &ChangeMatDayNight::m_colorDayWater)
        .Field("m_colorNightWater", &ChangeMatDayNight::m_colorNightWater);
    r.Register<StreetLight>("StreetLight").Field("m_light", &StreetLight::m_light);
    r.Register<DoorControl>("DoorControl")
        .Field("m_target", &DoorControl::m_target)
        .Field("m_layerNames", &DoorControl::m_layerNames)
        .Field("m_radiusCast", &DoorControl::m_radiusCast)
        .Field("m_isAutoOpen", &DoorControl::m_isAutoOpen);
    r.Register<AutoDisable>("AutoDisable")
        .Field("_time", &AutoDisable::_time)
        .Field("m_isDespawn", &AutoDisable::m_isDespawn);
    r.Register<SelfRotate>("SelfRotate").Field("speed", &SelfRotate::speed);
    r.Register<FPSDisplay>("FPSDisplay");
    r.Register<PreLoadObjectSpawn>("PreLoadObjectSpawn")
        .Field("m_listObjectSpawn", &PreLoadObjectSpawn::m_listObjectSpawn);
    r.Register<RandomSkin>("RandomSkin")
        .Field("m_usingScene", &RandomSkin::m_usingScene)
        .Field("m_listSkin", &RandomSkin::m_listSkin);
    r.Register<AnimationClipName>("AnimationClipName")
        .Field("m_humanClip", &AnimationClipName::m_humanClip);
}

}  // namespace mh
