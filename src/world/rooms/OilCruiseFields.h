#pragma once
// The registration of the oil rooms' and the cruise ship's component types
// (controllers, pumps, money emitters, guests, the tender boat, the party
// visitors and decor) with their serialised fields, for scene and prefab files.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers OilRig, OilRigComplex, OilPump, OilPumpEvent, CruiseControl,
/// CruiseMoney, CruiseCustomer, AICruiseSmall, AIEntertainmentCustomer,
/// DiscoPlay and RotateDisco. Safe to call more than once; call it before
/// loading scene files.
void RegisterOilCruiseComponents(plat::ComponentRegistry& r);

}  // namespace mh
