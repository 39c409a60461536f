#pragma once
// JSON documents of the data folder. Objects keep the order of their keys as
// written, and files may hold // and /* */ comments.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace plat {

using Json = nlohmann::ordered_json;

/// The parsed file, or null with the reason (file and position) in `error`.
std::unique_ptr<Json> ReadJsonFile(const std::string& path, std::string& error);

}  // namespace plat
