#pragma once
// UTF-8 text helpers.

#include <string>
#include <string_view>

namespace plat {

struct Utf8 {
    /// Upper-cases text with the culture-neutral rules of the scripts the game
    /// ships: ASCII, Latin-1, Latin Extended-A (dotless i becomes I), the
    /// Vietnamese letters, Greek and Cyrillic. Letters without a single
    /// upper-case partner (German sharp s) stay as they are; bytes that are
    /// not valid UTF-8 are copied unchanged.
    static std::string ToUpper(std::string_view text);
    /// Upper case of one code point, by the rules above.
    static char32_t ToUpper(char32_t c);
    /// Lower-cases text by the same tables read the other way (capital
    /// dotted I becomes i).
    static std::string ToLower(std::string_view text);
    static char32_t ToLower(char32_t c);
    /// `text` without ASCII white space at either end.
    static std::string_view Trim(std::string_view text);
    /// Replaces every occurrence of `from` (not empty) by `to`, left to right.
    static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
};

}  // namespace plat
