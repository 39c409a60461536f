#pragma once
// The game's own sources as lines, for the tests that read the code itself
// (who may write the cash, which classes a layer may name).

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace mh::test {

/// Calls `visit(path, line number, line)` for every line of every .h and
/// .cpp file under src/`folder` (the whole of src/ for ""), `path` relative
/// to src/ with forward slashes. Lines that are only a `//` comment are
/// skipped.
inline void ForEachSourceLine(
    const std::string& folder,
    const std::function<void(const std::string&, int, const std::string&)>& visit) {
    namespace fs = std::filesystem;
    const fs::path root = MH_SOURCE_ROOT;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string rel = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            const auto code = line.find_first_not_of(" \t");
            if (code != std::string::npos && line.compare(code, 2, "//") == 0) continue;
            visit(rel, n, line);
        }
    }
}

}  // namespace mh::test
