#pragma once
// The player's profile as the settings show and edit it: the name editor's
// filter and its offensive-word check, the best bank reached, and the
// avatar tiles' order. Pure rules over the saved state; the widgets are in
// popups/PopupSetting.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ProgressionEnums.h"

namespace mh::Profile {

/// The name an offensive name is replaced with.
inline constexpr std::string_view kPoliteName = "The polite user";
/// The text asset of the offensive words, one a line ('#' starts a comment),
/// matched anywhere in a name without regard to case.
inline constexpr std::string_view kBadWordsAsset = "Profile/BadWords";
/// The list used when the asset is missing or holds no word.
const std::vector<std::string>& DefaultBadWords();
/// The words of kBadWordsAsset, lower-cased; DefaultBadWords when it has none.
std::vector<std::string> LoadBadWords();

/// What the name editor keeps of a typed text, in one pass: every character
/// outside letters A-Z and a-z, digits and the space removed, then cut to
/// SaveIO::kMaxNameChars. Pasted text and text typed mid-string are filtered
/// whole, so no forbidden character stays and no good one is lost.
std::string FilterNameInput(std::string_view typed);
/// Whether any of `words` (lower case) occurs anywhere in `name`, case ignored.
bool IsCussWord(std::string_view name, const std::vector<std::string>& words);
/// The name a confirm stores: none for an empty input (the old name stays),
/// kPoliteName for an offensive one, else the filtered input.
std::optional<std::string> ConfirmedName(std::string_view input,
                                         const std::vector<std::string>& words);

/// The highest bank n (GlobalConfig::MAX_SCENE down to 1) whose saved lifetime
/// income ("TotalMoneyIncome"+n, "TotalMoneyIncomeUnit"+n) is above zero;
/// bank 1 when none is (a new game has earned nothing yet).
int BestBank();
/// The text id of bank n's name: "WorldBank_Bank1_Name" for 1, else
/// "UI_Bank_Name_"+n.
std::string BankNameId(int bank);

/// A tile's sort key: rarity x 10000 + rank x 1000 for an owned card, the
/// rarity alone for one not owned.
int AvatarScore(CARD_RARITY rarity, int rank, bool owned);
/// Tile positions by score, highest first; equal scores keep their order.
std::vector<int> AvatarOrder(const std::vector<int>& scores);
/// Whether `index` names a card's avatar (card id index + 1 exists).
bool IsAvatarIndex(int index);

}  // namespace mh::Profile
