#pragma once
// The registration of the parking lot's component types (the lot, its
// customer cars, the street traffic and the attendant) with their serialised fields, for scene and
// prefab files.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers ParkingLotControl, AICarCustomer, AICarMoveNight and
/// AIParkingStaff. Safe to call more than once; call it before loading scene
/// files.
void RegisterParkingComponents(plat::ComponentRegistry& r);

}  // namespace mh
