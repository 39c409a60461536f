#pragma once
// Font assets by resource path.
//
// The game names fonts by resource path ("Font/ChineseS", "Font/English SDF").
// The font table, the text asset "Font/FontTable" (a header line, then
// "resource path,font file,face index" per line), maps each path to a font
// file: an absolute path (the system's font packages) or one relative to the
// data root, and the face of a font collection (.ttc) to use.

#include <string>
#include <string_view>

namespace plat {

struct FontAsset {
    std::string resourcePath;  ///< the path the game asked for
    std::string file;          ///< the font file; empty when the table has no entry
    int faceIndex = 0;         ///< face within a collection file, 0 for a single font

    /// The table has an entry for the path and its file exists.
    bool available() const;

    /// The font of `resourcePath` from the font table; `file` stays empty when
    /// the table has no entry for it.
    static FontAsset Load(std::string_view resourcePath);
};

}  // namespace plat
