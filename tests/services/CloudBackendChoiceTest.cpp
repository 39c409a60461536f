// The game's cloud database: the moneyhall-cloud service when
// MONEYHALL_CLOUD_URL names one, the embedded store otherwise, and a log
// line saying which that carries no credential.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"
#include "services/CloudDatabase.h"
#include "services/EmbeddedCloudBackend.h"
#include "services/RemoteCloudBackend.h"
#include "support/TempDir.h"

namespace mh::test {
namespace {

constexpr const char* kUrlVariable = "MONEYHALL_CLOUD_URL";

struct ChoiceCase {
    const char* what;
    std::optional<std::string> url;  ///< none: the variable unset
    bool remote;
    const char* logged;  ///< a part of the log line
};

TEST(CloudBackendChoice, TheEnvironmentPicksTheBackendAndTheLogNamesNoCredential) {
    TempDir data;
    const std::string oldData = plat::Application::persistentDataPath();
    plat::Application::SetPersistentDataPath(data.path());
    const char* old = std::getenv(kUrlVariable);
    const std::optional<std::string> oldUrl = old ? std::optional<std::string>(old) : std::nullopt;
    std::vector<std::string> lines;
    plat::Log::Sink oldSink =
        plat::Log::SetSink([&](plat::LogLevel, std::string_view m) { lines.emplace_back(m); });

    const ChoiceCase cases[] = {
        {"unset", std::nullopt, false, "embedded store in "},
        {"empty", "", false, "embedded store in "},
        {"plain", "http://127.0.0.1:9", true, "service at http://127.0.0.1:9"},
        {"with a user, a path and a query", "https://player:s3cret@cloud.test:8443/v1?token=t0k#f",
         true, "service at https://cloud.test:8443"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.url)
            setenv(kUrlVariable, c.url->c_str(), 1);
        else
            unsetenv(kUrlVariable);
        CloudDatabase::InstallBackend(nullptr);
        lines.clear();
        std::shared_ptr<CloudBackend> backend = CloudDatabase::Backend();
        EXPECT_EQ(dynamic_cast<RemoteCloudBackend*>(backend.get()) != nullptr, c.remote);
        EXPECT_EQ(dynamic_cast<EmbeddedCloudBackend*>(backend.get()) != nullptr, !c.remote);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        for (const char* secret : {"s3cret", "player", "t0k", "/v1"})
            EXPECT_EQ(lines[0].find(secret), std::string::npos) << lines[0];
        EXPECT_EQ(CloudDatabase::Backend(), backend);  // made once
    }

    CloudDatabase::InstallBackend(nullptr);
    plat::Log::SetSink(oldSink);
    if (oldUrl)
        setenv(kUrlVariable, oldUrl->c_str(), 1);
    else
        unsetenv(kUrlVariable);
    plat::Application::SetPersistentDataPath(oldData);
}

}  // namespace
}  // namespace mh::test
