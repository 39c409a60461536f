/*
 * Converts the case of UTF-8 text and offers two small string helpers. Text conversion runs
 * through MapText, which decodes one code point at a time, maps it with the single-code-point
 * overload and encodes the result again. The case rules are ranges and parity tests written out in
 * code, so they consult no locale. ToUpper and ToLower mirror each other, so a range changed in
 * one normally needs its counterpart changed in the other.
 */
#include "platform/Utf8.h"

#include <cctype>

namespace plat {
namespace {

bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// Encodes c without checking it, so c must already be a valid code point. The lead byte takes the
// top bits and each following byte six more: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Decodes the code point at s[i]; 0 bytes consumed means invalid.
char32_t Decode(std::string_view s, size_t i, size_t& len) {
    // Where char is signed, bytes from 0x80 up would be negative and break the comparisons and
    // shifts below, hence the cast.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    unsigned char c = b(0);
    // Cleared first, so that every early return reports an invalid sequence. The returned 0 alone
    // can't tell, because a NUL byte also decodes to 0, with len 1.
    len = 0;
    // The lead byte's high bits give the length. A stray continuation byte (10xxxxxx) or a byte
    // from 0xF8 up matches no pattern and gives 0.
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // Smallest code point that needs n bytes, indexed by n. It rejects overlong forms: C0 80
    // decodes to 0 with n = 2, which is below 0x80. Surrogates and values above 0x10FFFF are
    // refused with them.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || In(cp, 0xD800, 0xDFFF)) return 0;
    len = static_cast<size_t>(n);
    return cp;
}

}  // namespace

char32_t Utf8::ToUpper(char32_t c) {
    if (In(c, 'a', 'z')) return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1 Supplement.
    if (In(c, 0xE0, 0xFE) && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A: pairs, upper case first, with a few shifted runs.
    if (c == 0x131) return 'I';
    if (c == 0x17F) return 'S';
    // Capitals are even in these runs, so an odd code is the small letter: 0x101 becomes 0x100.
    // The gaps between the runs matter, since parity means something else there.
    if ((In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) && (c & 1))
        return c - 1;
    // Here the capitals are odd, so the parity test is reversed: 0x13A becomes 0x139.
    if ((In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) && !(c & 1)) return c - 1;
    // Vietnamese horned letters.
    if (c == 0x1A1 || c == 0x1B0) return c - 1;
    // Greek.
    if (c == 0x3AC) return 0x386;
    if (In(c, 0x3AD, 0x3AF)) return c - 0x25;
    // Final sigma shares its capital with 0x3C3. ToLower turns 0x3A3 into 0x3C3, so a round trip
    // doesn't bring the final form back.
    if (c == 0x3C2) return 0x3A3;
    if (In(c, 0x3B1, 0x3CB)) return c - 0x20;
    if (c == 0x3CC) return 0x38C;
    if (In(c, 0x3CD, 0x3CE)) return c - 0x3F;
    // Cyrillic.
    if (In(c, 0x430, 0x44F)) return c - 0x20;
    if (In(c, 0x450, 0x45F)) return c - 0x50;
    if ((In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x4FF)) && (c & 1))
        return c - 1;
    if (In(c, 0x4C1, 0x4CE) && !(c & 1)) return c - 1;
    // This pair is not adjacent: its capital stands before the 0x4C1 run and its small letter
    // after it, so parity can't find it.
    if (c == 0x4CF) return 0x4C0;
    // Latin Extended Additional (Vietnamese tone marks among them).
    if ((In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF)) && (c & 1)) return c - 1;
    return c;
}

char32_t Utf8::ToLower(char32_t c) {
    if (In(c, 'A', 'Z')) return c + 0x20;
    if (c < 0x80) return c;
    if (In(c, 0xC0, 0xDE) && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c == 0x130) return 'i';
    if ((In(c, 0x100, 0x12F) || In(c, 0x132, 0x137) || In(c, 0x14A, 0x177)) && !(c & 1))
        return c + 1;
    if ((In(c, 0x139, 0x148) || In(c, 0x179, 0x17E)) && (c & 1)) return c + 1;
    if (c == 0x1A0 || c == 0x1AF) return c + 1;
    if (c == 0x386) return 0x3AC;
    if (In(c, 0x388, 0x38A)) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (In(c, 0x38E, 0x38F)) return c + 0x3F;
    if (In(c, 0x391, 0x3AB) && c != 0x3A2) return c + 0x20;
    if (In(c, 0x410, 0x42F)) return c + 0x20;
    if (In(c, 0x400, 0x40F)) return c + 0x50;
    if ((In(c, 0x460, 0x481) || In(c, 0x48A, 0x4BF) || In(c, 0x4D0, 0x4FF)) && !(c & 1))
        return c + 1;
    if (In(c, 0x4C1, 0x4CE) && (c & 1)) return c + 1;
    if (c == 0x4C0) return 0x4CF;
    if ((In(c, 0x1E00, 0x1E95) || In(c, 0x1EA0, 0x1EFF)) && !(c & 1)) return c + 1;
    return c;
}

namespace {

template <typename Map>
std::string MapText(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t len = 0;
        char32_t cp = Decode(text, i, len);
        if (len == 0) {
            // Copies just one byte and tries again at the next, so a broken sequence can't swallow
            // the valid character after it. In E9 41 the first byte is copied as it is and the 'A'
            // is still mapped.
            out += text[i++];
            continue;
        }
        Append(out, map(cp));
        i += len;
    }
    return out;
}

}  // namespace

std::string Utf8::ToUpper(std::string_view text) {
    return MapText(text, [](char32_t c) { return ToUpper(c); });
}

std::string Utf8::ToLower(std::string_view text) {
    return MapText(text, [](char32_t c) { return ToLower(c); });
}

// The result points into the caller's text, so it must not outlive that text. Text of white space
// alone gives an empty view.
std::string_view Utf8::Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

void Utf8::ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    // An empty `from` would be found at every position, and the loop would never end.
    if (from.empty()) return;
    // Moving past the inserted text keeps it from being searched again: "a" to "aa" turns "ab"
    // into "aab" and stops. Neither view may point into `s`, whose buffer is edited here.
    for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
        s.replace(pos, from.size(), to);
}

}  // namespace plat
