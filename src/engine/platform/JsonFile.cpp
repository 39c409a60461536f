/*
 * Loads a file whole, then parses it, reporting open and parse failures through `error` with a
 * null result.
 */
#include "platform/JsonFile.h"

#include <fstream>
#include <sstream>

namespace plat {

std::unique_ptr<Json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        // The flags keep exceptions on, which the catch below needs, and let the parser skip
        // comments.
        return std::make_unique<Json>(Json::parse(text.str(), nullptr, true, true));
    } catch (const Json::exception& e) {
        error = path + ": " + e.what();
        return nullptr;
    }
}

}  // namespace plat
