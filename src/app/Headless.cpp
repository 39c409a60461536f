#include "app/Headless.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "ui/FlyCoin.h"
#include "ui/PlayScene.h"
#include "ui/SoundManager.h"
#include "ui/StartupTrace.h"
#include "ui/UIManager.h"

namespace app {
namespace {

struct DayRecord {
    int day = 0;
    int world = 0;
    std::vector<std::pair<std::string, int>> events;  // name, minute
};

std::string ClockText(int minute) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minute / 60) % 24, minute % 60);
    return buf;
}

// Which field holds the game clock still, for the message of a run that stops.
std::string StillClockField() {
    auto* gm = mh::GameManager::Instance();
    if (!gm) return "no GameManager in the scene";
    const std::string at = " at " + ClockText(gm->m_TimeCount);
    if (gm->m_deltatime == 0) return "GameManager m_deltatime is 0" + at;
    if (plat::Time::timeScale() == 0) return "the engine time scale is 0" + at;
    return "GameManager m_TimeCount stayed" + at;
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

/// FNV-1a over the figures that make up a day's end state.
std::string Checksum(const mh::GameManager& gm, const mh::PlayerInfo& p) {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, size_t n) {
        auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    double money = p.m_BTotalMoney.number;
    auto frames = plat::Time::frameCount();
    mix(&p.m_Day, sizeof p.m_Day);
    mix(&gm.m_TimeCount, sizeof gm.m_TimeCount);
    mix(&money, sizeof money);
    mix(&p.m_BTotalMoney.units, sizeof p.m_BTotalMoney.units);
    mix(&p.m_TotalDiamond, sizeof p.m_TotalDiamond);
    mix(&frames, sizeof frames);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace

int RunHeadless(const Options& o) {
    std::ofstream report;
    if (!o.reportPath.empty()) {
        report.open(o.reportPath, std::ios::trunc);
        if (!report) {
            std::fprintf(stderr, "moneyhall: cannot write the report to '%s': %s\n",
                         o.reportPath.c_str(), std::strerror(errno));
            return 2;
        }
    }

    if (!BootSceneFiles(o)) return 2;

    DayRecord current;
    std::uint64_t coins0 = mh::FlyCoin::CoinsCredited(), sounds0 = mh::SoundManager::SoundsPlayed();
    int daysDone = 0;
    bool started = false;

    auto closeDay = [&] {
        auto* gm = mh::GameManager::Instance();
        if (!gm || !gm->m_PlayerInfo) return;
        mh::PlayerInfo& p = *gm->m_PlayerInfo;
        mh::BigNumber money = p.m_BTotalMoney;
        std::string moneyText = money.To3LengthString();
        const char* incident = IncidentName(gm->m_lastDayIncident);
        if (!o.quiet) {
            std::printf("Day %d (world %d)\n", current.day, current.world);
            for (auto& [name, minute] : current.events) {
                std::printf("  %s  %s\n", ClockText(minute).c_str(), name.c_str());
            }
            std::printf("  noon incident: %s\n", incident);
            std::printf(
                "  coins credited: %llu, sounds played: %llu\n",
                static_cast<unsigned long long>(mh::FlyCoin::CoinsCredited() - coins0),
                static_cast<unsigned long long>(mh::SoundManager::SoundsPlayed() - sounds0));
            std::printf("  money at day end: %s\n", moneyText.c_str());
        }
        if (report) {
            nlohmann::json line;
            line["day"] = current.day;
            line["world"] = current.world;
            line["money"] = {{"number", money.number}, {"units", money.units}, {"text", moneyText}};
            line["incident"] = incident;
            line["coins_credited"] = mh::FlyCoin::CoinsCredited() - coins0;
            line["sounds_played"] = mh::SoundManager::SoundsPlayed() - sounds0;
            line["income"] = {{"number", p.m_BTotalMoneyIncome.number},
                              {"units", p.m_BTotalMoneyIncome.units}};
            auto& ev = line["events"] = nlohmann::json::array();
            for (auto& [name, minute] : current.events)
                ev.push_back({{"name", name}, {"minute", minute}, {"time", ClockText(minute)}});
            line["checksum"] = Checksum(*gm, p);
            report << line.dump() << "\n";
        }
        gm->m_lastDayIncident = mh::GameManager::DayIncident::None;
        coins0 = mh::FlyCoin::CoinsCredited();
        sounds0 = mh::SoundManager::SoundsPlayed();
        ++daysDone;
    };

    mh::EventManager::SetTriggerObserver([&](std::string_view name) {
        // The schedule, not the per-change refreshes (labels, quest progress).
        if (name.starts_with("UpdateText") || name == mh::GameEvents::UpdateTaskComplete.Name())
            return;
        auto* gm = mh::GameManager::Instance();
        if (!gm) return;
        if (name == mh::GameEvents::DayTime.Name() && started) {
            closeDay();
            current.events.clear();
            current.day = gm->m_PlayerInfo ? gm->m_PlayerInfo->m_Day + 1 : current.day + 1;
        }
        current.events.emplace_back(std::string(name), gm->m_TimeCount);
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
    current.day = gm->m_PlayerInfo->m_Day;
    current.world = gm->m_idScene;
    started = true;
    if (!o.quiet) {
        std::printf("Moneyhall headless: start-up\n");
        for (auto& step : mh::StartupTrace::Steps()) std::printf("  %s\n", step.c_str());
        std::printf("world %d, day %d, money %s, starting at %s\n", current.world, current.day,
                    gm->m_PlayerInfo->m_BTotalMoney.To3LengthString().c_str(),
                    ClockText(gm->m_TimeCount).c_str());
    }
    // Nobody is there to press the come-back popup's collect: a headless player
    // dismisses it, so the clock runs again.
    if (auto* ui = mh::UIManager::Instance(); ui && ui->IsOpen(mh::PopupName::PopupComeBack)) {
        ui->HidePopup(mh::PopupName::PopupComeBack, true);
        gm->RestoreDeltatime();
        if (!o.quiet) std::printf("  come-back popup dismissed\n");
    }

    const auto t0 = std::chrono::steady_clock::now();
    const std::int64_t frame0 = plat::Time::frameCount();
    // A day is 17,280 frames at the normal step; a stopped clock must not hang us.
    const std::int64_t frameLimit = static_cast<std::int64_t>(o.days) * 17280 * 4 + 1000;
    while (daysDone < o.days && plat::Time::frameCount() - frame0 < frameLimit) engine.Step();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::int64_t frames = plat::Time::frameCount() - frame0;
    const std::string stillField = daysDone < o.days ? StillClockField() : std::string();

    mh::EventManager::SetTriggerObserver(nullptr);
    engine.Quit();
    plat::PlayerPrefs::Close();

    if (daysDone < o.days) {
        std::fprintf(stderr, "moneyhall: the clock stood still (%s); %d of %d days ran\n",
                     stillField.c_str(), daysDone, o.days);
        return 3;
    }
    if (o.bench)
        std::printf("simulated %d game days in %.3f s: %.1f game days/s (%.0f frames/s)\n", o.days,
                    seconds, o.days / seconds, frames / seconds);
    return 0;
}

}  // namespace app
