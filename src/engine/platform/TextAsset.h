#pragma once
// Text assets: read-only text files of the game data, found by resource path.
//
// A resource path is relative to Application::dataRoot() and names the file
// without its extension, as the game code asks for it ("World_1/InfoEmployees",
// "Translated/EN/LocalizationText"). The file on disk may carry the extension
// ".csv" or ".txt", or none. Contents are UTF-8; a leading byte-order mark is
// removed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TextAsset {
    /// The text of the asset at `resourcePath`, or nothing when no such file
    /// exists or it cannot be read. The byte-order mark, when present, is gone.
    static std::optional<std::string> Load(std::string_view resourcePath);
    /// The file that `Load` would read, or an empty string when there is none.
    static std::string ResolvePath(std::string_view resourcePath);
    /// `text` without a leading UTF-8 byte-order mark.
    static std::string_view StripBom(std::string_view text);
    /// The lines of `text`: a line ends at a line feed, a carriage return, or a
    /// carriage return followed by a line feed. A final line end does not start
    /// another (empty) line; empty lines in between are kept.
    static std::vector<std::string_view> SplitLines(std::string_view text);
};

}  // namespace plat
