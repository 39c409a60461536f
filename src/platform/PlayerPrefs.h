#pragma once
// The key-value preferences store: integers, 32-bit floats and strings by key.
// Each key has one type; a read with another type returns the default.
// Until a database is opened the store lives in memory only.

#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Every key that starts with `prefix`, sorted.
    static std::vector<std::string> KeysWithPrefix(std::string_view prefix);
    /// Writes pending changes to disk (no-op for the memory store).
    static void Save();
};

}  // namespace plat
