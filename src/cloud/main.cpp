// moneyhall-cloud: the shared cloud service (see CloudService.h for its API
// and CloudConfig.h for its settings).
//   moneyhall-cloud [--config FILE]
#include <csignal>
#include <cstring>
#include <iostream>

#include "CloudService.h"

namespace {
mh::cloud::CloudService* g_service = nullptr;
void OnSignal(int) {
    if (g_service) g_service->Stop();
}
}  // namespace

int main(int argc, char** argv) {
    std::string configPath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            configPath = argv[++i];
        } else {
            std::cerr << "usage: moneyhall-cloud [--config FILE]\n"
                         "settings come from FILE (JSON) and the MONEYHALL_* environment; "
                         "see the README\n";
            return 2;
        }
    }
    mh::cloud::CloudConfig config;
    std::string error;
    if (!mh::cloud::LoadCloudConfig(configPath, mh::cloud::ProcessEnvironment(), config, error)) {
        std::cerr << "moneyhall-cloud: " << error << "\n";
        return 2;
    }
    // Lines go to standard output so a parent reading the port sees them at once.
    mh::cloud::CloudService service(
        std::move(config), [](const std::string& line) { std::cout << line << std::endl; });
    if (!service.Start(error)) {
        std::cerr << "moneyhall-cloud: " << error << "\n";
        return 1;
    }
    g_service = &service;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    service.Serve();
    return 0;
}
