/*
 * Turns the text of an enumerator list into name and value pairs once, at construction, and
 * answers lookups in both directions by a linear search in declaration order.
 */
#include "core/EnumUtil.h"

#include <cctype>
#include <cstdlib>

namespace mh {
namespace {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// Values must be integer literals, since the text is split at every comma and strtol does not
// evaluate constants or expressions. "A = 3, B, C = 0x10" gives A 3, B 4 and C 16.
EnumTable::EnumTable(const char* typeName, const char* memberList) : m_typeName(typeName) {
    std::string_view list(memberList);
    int next = 0;
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t comma = list.find(',', pos);
        if (comma == std::string_view::npos) comma = list.size();
        std::string item = Trim(list.substr(pos, comma - pos));
        pos = comma + 1;
        // A trailing comma ends the list here; an empty item elsewhere is skipped without using up
        // a value.
        if (item.empty()) {
            if (comma == list.size()) break;
            continue;
        }
        int value = next;
        size_t eq = item.find('=');
        std::string name = item;
        if (eq != std::string::npos) {
            name = Trim(std::string_view(item).substr(0, eq));
            std::string num = Trim(std::string_view(item).substr(eq + 1));
            value = static_cast<int>(std::strtol(num.c_str(), nullptr, 0));
        }
        m_members.emplace_back(name, value);
        next = value + 1;
        if (comma == list.size()) break;
    }
}

const std::string& EnumTable::NameOf(int value) const {
    static const std::string empty;
    for (const auto& m : m_members)
        if (m.second == value) return m.first;
    return empty;
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
    for (const auto& m : m_members)
        if (m.first == name) return m.second;
    return std::nullopt;
}

}  // namespace mh
