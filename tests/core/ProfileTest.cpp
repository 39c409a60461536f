// The profile's rules: the name filter and its offensive words, the best
// bank reached, and the avatar tiles' order.

#include <gtest/gtest.h>

#include "core/Profile.h"
#include "platform/PlayerPrefs.h"
#include "support/TempDataRoot.h"

namespace mh::test {
namespace {

// The longest name that is kept whole, so adding one character tests the cut.
const std::string k30(30, 'n');

// Forbidden characters are removed one by one, not whole tags, so "<b>Bob</b>" keeps both tag
// letters. A letter outside ASCII is several bytes in UTF-8, and all of them must go.
TEST(ProfileNames, TheFilterKeepsLettersDigitsAndSpacesAndCutsAtThirtyInOnePass) {
    struct Case {
        const char* why;
        std::string typed, kept;
    } cases[] = {
        {"clean", "Bank 7", "Bank 7"},
        {"a forbidden character", "Bank_7", "Bank7"},
        {"pasted mid-string, every bad one goes and no good one", "Jo#hn D!oe", "John Doe"},
        {"markup", "<b>Bob</b>", "bBobb"},
        {"a 31st character", k30 + "x", k30},
        {"pasted far too long", k30 + k30, k30},
        {"letters outside ASCII", "Zo\xc3\xab", "Zo"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Profile::FilterNameInput(c.typed), c.kept) << c.why;
}

// Matching ignores case and finds a word inside a longer one, so even "Classic" is replaced. A
// name with nothing left after filtering gives no value, which differs from an empty string.
TEST(ProfileNames, AConfirmedNameIsKeptReplacedWhenOffensiveOrRefusedWhenEmpty) {
    const auto& words = Profile::DefaultBadWords();
    ASSERT_EQ(words.size(), 14u);
    struct Case {
        const char* why;
        std::string typed;
        std::optional<std::string> stored;  ///< none: the old name stays
    } cases[] = {
        {"clean", "Bank 7", "Bank 7"},
        {"a bad word inside another", "Classic", "The polite user"},
        {"mixed case", "WtF", "The polite user"},
        {"a bad word of two words", "oh What The Hell", "The polite user"},
        {"markup is filtered, never kept", "<color=#ff0000>Al</color>", "colorff0000Alcolor"},
        {"too long", k30 + "zz", k30},
        {"empty", "", std::nullopt},
        {"nothing but forbidden characters", "__!!", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Profile::ConfirmedName(c.typed, words), c.stored) << c.why;
}

TEST(ProfileNames, TheOffensiveWordsComeFromTheDataFileOrTheBuiltInList) {
    // The shipped file holds the built-in list.
    EXPECT_EQ(Profile::LoadBadWords(), Profile::DefaultBadWords());
    {
        // Each block puts its own data root in place, so the two word files cannot affect one
        // another.
        TempDataRoot root;
        // Covers the parsing rules in one text: comment lines and blank lines are skipped, spaces
        // and the carriage return are trimmed, and words are lowered for matching.
        root.Write("Profile/BadWords.txt", "# a comment\r\n  Grumpy \n\nToad\n");
        const auto words = Profile::LoadBadWords();
        EXPECT_EQ(words, (std::vector<std::string>{"grumpy", "toad"}));
        EXPECT_TRUE(Profile::IsCussWord("BIGTOAD", words));
        // A file with words replaces the built-in list and does not extend it, so "Classic" now
        // passes.
        EXPECT_FALSE(Profile::IsCussWord("Classic", words));
    }
    {
        TempDataRoot root;
        // A file that yields no words counts as missing, so the filter cannot be switched off by
        // an empty list.
        root.Write("Profile/BadWords.txt", "# nothing but comments\n");
        EXPECT_EQ(Profile::LoadBadWords(), Profile::DefaultBadWords());
    }
}

TEST(ProfileBanks, TheBestBankIsTheHighestWithIncomeAndBankOneWithNone) {
    struct Case {
        const char* why;
        std::vector<int> earning;
        int best;
    } cases[] = {
        {"worlds 1 and 3", {1, 3}, 3},
        {"world 1 only", {1}, 1},
        {"no income anywhere", {}, 1},
        {"world 4 and a unit without mantissa elsewhere", {4}, 4},
    };
    for (const Case& c : cases) {
        plat::PlayerPrefs::DeleteAll();
        // Present in each case, so with only world 1 earning, the answer 1 proves that world 2's
        // lone unit was ignored.
        plat::PlayerPrefs::SetInt("TotalMoneyIncomeUnit2", 3);  // a unit alone is no income
        for (int w : c.earning) {
            plat::PlayerPrefs::SetFloat("TotalMoneyIncome" + std::to_string(w), 12.5f);
            plat::PlayerPrefs::SetInt("TotalMoneyIncomeUnit" + std::to_string(w), 1);
        }
        EXPECT_EQ(Profile::BestBank(), c.best) << c.why;
    }
    plat::PlayerPrefs::DeleteAll();
    // Bank 1 has a name key of its own form, while bank 3 uses the numbered one.
    EXPECT_EQ(Profile::BankNameId(1), "WorldBank_Bank1_Name");
    EXPECT_EQ(Profile::BankNameId(3), "UI_Bank_Name_3");
}

TEST(ProfileAvatars, OwnedCardsSortByRarityThenRankAndLockedOnesGoLastInCardOrder) {
    using R = CARD_RARITY;
    // An owned card scores in the thousands and a locked one only its small rarity value, so among
    // these tiles the owned come first.
    EXPECT_EQ(Profile::AvatarScore(R::LEGEND, 3, true), 23000);
    EXPECT_EQ(Profile::AvatarScore(R::LEGEND, 3, false), 2);
    const std::vector<int> scores = {
        Profile::AvatarScore(R::RARE, 1, true),     // 0
        Profile::AvatarScore(R::LEGEND, 0, false),  // 1: locked
        Profile::AvatarScore(R::LEGEND, 4, true),   // 2
        Profile::AvatarScore(R::EPIC, 2, true),     // 3
        Profile::AvatarScore(R::RARE, 0, false),    // 4: locked
        Profile::AvatarScore(R::LEGEND, 0, false),  // 5: locked, ties with 1
        Profile::AvatarScore(R::RARE, 1, true),     // 6: ties with 0
    };
    // Equal scores keep their original order: 0 before 6 and 1 before 5. Among the locked tiles
    // rarity still counts, which puts the legends 1 and 5 ahead of the rare 4.
    EXPECT_EQ(Profile::AvatarOrder(scores), (std::vector<int>{2, 3, 0, 6, 1, 5, 4}));
    EXPECT_FALSE(Profile::IsAvatarIndex(-1));
    // 32 is the last valid index, so the checks sit just inside and just outside the range.
    EXPECT_TRUE(Profile::IsAvatarIndex(32));
    EXPECT_FALSE(Profile::IsAvatarIndex(33));
}

}  // namespace
}  // namespace mh::test
