/*
 * Ties the members of the loan office's components to the keys they have in scene files. The codec
 * turns one visitor entry into a VIPInfo and back, and the registration lists, per component type,
 * the members a scene may fill. Each key spells its member's name, so a key changed here no longer
 * matches the scenes already written.
 */
#include "rooms/LoanFields.h"

#include "characters/AILoanOffice.h"
#include "platform/Particles.h"
#include "rooms/RoomFields.h"
#include "ui/SceneFields.h"

namespace plat {

// Once the value has passed the object check, the entry counts as read, whatever became of its
// single members.
bool FieldCodec<mh::VIPInfo>::Read(const Json& j, mh::VIPInfo& out, const FieldContext& ctx) {
    if (!detail::ExpectObject(j, ctx)) return false;
    detail::ReadMember(j, "m_Id", out.m_Id, ctx);
    detail::ReadMember(j, "m_VipName", out.m_VipName, ctx);
    detail::ReadMember(j, "m_Description", out.m_Description, ctx);
    detail::ReadMember(j, "m_CardStar", out.m_CardStar, ctx);
    detail::ReadMember(j, "m_Icon", out.m_Icon, ctx);
    return true;
}

// Writes the same five keys that Read takes, so a written entry can be read back; a member added
// to VIPInfo has to go into both.
Json FieldCodec<mh::VIPInfo>::Write(const mh::VIPInfo& v, const FieldContext&) {
    return Json{{"m_Id", v.m_Id},
                {"m_VipName", v.m_VipName},
                {"m_Description", v.m_Description},
                {"m_CardStar", v.m_CardStar},
                {"m_Icon", v.m_Icon}};
}

}  // namespace plat

namespace mh {

void RegisterLoanComponents(plat::ComponentRegistry& r) {
    // The current deal, the counters and the working flags are left out, so a scene file can't
    // preset them.
    r.Register<LoanControl>("LoanControl")
        .Field("m_Boss", &LoanControl::m_Boss)
        .Field("m_Celebirty", &LoanControl::m_Celebirty)
        .Field("m_Helicopter", &LoanControl::m_Helicopter)
        .Field("m_Secretary", &LoanControl::m_Secretary)
        .Field("m_vipLoanSecurity", &LoanControl::m_vipLoanSecurity)
        .Field("m_fxAccept", &LoanControl::m_fxAccept)
        .Field("m_listLoanInfo", &LoanControl::m_listLoanInfo);
    // The running rotor state and m_landed stay unregistered: a scene gives the parts, the two
    // poses and the full speed.
    r.Register<Helicopter>("Helicopter")
        .Field("m_Blade", &Helicopter::m_Blade)
        .Field("m_BladeSmall", &Helicopter::m_BladeSmall)
        .Field("m_speedRotate", &Helicopter::m_speedRotate)
        .Field("m_posIn", &Helicopter::m_posIn)
        .Field("m_posOut", &Helicopter::m_posOut);
    r.Register<AIBoss>("AIBoss")
        .Field("m_EventPoint", &AIBoss::m_EventPoint)
        .Field("m_golfPoint", &AIBoss::m_golfPoint)
        .Field("m_BossGolfPoint", &AIBoss::m_BossGolfPoint)
        .Field("m_pointHoleGolf", &AIBoss::m_pointHoleGolf)
        .Field("m_pointShakeHand", &AIBoss::m_pointShakeHand)
        .Field("m_listPosRandom", &AIBoss::m_listPosRandom)
        .Field("m_listPoint", &AIBoss::m_listPoint)
        .Field("m_pen", &AIBoss::m_pen)
        .Field("m_phone", &AIBoss::m_phone)
        .Field("m_golfClubs", &AIBoss::m_golfClubs)
        .Field("m_golfball", &AIBoss::m_golfball);
    r.Register<AICelebirty>("AICelebirty")
        .Field("m_listPoint", &AICelebirty::m_listPoint)
        .Field("m_listSkin", &AICelebirty::m_listSkin)
        .Field("m_shadows", &AICelebirty::m_shadows);
    r.Register<AISecretary>("AISecretary")
        .Field("m_listPoint", &AISecretary::m_listPoint)
        .Field("m_model", &AISecretary::m_model)
        .Field("m_shadows", &AISecretary::m_shadows);
    r.Register<AIVipLoanSecurity>("AIVipLoanSecurity")
        .Field("m_startPos", &AIVipLoanSecurity::m_startPos)
        .Field("m_workingPos", &AIVipLoanSecurity::m_workingPos)
        .Field("m_gun", &AIVipLoanSecurity::m_gun);
}

}  // namespace mh
