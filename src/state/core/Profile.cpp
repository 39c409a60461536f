/*
 * Turns a typed name into one that can be stored, finds the best bank from saved incomes and
 * orders avatar tiles. ConfirmedName runs the input through FilterNameInput, then IsCussWord,
 * using a word list the caller passes in. That list must already be in lower case, as LoadBadWords
 * returns it, because the check lowers only the name. BestBank reads the save on each call, and
 * AvatarOrder sorts scores such as AvatarScore gives.
 */
#include "core/Profile.h"

#include <algorithm>
#include <numeric>

#include "core/GlobalConfig.h"
#include "core/SaveIO.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"

namespace mh::Profile {
namespace {

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through intact.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = Lower(c);
    return out;
}

bool Allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

}  // namespace

const std::vector<std::string>& DefaultBadWords() {
    static const std::vector<std::string> words = {
        "fuck",     "ass",       "shit", "hole",        "bitch", "bastard", "damn",
        "piss off", "dick head", "cunt", "bloody hell", "wtf",   "wth",     "what the hell"};
    return words;
}

std::vector<std::string> LoadBadWords() {
    std::vector<std::string> words;
    auto text = plat::TextAsset::Load(kBadWordsAsset);
    if (text)
        for (std::string_view line :
             plat::TextAsset::SplitLines(plat::TextAsset::StripBom(*text))) {
            std::string_view word = plat::Utf8::Trim(line);
            // Trimming comes first, so an indented '#' line is still a comment and a line of
            // blanks adds no word.
            if (!word.empty() && word.front() != '#') words.push_back(Lowered(word));
        }
    return words.empty() ? DefaultBadWords() : words;
}

std::string FilterNameInput(std::string_view typed) {
    std::string out;
    // Only ASCII passes, so one byte is one character and the cut is exact.
    for (char c : typed)
        if (Allowed(c) && out.size() < SaveIO::kMaxNameChars) out += c;
    return out;
}

bool IsCussWord(std::string_view name, const std::vector<std::string>& words) {
    const std::string lowered = Lowered(name);
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
        // An empty word would be found in every name, so it is skipped.
        return !w.empty() && lowered.find(w) != std::string::npos;
    });
}

std::optional<std::string> ConfirmedName(std::string_view input,
                                         const std::vector<std::string>& words) {
    std::string name = FilterNameInput(input);
    // Tests the filtered text, so input made up only of forbidden characters counts as empty.
    if (name.empty()) return std::nullopt;
    if (IsCussWord(name, words)) return std::string(kPoliteName);
    return name;
}

int BestBank() {
    // Counting down makes the first bank with income the highest one.
    for (int n = GlobalConfig::MAX_SCENE; n >= 1; --n) {
        const std::string w = std::to_string(n);
        BigNumber income = SaveIO::ReadCash("TotalMoneyIncome" + w, "TotalMoneyIncomeUnit" + w);
        if (income.number > 0) return n;
    }
    return 1;
}

std::string BankNameId(int bank) {
    return bank <= 1 ? "WorldBank_Bank1_Name" : "UI_Bank_Name_" + std::to_string(bank);
}

int AvatarScore(CARD_RARITY rarity, int rank, bool owned) {
    const int r = static_cast<int>(rarity);
    // An owned LEGEND card of rank 3 scores 2 * 10000 + 3 * 1000 = 23000. Rarity outweighs rank
    // while ranks stay below 10.
    return owned ? r * 10000 + rank * 1000 : r;
}

std::vector<int> AvatarOrder(const std::vector<int>& scores) {
    std::vector<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not scores: {2, 23000, 2} gives {1, 0, 2}.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return scores[static_cast<size_t>(a)] > scores[static_cast<size_t>(b)];
    });
    return order;
}

bool IsAvatarIndex(int index) {
    return index >= 0 && index < GlobalConfig::MAX_CARD_ID;
}

}  // namespace mh::Profile
