/*
 * Binds the back-office component types to the type and field names under which their data is
 * registered. Two templates carry the field lists that similar types share, and
 * RegisterBackOfficeComponents supplies the names that differ and adds the remaining types
 * directly. The strings are separate from the C++ names, so renaming a member does not rename its
 * field.
 */
#include "rooms/BackOfficeFields.h"

#include "characters/AIAppraiser.h"
#include "characters/AIIntern.h"
#include "rooms/AppraisalRooms.h"
#include "rooms/InternControl.h"
#include "rooms/RoomFields.h"
#include "rooms/VaultControl.h"
#include "ui/SceneFields.h"

namespace mh {
namespace {

// The two rooms store the same members under different names, which is why three field names are
// parameters: m_posReceiveFile and m_posReceiveObject both end up in m_posReceive.
template <typename C>
void RegisterAppraisalRoom(plat::ComponentRegistry& r, const char* type, const char* staffField,
                           const char* receiveField, const char* spawnField) {
    r.Register<C>(type)
        .Field(staffField, &C::m_listAppraiser)
        .Field("m_listPosOnRoom", &C::m_listPosOnRoom)
        .Field("m_listPosWork", &C::m_listPosWork)
        .Field(receiveField, &C::m_posReceive)
        .Field(spawnField, &C::m_posSpawn)
        .Field("m_posStartAddAI", &C::m_posStartAddAI)
        .Field("m_posPaperShredder", &C::m_posPaperShredder)
        .Field("m_posInVault", &C::m_posInVault)
        .Field("m_posReturnItem", &C::m_posReturnItem)
        .Field("m_startPosStuff", &C::m_startPosStuff)
        .Field("m_timeWaitToMoveInBank", &C::m_timeWaitToMoveInBank);
}

template <typename C>
auto RegisterAppraiser(plat::ComponentRegistry& r, const char* type) {
    // Returning the registration lets a caller chain further fields onto it.
    return r.Register<C>(type).Field("m_id", &C::m_id).Field("m_arrObjTake", &C::m_arrObjTake);
}

}  // namespace

void RegisterBackOfficeComponents(plat::ComponentRegistry& r) {
    RegisterAppraisalRoom<FileAssessmentControl>(r, "FileAssessmentControl", "m_listAiAssessment",
                                                 "m_posReceiveFile", "m_posSpawnAiAssessment");
    RegisterAppraisalRoom<ObjectEvaluationControl>(r, "ObjectEvaluationControl",
                                                   "m_listAiEvaluation", "m_posReceiveObject",
                                                   "m_posSpawnAiEvaluation");
    RegisterAppraiser<AIAssessment>(r, "AIAssessment");
    RegisterAppraiser<AIEvaluation>(r, "AIEvaluation");
    // Interns share the appraisers' two fields and add one of their own through the returned
    // registration.
    RegisterAppraiser<AIIntern>(r, "AIIntern").Field("m_WCPos", &AIIntern::m_WCPos);
    // Each field is tied to its member by pointer, so a wrong member name fails to compile, while
    // a misspelt string does not.
    r.Register<InternControl>("InternControl")
        .Field("m_listIntern", &InternControl::m_listIntern)
        .Field("m_listPosOnRoom", &InternControl::m_listPosOnRoom)
        .Field("m_posOnCouter", &InternControl::m_posOnCouter)
        .Field("m_posAppraisal_File", &InternControl::m_posAppraisal_File)
        .Field("m_posAppraisal_Object", &InternControl::m_posAppraisal_Object)
        .Field("m_posSpawnIntern", &InternControl::m_posSpawnIntern);
    r.Register<VaultControl>("VaultControl")
        .Field("m_saveDay", &VaultControl::m_saveDay)
        .Field("m_listSafeBox", &VaultControl::m_listSafeBox);
    r.Register<SafeBox>("SafeBox").Field("m_id", &SafeBox::m_id).Field("m_door", &SafeBox::m_door);
}

}  // namespace mh
