#include "app/Boot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/SceneRegistry.h"
#include "core/FileManagers.h"
#include "core/IngameEventManager.h"
#include "core/LocalizeManager.h"
#include "core/SaveKeys.h"
#include "core/TimeControl.h"
#include "platform/Application.h"
#include "platform/DateText.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "popups/EventScreens.h"
#include "progression/TutorialControl.h"
#include "services/Analytics.h"
#include "services/CloudManager.h"
#include "services/NetworkTimeClient.h"
#include "ui/PlayScene.h"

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

void SetAway(int world, int minutes, std::optional<std::int64_t> now) {
    mh::TimeControl::WriteTimestamp(
        mh::SaveKeys::Key("TimeQuit", world),
        now.value_or(mh::TimeControl::TrustedNowMs()) - static_cast<std::int64_t>(minutes) * 60000);
}

bool BootSceneFiles(const Options& o) {
    SetUpFolders(o);
    // --world N plays bank N from now on, as choosing it on the world map does.
    if (o.world) plat::PlayerPrefs::SetInt("CurrentIdScene", *o.world);
    // An absence is counted back from the time the game starts at (--date).
    if (o.awayMinutes) SetAway(ChooseWorld(o), *o.awayMinutes, o.date);
    mh::NetworkTimeClient::SetStartOverride(o.date);
    mh::BootGame();
    return true;
}

int ChooseWorld(const Options& o) {
    int world = o.world.value_or(plat::PlayerPrefs::GetInt("CurrentIdScene", 1));
    return world < 1 || world > 4 ? 1 : world;
}

namespace {

std::string DayText(std::int64_t ms) {
    const plat::DateText::Civil c = plat::DateText::ToCivil(ms);
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", c.year, c.month, c.day);
    return out;
}

}  // namespace

EventStart::State EventStart::Tick() {
    if (m_state != State::Waiting) return m_state;
    mh::IngameEventManager* m = mh::IngameEventManager::Instance();
    if (!mh::PlayScene::isAppear || !m || m->m_Selections == 0) return m_state;
    const auto now = mh::IngameEventManager::Now();
    if (mh::IngameEventManager::CurrentEvent() && mh::IngameEventManager::IsEventStarted() &&
        !mh::IngameEventManager::IsEventEnded()) {
        ++mh::EventScreenStats::Get().joins;
        if (mh::PlayScene* ps = mh::PlayScene::Instance(); ps && ps->m_Loading)
            ps->m_Loading->SetActive(true);
        m->JoinEvent();
        return m_state = State::Joined;
    }
    m_message = "--world event: no seasonal event can be joined on " +
                (now ? DayText(*now) : std::string("this date")) + "; the events run";
    const char* sep = " ";
    for (const mh::IngameEventConfig& c : mh::IngameEventManager::m_Configs) {
        m_message += sep + c.m_EventName + " from " + DayText(c.m_JoinDate.DayStart()) + " to " +
                     DayText(c.m_EndDate.DayStart() - 1);
        sep = ", ";
    }
    m_message += " (pass a --date inside one)";
    return m_state = State::NoEvent;
}

}  // namespace app
