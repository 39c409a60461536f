/*
 * Looks a resource path up in the font table and turns the matching row into a file path and face
 * index. Load does not check that the file exists; available asks the disk each time.
 */
#include "platform/FontAsset.h"

#include <filesystem>
#include <vector>

#include "platform/Application.h"
#include "platform/NumberParse.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"

namespace plat {
bool FontAsset::available() const {
    // The error_code overload makes a failed lookup read as false instead of throwing.
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

FontAsset FontAsset::Load(std::string_view resourcePath) {
    FontAsset font;
    font.resourcePath = std::string(resourcePath);
    auto table = TextAsset::Load("Font/FontTable");
    if (!table) return font;
    auto lines = TextAsset::SplitLines(*table);
    // Row 0 is the header, so the search starts at 1.
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string_view> cells;
        std::string_view line = lines[i];
        for (size_t comma; (comma = line.find(',')) != std::string_view::npos;) {
            cells.push_back(plat::Utf8::Trim(line.substr(0, comma)));
            line.remove_prefix(comma + 1);
        }
        cells.push_back(plat::Utf8::Trim(line));
        // Rows without a file cell are skipped, and the first match wins.
        if (cells.size() < 2 || cells[0] != resourcePath) continue;
        std::filesystem::path file(cells[1]);
        if (file.is_relative()) file = std::filesystem::path(Application::dataRoot()) / file;
        font.file = file.string();
        // A missing or unreadable face index becomes 0.
        font.faceIndex = cells.size() > 2 ? NumberParse::Int(cells[2]).value_or(0) : 0;
        break;
    }
    return font;
}

}  // namespace plat
