/*
 * Holds one process-wide sign-in service, built on first use by Get and replaced or cleared by
 * Install. The development service queues its answers for the main thread instead of calling back
 * inside Login or GraphGet.
 */
#include "services/SocialSignIn.h"

#include <cstdlib>

#include "nlohmann/json.hpp"
#include "platform/Dispatcher.h"

namespace mh {
namespace {

std::shared_ptr<ISocialSignIn>& Installed() {
    static std::shared_ptr<ISocialSignIn> service;
    return service;
}

std::shared_ptr<ISocialSignIn> MakeDefault() {
    const char* dev = std::getenv("MH_DEV_SIGNIN");
    std::string spec = dev ? dev : "";
    auto colon = spec.find(':');
    // The text splits at its first colon: "7:Ann:B" gives id "7" and name "Ann:B". ":Ann" gives an
    // empty id, which Login answers as cancelled.
    if (spec.empty() || colon == std::string::npos) return std::make_shared<ISocialSignIn>();
    return std::make_shared<DevSocialSignIn>(spec.substr(0, colon), spec.substr(colon + 1));
}

}  // namespace

ISocialSignIn& ISocialSignIn::Get() {
    if (!Installed()) Installed() = MakeDefault();
    return *Installed();
}

void ISocialSignIn::Install(std::shared_ptr<ISocialSignIn> service) {
    Installed() = std::move(service);
}

void DevSocialSignIn::Login(const std::string&, std::function<void(std::string)> done) {
    // Captures the shared flag and not `this`, so the queued answer can outlive the service.
    plat::MainThreadDispatcher::Enqueue(
        [loggedIn = m_loggedIn, ok = !m_id.empty(), done = std::move(done)] {
            *loggedIn = ok;
            done(ok ? std::string() : std::string("cancelled"));
        });
}

void DevSocialSignIn::GraphGet(const std::string&, std::function<void(std::string)> done) {
    nlohmann::json me = {{"id", m_id}, {"name", m_name}};
    plat::MainThreadDispatcher::Enqueue([done = std::move(done), text = me.dump()] { done(text); });
}

}  // namespace mh
