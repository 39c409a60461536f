/*
 * Finds a text file of the game data, reads it whole and cuts text into lines. Load takes its path
 * from ResolvePath, reads the bytes unchanged and erases a byte-order mark that StripBom detects.
 * StripBom and SplitLines copy nothing: they return views into the caller's text, which must
 * outlive them.
 */
#include "platform/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Application.h"

namespace plat {

std::string TextAsset::ResolvePath(std::string_view resourcePath) {
    namespace fs = std::filesystem;
    if (resourcePath.empty()) return {};
    const fs::path base = fs::path(Application::dataRoot()) / std::string(resourcePath);
    for (const char* ext : {"", ".csv", ".txt"}) {
        fs::path p = base;
        // Appended rather than replaced, so a dot in the name stays: "a.b" is tried as "a.b",
        // "a.b.csv" and "a.b.txt", and the first regular file wins.
        p += ext;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> TextAsset::Load(std::string_view resourcePath) {
    const std::string file = ResolvePath(resourcePath);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = std::move(s).str();
    if (StripBom(text).size() != text.size()) text.erase(0, 3);
    return text;
}

std::string_view TextAsset::StripBom(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return text;
}

std::vector<std::string_view> TextAsset::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(text.substr(start, i - start));
            // Skips the second half of a pair, so "a\r\nb" gives "a" and "b" with no empty line
            // between.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace plat
