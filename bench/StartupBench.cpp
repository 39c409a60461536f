// Start-up: the executable started headless in each bank, timed from its
// spawn to the line it prints at its first frame of play (so exec, dynamic
// linking, the tables, the scene, the save and the navigation mesh all
// count), beside the goal of 0.2 s with the navigation mesh cache warm. A
// first start in the bank's data folder makes the save and the mesh file;
// each timed start then loads both. Also printed: the executable's own figure
// (from its entry to that frame) and whether its mesh came from the cache.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kGoalSeconds = 0.2;

struct Start {
    bool ok = false;
    double seconds = 0;     ///< spawn to the first-frame line
    double ownSeconds = 0;  ///< the executable's own figure
    bool meshCached = false;
};

/// Starts the game headless in bank `world` with `dataDir`, ends it at its
/// first frame of play and times it.
Start StartOnce(int world, const std::string& dataDir) {
    Start r;
    int out[2];
    if (pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    const std::string worldArg = std::to_string(world);
    std::vector<std::string> args = {
        MH_BINARY, "--headless", "--quiet",    "--world", worldArg,           "--days",
        "1",       "--seed",     "1",          "--date",  "2026-06-15T06:00", "--kill-at-frame",
        "1",       "--bench",    "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto spawned = std::chrono::steady_clock::now();
    const int failed = posix_spawn(&pid, MH_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed != 0) {
        close(out[0]);
        return r;
    }
    std::string text;
    char buf[4096];
    bool timed = false;
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        text.append(buf, static_cast<size_t>(n));
        if (!timed && text.find("start to the first frame of play:") != std::string::npos) {
            r.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
            timed = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const size_t at = text.find("start to the first frame of play:");
    if (!timed || at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return r;
    r.ownSeconds =
        std::atof(text.c_str() + at + std::string("start to the first frame of play:").size());
    r.meshCached = text.find(": from the cache") != std::string::npos;
    r.ok = true;
    return r;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("mh-startup-bench-" + std::to_string(getpid()) + "-" + std::to_string(world));
    std::filesystem::remove_all(dir);
    const std::string data = (dir / "data").string();
    // The first start makes the save and, where it is missing, the mesh file.
    if (!StartOnce(world, data).ok) {
        state.SkipWithError("the game did not start");
        std::filesystem::remove_all(dir);
        return;
    }
    std::vector<double> wall, own;
    int cached = 0;
    for (auto _ : state) {
        const Start s = StartOnce(world, data);
        if (!s.ok) {
            state.SkipWithError("the game did not start");
            break;
        }
        state.SetIterationTime(s.seconds);
        wall.push_back(s.seconds);
        own.push_back(s.ownSeconds);
        cached += s.meshCached ? 1 : 0;
    }
    std::filesystem::remove_all(dir);
    if (wall.empty()) return;
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // Rounded to the millisecond, what the figures mean on a noisy machine.
    auto ms = [](double s) { return std::round(s * 1000) / 1000; };
    state.counters["start_s"] = ms(median(wall));
    state.counters["best_s"] = ms(*std::min_element(wall.begin(), wall.end()));
    state.counters["own_s"] = ms(median(own));
    state.counters["goal_s"] = kGoalSeconds;
    state.counters["mesh_cached"] = static_cast<double>(cached) / static_cast<double>(wall.size());
}
BENCHMARK(BM_StartToFirstFrame)
    ->DenseRange(1, 4)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
