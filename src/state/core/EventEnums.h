#pragma once
// Enumerations of the incidents.

#include "core/EnumUtil.h"

namespace mh {

/// The incident kind, passed to the money-loss rule and the result popup.
MH_ENUM(EventName, INTRUDER = 0, ROBBERY = 1)

}  // namespace mh
