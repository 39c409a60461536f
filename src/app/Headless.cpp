#include "app/Headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AdStandIn.h"
#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "app/DayReport.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavigationSystem.h"
#include "platform/PlayerPrefs.h"
#include "platform/WallClock.h"
#include "progression/TutorialControl.h"
#include "services/CloudDatabase.h"
#include "services/CloudManager.h"
#include "ui/HudTargets.h"
#include "ui/PlayScene.h"
#include "ui/StartupTrace.h"
#include "ui/UIManager.h"

namespace app {
namespace {

// Which field holds the game clock still, for the message of a run that stops.
std::string StillClockField() {
    auto* gm = mh::GameManager::Instance();
    if (!gm) return "no GameManager in the scene";
    const std::string at = " at " + ClockText(gm->m_TimeCount);
    if (gm->m_deltatime == 0) return "GameManager m_deltatime is 0" + at;
    if (plat::Time::timeScale() == 0) return "the engine time scale is 0" + at;
    return "GameManager m_TimeCount stayed" + at;
}

// World `world` is shown, loaded after the count of shown worlds was
// `shownBefore` (the next world's objects can sit at the old one's addresses).
bool Shown(int world, unsigned shownBefore) {
    const mh::GameManager* now = mh::GameManager::Instance();
    return now && mh::GameScreen::appearCount != shownBefore && now->m_idScene == world &&
           now->m_PlayerInfo && mh::PlayScene::isAppear;
}

const char* IncidentName(mh::GameManager::DayIncident i) {
    switch (i) {
        case mh::GameManager::DayIncident::VipLoan:
            return "vip_loan";
        case mh::GameManager::DayIncident::Robbery:
            return "robbery";
        default:
            return "none";
    }
}

// With no autoplayer nobody answers the popups that stop the game clock, so
// each gets the answer of a player who only plays on: the come-back popup is
// collected plain, the VIP loan offer denied. The first answer says so, once.
class DefaultAnswers {
  public:
    explicit DefaultAnswers(bool verbose) : m_verbose(verbose) {}

    void Tick() {
        auto* gm = mh::GameManager::Instance();
        auto* ui = mh::UIManager::Instance();
        // Nobody follows the tutorial here: it is set aside, as a player
        // would leave it, and the bank plays on.
        if (auto* tut = mh::TutorialControl::Find();
            gm && gm->m_onTutorial && tut && !tut->Running().empty()) {
            mh::TutorialControl::SetAside(true);
            tut->Cancel();
            gm->m_onTutorial = false;
            Said("tutorial set aside");
        }
        if (!gm || !ui) return;
        // A timed offer would stand in front of the game for good: declined.
        for (mh::PopupName offer : {mh::PopupName::PopupSaleOff, mh::PopupName::PopupStarterPack,
                                    mh::PopupName::PopupManagerPack})
            if (ui->IsOpen(offer)) {
                ui->HidePopup(offer, true);
                Said("timed offer declined");
            }
        if (gm->m_deltatime != 0) return;
        if (ui->IsOpen(mh::PopupName::PopupComeBack)) {
            if (auto* comeBack = mh::FindTarget<mh::IComeBackPopup>()) {
                comeBack->GetMoney();
            } else {
                ui->HidePopup(mh::PopupName::PopupComeBack, true);
                gm->RestoreDeltatime();
            }
            Said("come-back popup collected");
        } else if (ui->IsOpen(mh::PopupName::PopupLoanEvent)) {
            if (auto* loan = mh::FindTarget<mh::ILoanOffer>())
                loan->OnDeny();
            else
                ui->HidePopup(mh::PopupName::PopupLoanEvent, true);
            Said("VIP loan offer denied");
        }
    }

