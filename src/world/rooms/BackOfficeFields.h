#pragma once
// The registration of the back-office component types (the intern room, the
// appraisal rooms, their interns and appraisers) with their serialised fields.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers InternControl, FileAssessmentControl, ObjectEvaluationControl,
/// AIIntern, AIAssessment and AIEvaluation. Safe to call more than once; call it before loading
/// scene files.
void RegisterBackOfficeComponents(plat::ComponentRegistry& r);

}  // namespace mh
