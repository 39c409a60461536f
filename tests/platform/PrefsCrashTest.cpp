// A child process writes the store frame after frame and is killed with
// SIGKILL at random moments; every reopening must find a consistent store
// holding at least every frame the child had finished.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "support/TempDir.h"

namespace plat {
namespace {

constexpr int kKeysPerFrame = 200;

std::string ValueKey(int k) {
    return "v" + std::to_string(k);
}

// The child: continues from the stored frame, writes every key of a frame,
// steps the engine (the commit) and reports the finished frame on `out`.
[[noreturn]] void WriteForever(const std::string& dir, int out) {
    if (!PlayerPrefs::Open(dir)) _exit(2);
    for (int frame = PlayerPrefs::GetInt("frame", 0) + 1;; ++frame) {
        PlayerPrefs::SetInt("frame", frame);
        for (int k = 0; k < kKeysPerFrame; ++k) PlayerPrefs::SetInt(ValueKey(k), frame);
        PlayerPrefs::SetFloat("money", static_cast<float>(frame) * 0.5f);
        PlayerPrefs::SetString("text", "frame " + std::to_string(frame));
        // A key that comes and goes: present exactly on even frames.
        if (frame % 2 == 0)
            PlayerPrefs::SetInt("even", frame);
        else
            PlayerPrefs::DeleteKey("even");
        Engine::Get().Step();
        if (write(out, &frame, sizeof frame) != sizeof frame) _exit(3);
    }
}

// Reads reported frames until `until` (or, with `oneMore`, until a frame
// past `last` came); returns the last one.
int DrainUntil(int in, std::chrono::steady_clock::time_point until, int last,
               bool oneMore = false) {
    const int before = last;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        until - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0 || (oneMore && last != before)) return last;
        pollfd p{in, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        int buf[256];
        ssize_t got = read(in, buf, sizeof buf);
        if (got <= 0) return last;
        last = buf[got / static_cast<ssize_t>(sizeof(int)) - 1];
    }
}

TEST(PrefsCrash, AStoreKilledMidFrameReopensWithEveryFinishedFrame) {
    mh::test::TempDir dir;
    PlayerPrefs::Close();
    std::mt19937 rng(20240307);
    std::uniform_int_distribution<int> waitMs(0, 40);  // 0: killed while it opens
    int lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(dir.path(), fds[1]);
        }
        close(fds[1]);
        // Even rounds are killed at a random moment from the start, often
        // while the store opens; odd ones at a random moment after the
        // child's first finished frame (however slow the machine), so some
        // rounds always kill in the middle of the frames.
        int reported = lastSeen;
        if (round % 2 == 1)
            reported =
                DrainUntil(fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(60),
                           reported, true);
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs(rng));
        reported = DrainUntil(fds[0], until, reported);
        kill(child, SIGKILL);
        // Frames reported after the deadline but before the kill count too.
        reported = DrainUntil(fds[0], std::chrono::steady_clock::now() + std::chrono::seconds(5),
                              reported);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the child stopped by itself, status " << WEXITSTATUS(status);

        ASSERT_TRUE(PlayerPrefs::Open(dir.path())) << "round " << round;
        const int frame = PlayerPrefs::GetInt("frame", 0);
        EXPECT_GE(frame, reported) << "round " << round << ": a finished frame was lost";
        EXPECT_LE(frame, reported + 1) << "round " << round;
        EXPECT_GE(frame, lastSeen) << "round " << round;
        // Before the first finished frame nothing is there at all.
        const bool any = frame > 0;
        for (int k = 0; k < kKeysPerFrame; ++k)
            ASSERT_EQ(PlayerPrefs::GetInt(ValueKey(k), -1), any ? frame : -1) << "round " << round;
        EXPECT_EQ(PlayerPrefs::GetFloat("money", -1), any ? static_cast<float>(frame) * 0.5f : -1);
        EXPECT_EQ(PlayerPrefs::GetString("text"), any ? "frame " + std::to_string(frame) : "");
        EXPECT_EQ(PlayerPrefs::HasKey("even"), frame > 0 && frame % 2 == 0);
        lastSeen = frame;
        PlayerPrefs::Close();
    }
    EXPECT_GT(lastSeen, 0) << "the child never finished a frame";
}

}  // namespace
}  // namespace plat
