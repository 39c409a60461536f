/*
 * Keeps preferences in one process-wide sorted map from key to a variant of int, float or string.
 * The getters go through Read, which hands back the caller's default for a missing key, and a
 * setter replaces whatever the key held, so the last setter decides its type.
 */
#include "platform/PlayerPrefs.h"

#include <map>
#include <variant>

namespace plat {
namespace {
using Value = std::variant<int, float, std::string>;
// The transparent std::less<> lets find and lower_bound take a string_view without building a
// std::string first.
std::map<std::string, Value, std::less<>>& Store() {
    static std::map<std::string, Value, std::less<>> s;
    return s;
}
template <typename T>
T Read(std::string_view key, T def) {
    auto& s = Store();
    auto it = s.find(key);
    if (it == s.end()) return def;
    // get_if gives null for another stored type: a key set to the int 5 and read as a float yields
    // the default, not 5.0.
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int d) {
    return Read<int>(key, d);
}
float PlayerPrefs::GetFloat(std::string_view key, float d) {
    return Read<float>(key, d);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    return Read<std::string>(key, std::string(d));
}
void PlayerPrefs::SetInt(std::string_view key, int v) {
    Store().insert_or_assign(std::string(key), v);
}
void PlayerPrefs::SetFloat(std::string_view key, float v) {
    Store().insert_or_assign(std::string(key), v);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view v) {
    Store().insert_or_assign(std::string(key), std::string(v));
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().find(key) != Store().end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    auto it = Store().find(key);
    if (it != Store().end()) Store().erase(it);
}
void PlayerPrefs::DeleteAll() {
    Store().clear();
}
std::vector<std::string> PlayerPrefs::KeysWithPrefix(std::string_view prefix) {
    std::vector<std::string> out;
    // Keys with a common prefix are neighbours in the sorted map, so the walk ends at the first
    // key without it; an empty prefix lists the whole store.
    for (auto it = Store().lower_bound(prefix);
         it != Store().end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
    return out;
}
void PlayerPrefs::Save() {}

}  // namespace plat
