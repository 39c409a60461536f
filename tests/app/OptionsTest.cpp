/*
 * Feeds made-up argument lists through one helper to the command-line parser and checks either the
 * options it returns or, for a refused list, the error text that tells the user what the flag
 * accepts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace app {
namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error) {
    // The program name goes in as argv[0], and before any pointer is taken: inserting at the front
    // moves the strings, which would leave earlier data() pointers dangling.
    args.insert(args.begin(), "moneyhall");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(LanguageFlag, TakesALanguageCodeInEitherCaseAndNamesTheCodesOtherwise) {
    std::string error;
    auto o = Parse({"--language", "cns"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->language, "CNS");
    EXPECT_EQ(Parse({}, error)->language, "");  // the system language

    EXPECT_FALSE(Parse({"--language", "Klingon"}, error));
    EXPECT_NE(error.find("--language takes one of EN CNS CNT"), std::string::npos) << error;
    EXPECT_NE(error.find("not 'Klingon'"), std::string::npos) << error;
    EXPECT_FALSE(Parse({"--language"}, error));
    EXPECT_NE(Usage().find("--language CODE"), std::string::npos);
}

TEST(KillAtFrameFlag, IsForHeadlessRunsAndTakesAFrameCountOfAtLeastOne) {
    std::string error;
    auto o = Parse({"--headless", "--kill-at-frame", "300"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->killAtFrame, 300);
    // The same 300 that passed above is refused here, because the flag needs --headless beside it.
    EXPECT_FALSE(Parse({"--kill-at-frame", "300"}, error));
    EXPECT_NE(error.find("add --headless"), std::string::npos) << error;
    for (const char* bad : {"0", "-3", "soon"}) {
        EXPECT_FALSE(Parse({"--headless", "--kill-at-frame", bad}, error)) << bad;
        EXPECT_NE(error.find("at least 1"), std::string::npos) << error;
    }
}

TEST(WorldFlag, TakesABankFromOneToFourOrTheEventWorld) {
    std::string error;
    auto bank = Parse({"--world", "3"}, error);
    ASSERT_TRUE(bank) << error;
    EXPECT_EQ(bank->world, 3);
    EXPECT_FALSE(bank->eventWorld);
    auto event = Parse({"--world", "event"}, error);
    ASSERT_TRUE(event) << error;
    EXPECT_TRUE(event->eventWorld);
    EXPECT_FALSE(event->world) << "the bank stays the saved one, to come back to";
    // The numbers just outside 1 to 4 are refused, and 'event' must be in lower case, unlike the
    // language code, where cns is accepted and comes back as CNS.
    for (const char* bad : {"0", "5", "Event", "101"}) {
        EXPECT_FALSE(Parse({"--world", bad}, error)) << bad;
        EXPECT_NE(error.find("from 1 to 4 or 'event'"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace app
