#pragma once
// The registration of the print room's and the security room's component
// types (the rooms, the printing machine, forklifts and day guards) with
// their serialised fields.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers MoneyPrint, MoneyFactory, AIForkLift and AIGuard. Safe to call more than
/// once; call it before loading scene files.
void RegisterPrintComponents(plat::ComponentRegistry& r);
/// Registers SecurityControl and AISecurity.
void RegisterSecurityComponents(plat::ComponentRegistry& r);

}  // namespace mh
