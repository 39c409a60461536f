#include "app/Boot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/SceneRegistry.h"
#include "core/FileManagers.h"
#include "core/LocalizeManager.h"
#include "core/SaveKeys.h"
#include "core/TimeControl.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "progression/TutorialControl.h"
#include "services/Analytics.h"
#include "services/CloudManager.h"
#include "services/NetworkTimeClient.h"

namespace app {

bool PrepareDataFolder(const Options& o, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path dir = o.dataDir.empty() ? plat::Application::persistentDataPath() : o.dataDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        error = "the data folder '" + dir.string() + "' cannot hold the save: " +
                (fs::exists(dir) ? std::string("a file has that name")
                 : ec            ? ec.message()
                                 : std::string("it cannot be made"));
        return false;
    }
    return true;
}

void SetUpFolders(const Options& o) {
    if (!o.dataDir.empty()) plat::Application::SetPersistentDataPath(o.dataDir);
    if (!o.dataRoot.empty()) plat::Application::SetDataRoot(o.dataRoot);
    mh::LocalizeManager::SetLanguageOverride(o.language);
    plat::Random::InitState(o.seed);
    mh::TutorialControl::SetAside(o.noTutorial);
    // Without a store the game still runs, in memory; Open says why.
    plat::PlayerPrefs::OpenDefault();
    // Analytics events go to a file in the data folder, through the gate of
    // the cloud start-up.
    static mh::JsonLinesAnalytics analytics(plat::Application::persistentDataPath() + "/" +
                                            mh::JsonLinesAnalytics::kDefaultFile);
    mh::Analytics::Install(&analytics);
    mh::CloudManager::InstallAnalyticsGate();
    // A world never plays from a faulty table: the game stops at its start,
    // naming the file and line. Nothing has been loaded or changed yet, so
    // the store is closed as it was and the process ends at once.
    mh::FileManagers::CheckTablesOnLoad([](const mh::TableIssue& issue) {
        std::fprintf(stderr, "moneyhall: data table %s; the game cannot start\n",
                     issue.ToString().c_str());
        plat::PlayerPrefs::Close();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(kTableFaultExit);
    });
}

void SetAway(int world, int minutes) {
    mh::TimeControl::WriteTimestamp(
        mh::SaveKeys::Key("TimeQuit", world),
        mh::TimeControl::TrustedNowMs() - static_cast<std::int64_t>(minutes) * 60000);
}

bool BootSceneFiles(const Options& o) {
    SetUpFolders(o);
    // --world N plays bank N from now on, as choosing it on the world map does.
    if (o.world) plat::PlayerPrefs::SetInt("CurrentIdScene", *o.world);
    if (o.awayMinutes) SetAway(ChooseWorld(o), *o.awayMinutes);
    mh::NetworkTimeClient::SetStartOverride(o.date);
    mh::BootGame();
    return true;
}

int ChooseWorld(const Options& o) {
    int world = o.world.value_or(plat::PlayerPrefs::GetInt("CurrentIdScene", 1));
    return world < 1 || world > 4 ? 1 : world;
}

}  // namespace app
