#pragma once
// The registration of the print room's component types (the room, its
// printing machine and forklifts) with their serialised fields.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers MoneyPrint, MoneyFactory and AIForkLift. Safe to call more than
/// once; call it before loading scene files.
void RegisterPrintComponents(plat::ComponentRegistry& r);

}  // namespace mh
