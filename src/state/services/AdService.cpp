/*
 * Holds the shared ad service in one function-local static slot, filled on first use.
 */
#include "services/AdService.h"

#include "services/SimulatedAdService.h"

namespace mh {
namespace {
std::shared_ptr<IAdService>& Installed() {
    static std::shared_ptr<IAdService> service;
    return service;
}
}  // namespace

std::shared_ptr<IAdService> IAdService::Get() {
    // Also runs after a null Install, which is how the default comes back.
    if (!Installed()) Installed() = std::make_shared<SimulatedAdService>();
    return Installed();
}

void IAdService::Install(std::shared_ptr<IAdService> service) {
    Installed() = std::move(service);
}

}  // namespace mh
