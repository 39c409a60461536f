#pragma once
// The registration of the back-office component types (the intern room, the
// appraisal rooms, the vault, their interns, appraisers and safe boxes) with
// their serialised fields.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers InternControl, FileAssessmentControl, ObjectEvaluationControl,
/// VaultControl, AIIntern, AIAssessment, AIEvaluation and SafeBox. Safe to call more than once;
/// call it before loading scene files.
void RegisterBackOfficeComponents(plat::ComponentRegistry& r);

}  // namespace mh
