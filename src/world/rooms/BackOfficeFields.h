#pragma once
// The registration of the back-office component types (the appraisal rooms
// and their appraisers) with their serialised fields.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers FileAssessmentControl, ObjectEvaluationControl, AIAssessment and
/// AIEvaluation. Safe to call more than once; call it before loading scene files.
void RegisterBackOfficeComponents(plat::ComponentRegistry& r);

}  // namespace mh