  private:
    void Said(const char* what) {
        // A warning, not an information line: it shows without --verbose.
        if (!m_told)
            plat::Log::Warning(
                "headless without --autoplay: popups that stop the clock get their default "
                "answer (the come-back collected plain, a VIP loan denied, a timed offer "
                "declined) and bank 1's tutorial is set aside");
        m_told = true;
        if (m_verbose) std::printf("  %s\n", what);
    }
    bool m_verbose;
    bool m_told = false;
};

}  // namespace

int RunHeadless(const Options& o) {
    const auto launched = std::chrono::steady_clock::now();
    std::ofstream report;
    if (!o.reportPath.empty()) {
        report.open(o.reportPath, std::ios::trunc);
        if (!report) {
            std::fprintf(stderr, "moneyhall: cannot write the report to '%s': %s\n",
                         o.reportPath.c_str(), std::strerror(errno));
            return 2;
        }
    }

    InstallAdStandIn(false, true);
    // A headless run steps as fast as it can: its wall clock follows the
    // frames from the start instant, so the run is the same on any machine.
    plat::WallClock::FollowFrames(o.date.value_or(plat::WallClock::UtcNowMs()));
    if (!BootSceneFiles(o)) return 2;

    DayReport day;
    std::optional<AutoPlayer> player;
    if (o.autoplay) player.emplace();
    int daysDone = 0;
    bool started = false;

    auto closeDay = [&] {
        auto* gm = mh::GameManager::Instance();
        if (!gm || !gm->m_PlayerInfo) return;
        if (player) day.AddActions(player->TakeActions());
        const auto events = day.events();
        nlohmann::json line = day.Close(IncidentName(gm->m_lastDayIncident));
        if (player) line["affordable_paying"] = player->AffordablePaying();
        if (!o.quiet) {
            std::printf("%s\n", DayReport::ConsoleLine(line).c_str());
            if (o.verbose) {
                for (auto& [name, minute] : events)
                    std::printf("  %s  %s\n", ClockText(minute).c_str(), name.c_str());
                std::printf("  noon incident: %s\n", line["incident"].get<std::string>().c_str());
            }
            std::fflush(stdout);
        }
        if (report) report << line.dump() << std::endl;  // flushed: a killed run keeps its days
        gm->m_lastDayIncident = mh::GameManager::DayIncident::None;
        ++daysDone;
    };

    mh::EventManager::SetTriggerObserver([&](std::string_view name) {
        // The schedule, not the per-change refreshes (labels, quest progress).
        if (name.starts_with("UpdateText") || name == mh::GameEvents::UpdateTaskComplete.Name())
            return;
        auto* gm = mh::GameManager::Instance();
        if (!gm) return;
        // The day ends when the next one starts, before its day number is counted.
        if (name == mh::GameEvents::DayTime.Name() && started) {
            closeDay();
            // The night was an absence: the player left and comes back now.
            if (o.awayMinutes && *o.awayMinutes > 0) {
                SetAway(gm->m_idScene, *o.awayMinutes);
                gm->OnApplicationFocus(true);
            }
        }
        day.AddEvent(std::string(name), gm->m_TimeCount);
    });

    auto& engine = plat::Engine::Get();
    for (int i = 0; i < 600 && !(mh::GameManager::Instance() && mh::PlayScene::isAppear); ++i)
        engine.Step();
    auto* gm = mh::GameManager::Instance();
    if (!gm || !gm->m_PlayerInfo || !mh::PlayScene::isAppear) {
        std::fprintf(stderr, "moneyhall: the world did not come up; start-up steps:\n");
        for (auto& step : mh::StartupTrace::Steps()) std::fprintf(stderr, "  %s\n", step.c_str());
        return 2;
    }
    engine.Step();  // the start of play finishes at the end of its first frame
    if (o.eventWorld) {
        // --world event: the bank shown first joins the event, whose world
        // the run then plays from its first line.
        EventStart join;
        for (int i = 0; i < 600 && join.Tick() == EventStart::State::Waiting; ++i) engine.Step();
        const unsigned shownBefore = mh::GameScreen::appearCount;
        auto arrived = [&] { return Shown(mh::GlobalConfig::IE_SCENE_ID, shownBefore); };
        if (join.Tick() == EventStart::State::Joined)
            for (int i = 0; i < 600 && !arrived(); ++i) engine.Step();
        if (join.Tick() != EventStart::State::Joined || !arrived()) {
            std::fprintf(stderr, "moneyhall: %s\n",
                         join.Tick() == EventStart::State::NoEvent
                             ? join.message().c_str()
                             : "--world event: the event world did not come up");
            mh::EventManager::SetTriggerObserver(nullptr);
            engine.Quit();
            mh::CloudDatabase::InstallBackend(nullptr);
            plat::PlayerPrefs::Close();
            return 2;
        }
        engine.Step();
        gm = mh::GameManager::Instance();
    }
    const double startSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
    if (o.bench) {
        // Printed at once, so a run that ends at its first frame tells it too.
        std::printf(
            "start to the first frame of play: %.3f s (goal under 0.2 s with the "
            "navigation mesh cache warm)\n",
            startSeconds);
        if (const plat::NavigationSystem* nav = plat::NavigationSystem::Find())
            if (const auto mesh = nav->MeshFor(0)) {
                const long bakeMs = std::lround(mesh->buildMilliseconds());
                const std::string how = mesh->fromCache()
                                            ? std::string("from the cache")
                                            : "baked in " + std::to_string(bakeMs) + " ms";
                std::printf("navigation mesh %016llx: %s\n",
                            static_cast<unsigned long long>(mesh->contentHash()), how.c_str());
            }
        std::fflush(stdout);
    }
    {
        // The start-up's events belong to the first day; its figures start now.
        const auto events = day.events();
        day.Begin(gm->m_PlayerInfo->m_Day, gm->m_idScene);
        for (auto& [name, minute] : events) day.AddEvent(name, minute);
    }
    started = true;
    if (!o.quiet) {
        if (o.verbose) {
            std::printf("Moneyhall headless: start-up\n");
            for (auto& step : mh::StartupTrace::Steps()) std::printf("  %s\n", step.c_str());
        }
        std::printf("world %d, day %d, money %s, starting at %s%s\n", gm->m_idScene,
                    gm->m_PlayerInfo->m_Day,
                    gm->m_PlayerInfo->m_BTotalMoney.To3LengthString().c_str(),
                    ClockText(gm->m_TimeCount).c_str(), player ? ", autoplayed" : "");
    }
    DefaultAnswers answers(o.verbose);
    if (!player) answers.Tick();

    const auto t0 = std::chrono::steady_clock::now();
    const std::int64_t frame0 = plat::Time::frameCount();
    // A day is 17,280 frames at the normal step; a stopped clock must not hang us.
    const std::int64_t frameLimit = static_cast<std::int64_t>(o.days) * 17280 * 4 + 1000;
    while (daysDone < o.days && plat::Time::frameCount() - frame0 < frameLimit) {
        engine.Step();
        if (o.killAtFrame > 0 && plat::Time::frameCount() - frame0 >= o.killAtFrame) {
            // Ended as a killed process ends: no quit, no close, no line for
            // the day under way. The store keeps what each frame committed.
            if (const auto* now = mh::GameManager::Instance(); now && now->m_PlayerInfo && !o.quiet)
                std::printf("killed at frame %d, %s of day %d\n", o.killAtFrame,
                            ClockText(now->m_TimeCount).c_str(), now->m_PlayerInfo->m_Day);
            std::fflush(stdout);
            std::_Exit(0);
        }
        if (!player) {
            answers.Tick();
            continue;
        }
        player->Tick();
        if (const int to = player->TravelledTo()) {
            // The day ends in the bank it was played in; the next line is the
            // new bank's, from its own day.
            const int from = mh::GameManager::Instance()->m_idScene;
            closeDay();
            started = false;
            const unsigned shownBefore = mh::GameScreen::appearCount;
            auto arrived = [&] { return Shown(to, shownBefore); };
            for (int i = 0; i < 600 && !arrived(); ++i) engine.Step();
            if (!arrived()) {
                std::fprintf(stderr, "moneyhall: bank %d did not come up after the map\n", to);
                return 2;
            }
            engine.Step();
            gm = mh::GameManager::Instance();
            const auto events = day.events();
            day.Begin(gm->m_PlayerInfo->m_Day, gm->m_idScene);
            day.SetTravelledFrom(from);
            for (auto& [name, minute] : events) day.AddEvent(name, minute);
            started = true;
            if (!o.quiet) std::printf("travelled from bank %d to bank %d\n", from, to);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::int64_t frames = plat::Time::frameCount() - frame0;
    const std::string stillField = daysDone < o.days ? StillClockField() : std::string();

    // The stalls are read before the engine's objects go.
    std::vector<plat::NavStall> stalls;
    int stallCount = 0;
    float stallSeconds = 0;
    if (const plat::NavigationSystem* nav = plat::NavigationSystem::Find()) {
        stalls = nav->stalls();
        stallCount = nav->stallCount();
        stallSeconds = nav->stallSeconds;
    }

    mh::EventManager::SetTriggerObserver(nullptr);
    engine.Quit();
    // Finishes the cloud writes still in flight, and the newer copy waiting
    // behind them, before the process ends.
    mh::CloudManager::FinishSaves();
    mh::CloudDatabase::InstallBackend(nullptr);
    plat::PlayerPrefs::Close();

    if (daysDone < o.days) {
        std::fprintf(stderr, "moneyhall: the clock stood still (%s); %d of %d days ran\n",
                     stillField.c_str(), daysDone, o.days);
        return 3;
    }
    if (o.bench)
        std::printf(
            "simulated %d game days%s in %.3f s: %.1f game days/s, %.1f us a frame "
            "(%.0f frames/s; goal: 365 autoplayed days of world 4 under 60 s, a developed "
            "bank's frame under 6 us)\n",
            o.days, player ? " autoplayed" : "", seconds, o.days / seconds,
            frames > 0 ? seconds * 1e6 / static_cast<double>(frames) : 0.0, frames / seconds);
    if (o.stuckCheck) {
        std::printf("characters stuck more than %.0f s short of their target: %d\n", stallSeconds,
                    stallCount);
        for (const plat::NavStall& s : stalls)
            std::printf("  %s at (%.2f, %.2f, %.2f) going to (%.2f, %.2f, %.2f) for %.1f s\n",
                        s.agent.c_str(), s.position.x, s.position.y, s.position.z, s.target.x,
                        s.target.y, s.target.z, s.seconds);
        if (stallCount > static_cast<int>(stalls.size()))
            std::printf("  (and %d more)\n", stallCount - static_cast<int>(stalls.size()));
        if (stallCount > 0) return 4;
    }
    return 0;
}

}  // namespace app
