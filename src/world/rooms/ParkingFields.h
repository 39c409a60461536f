#pragma once
// The registration of the parking lot's component types (the lot and its
// customer cars) with their serialised fields, for scene and prefab files.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers ParkingLotControl and AICarCustomer. Safe to call more than
/// once; call it before loading scene files.
void RegisterParkingComponents(plat::ComponentRegistry& r);

}  // namespace mh
