#pragma once
// Request bodies are parsed whole and strictly: one JSON value with nothing
// but white space after it, no NUL byte anywhere (a parser that stops at the
// first NUL would accept what follows it unseen), no object that names a key
// twice, and nesting at most kMaxJsonDepth deep.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace mh::cloud {

constexpr int kMaxJsonDepth = 64;

/// True with `out` set when `text` is one such JSON value; otherwise false
/// with `error` saying what is wrong.
bool ParseStrictJson(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace mh::cloud
