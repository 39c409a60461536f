/*
 * Reads number text in one pass, copying the sign, digits, point and exponent into a clean buffer
 * that std::from_chars converts. Float and Int go through Double and then refuse what their own
 * type cannot hold. Malformed or leftover text gives an empty optional.
 */
#include "platform/NumberParse.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <system_error>

namespace plat {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<double> NumberParse::Double(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && IsSpace(s[i])) ++i;
    while (n > i && IsSpace(s[n - 1])) --n;
    s = s.substr(i, n - i);
    i = 0;
    n = s.size();

    bool negative = false, signSeen = false, paren = false, currency = false;
    // Called at the four places a dollar sign may stand, but takes one at most; a second stays
    // unread and fails the end check.
    auto takeCurrency = [&] {
        if (!currency && i < n && s[i] == '$') {
            currency = true;
            ++i;
            while (i < n && IsSpace(s[i])) ++i;
        }
    };
    takeCurrency();
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        signSeen = true;
        ++i;
    } else if (i < n && s[i] == '(') {
        paren = true;
        ++i;
    }
    takeCurrency();

    // The digits go into a clean buffer that from_chars reads; it never sees
    // commas, currency or a locale.
    std::string clean;
    if (negative) clean += '-';
    int digits = 0;
    // A comma before the first digit ends the loop, so ",5" has no digits and is refused.
    while (i < n && (IsDigit(s[i]) || (s[i] == ',' && digits > 0))) {
        if (s[i] != ',') {
            clean += s[i];
            ++digits;
        }
        ++i;
    }
    if (i < n && s[i] == '.') {
        clean += '.';
        ++i;
        while (i < n && IsDigit(s[i])) {
            clean += s[i++];
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        size_t expDigits = 0;
        while (j < n && IsDigit(s[j])) {
            exp += s[j++];
            ++expDigits;
        }
        // An exponent mark without digits refuses the whole text: "5e" is not read as 5.
        if (expDigits == 0) return std::nullopt;
        clean += exp;
        i = j;
    }
    while (i < n && IsSpace(s[i])) ++i;
    takeCurrency();
    if (paren) {
        if (i >= n || s[i] != ')') return std::nullopt;
        ++i;
        // No sign was stored on this path, so the minus goes in front: "($1,234.5)" leaves
        // "1234.5" and becomes "-1234.5".
        clean.insert(clean.begin(), '-');
    } else if (!signSeen && i < n && (s[i] == '+' || s[i] == '-')) {
        // A trailing sign counts only without a leading one: "5-" is -5, while "-5-" keeps an
        // unread character and is refused.
        if (s[i] == '-') clean.insert(clean.begin(), '-');
        ++i;
    }
    takeCurrency();
    if (i != n) return std::nullopt;

    double value = 0.0;
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (ec != std::errc() || end != clean.data() + clean.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> NumberParse::Float(std::string_view text) {
    auto d = Double(text);
    if (!d) return std::nullopt;
    float f = static_cast<float>(*d);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

std::optional<int> NumberParse::Int(std::string_view text) {
    auto d = Double(text);
    // The range is tested before the cast, and double holds both int limits exactly, so 2147483648
    // is refused rather than overflowing.
    if (!d || *d != std::trunc(*d) || *d < INT_MIN || *d > INT_MAX) return std::nullopt;
    return static_cast<int>(*d);
}

}  // namespace plat
