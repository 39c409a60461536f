/*
 * Holds the run's simulated ad service in one function-local static, which the installer fills and
 * the getter reads.
 */
#include "app/AdStandIn.h"

namespace app {
namespace {
std::shared_ptr<mh::SimulatedAdService>& Installed() {
    static std::shared_ptr<mh::SimulatedAdService> service;
    return service;
}
}  // namespace

void InstallAdStandIn(bool window, bool fixedFrames) {
    mh::SimulatedAdSettings s;
    s.videoSeconds = window ? kWindowVideoSeconds : 0;
    s.waitForDelivery = fixedFrames;
    // A second call replaces the service, so pointers from AdStandIn() dangle once no other owner
    // remains.
    Installed() = std::make_shared<mh::SimulatedAdService>(std::move(s));
    mh::IAdService::Install(Installed());
}

mh::SimulatedAdService* AdStandIn() {
    return Installed().get();
}

}  // namespace app
