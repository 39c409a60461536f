// Network time: the date parse, the switch off and on, the retries.

#include "services/NetworkTimeClient.h"

#include <gtest/gtest.h>

#include "platform/DateText.h"
#include "platform/Dispatcher.h"
#include "platform/Engine.h"
#include "platform/WallClock.h"

namespace mh::test {
namespace {

constexpr std::int64_t kNow = 1'767'225'600'000;  // 2026-01-01 00:00 UTC

/// Answers each request from a script, on the next frame.
class ScriptedHttp : public IHttpGet {
  public:
    // Success flag and body for each request, used up from the front. Once the script is empty,
    // requests fail with an empty body.
    std::vector<std::pair<bool, std::string>> answers;
    std::vector<double> askedAt;  ///< unscaled seconds of each request
    void Get(const std::string&, std::function<void(bool, std::string)> done) override {
        askedAt.push_back(plat::Time::unscaledTime());
        auto a = answers.empty() ? std::make_pair(false, std::string()) : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        // Queued like a real answer, so the client never gets it inside its own call to Get.
        plat::MainThreadDispatcher::Enqueue([done, a] { done(a.first, a.second); });
    }
};

class NetworkTime : public testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Reset();
        plat::WallClock::SetFixed(kNow);
        NetworkTimeClient::SetHttp(http);
    }
    void TearDown() override {
        // The switch is static and handed out by reference, so a test that turned it on would
        // otherwise leave it on for the next.
        NetworkTimeClient::EnableWorldTime() = false;
        NetworkTimeClient::SetHttp(nullptr);
        plat::WallClock::UseSystem();
        plat::Engine::Reset();
        plat::MainThreadDispatcher::Clear();
    }
    NetworkTimeClient* Client() {
        return plat::Engine::Get().CreateObject("Time")->AddComponent<NetworkTimeClient>();
    }
    std::shared_ptr<ScriptedHttp> http = std::make_shared<ScriptedHttp>();
};

}  // namespace

// An offset in the text is not applied: 10:20:30+05:00 stays 10:20:30. A date alone means
// midnight, and a month of 13 makes the whole text fall back to the fixed clock.
TEST(NetworkTimeParse, TheDateAndFirstTimeAreReadAsUtcAndAnythingElseIsNow) {
    plat::WallClock::SetFixed(kNow);
    struct Case {
        const char* text;
        const char* expected;  ///< date text, or null for now
    } cases[] = {
        {"2023-12-25T10:20:30.123456+00:00", "12/25/2023 10:20:30 AM"},
        {"2023-12-25T10:20:30+05:00", "12/25/2023 10:20:30 AM"},
        {"2023-12-25", "12/25/2023 12:00:00 AM"},
        {"2024-02-29 23:59:59", "2/29/2024 11:59:59 PM"},
        {"garbage", nullptr},
        {"", nullptr},
        {"25-12-2023 10:20:30", nullptr},
        {"2023-13-01T00:00:00", nullptr},
    };
    for (const Case& c : cases) {
        std::int64_t got = NetworkTimeClient::ParseDateTime(c.text);
        if (c.expected)
            EXPECT_EQ(plat::DateText::Format(got), c.expected) << c.text;
        else
            EXPECT_EQ(got, kNow) << c.text;
    }
    // There is no fixture to restore the static clock here.
    plat::WallClock::UseSystem();
}

TEST_F(NetworkTime, SwitchedOffItLoadsThePhonesTimeAfterOneFrameWithNoStartupOffset) {
    // Time passes before the client starts: none of it is added.
    plat::Engine::Get().Run(120);
    NetworkTimeClient* c = Client();
    plat::Engine::Get().Step();
    EXPECT_TRUE(c->IsTimeLodaed);
    EXPECT_EQ(c->GetCurrentDateTime(), kNow);
    plat::Engine::Get().Run(60);
    // The wall clock is fixed, so the advance comes from engine time: 60 frames are one second,
    // with 20 ms, about one frame, of tolerance.
    EXPECT_NEAR(static_cast<double>(c->GetCurrentDateTime() - kNow), 1000, 20);
    EXPECT_TRUE(http->askedAt.empty());
}

TEST_F(NetworkTime, SwitchedOnAFailedRequestIsTriedAgainFifteenSecondsLater) {
    // Set before the client is created, so that its start already finds the switch on.
    NetworkTimeClient::EnableWorldTime() = true;
    // The first request fails and the second succeeds. Its datetime field cannot be parsed, so the
    // expected date can only come from utc_datetime.
    http->answers = {{false, ""},
                     {true, R"({"datetime":"x","utc_datetime":"2023-12-25T10:20:30.5+00:00"})"}};
    NetworkTimeClient* c = Client();
    // 600 frames are 10 seconds, too short for the retry. The 360 frames below bring the total to
    // 16 seconds, past the 15 but well short of a third request at 30.
    plat::Engine::Get().Run(10 * 60);
    EXPECT_FALSE(c->IsTimeLodaed);
    ASSERT_EQ(http->askedAt.size(), 1u);
    plat::Engine::Get().Run(6 * 60);
    ASSERT_EQ(http->askedAt.size(), 2u);
    EXPECT_NEAR(http->askedAt[1] - http->askedAt[0], 15, 0.1);
    plat::Engine::Get().Step();
    ASSERT_TRUE(c->IsTimeLodaed);
    EXPECT_EQ(plat::DateText::Format(c->GetCurrentDateTime()), "12/25/2023 10:20:30 AM");
}

}  // namespace mh::test
