/*
 * Parses a body with nlohmann::json while a callback watches the parser's events for repeated keys
 * and deep nesting, and writes the result to out only when all checks have passed.
 */
#include "StrictJson.h"

#include <set>
#include <vector>

namespace mh::cloud {

bool ParseStrictJson(std::string_view text, nlohmann::json& out, std::string& error) {
    using nlohmann::json;
    if (text.find('\0') != std::string_view::npos) {
        error = "the body holds a NUL byte";
        return false;
    }
    // A stack with one key set per open object, so equal keys clash within one object but not
    // across levels: {"a":{"a":1}} passes, {"a":1,"a":2} sets duplicate.
    std::vector<std::set<std::string>> objects;
    bool duplicate = false, deep = false;
    auto check = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth > kMaxJsonDepth) deep = true;
        switch (event) {
            case json::parse_event_t::object_start:
                objects.emplace_back();
                break;
            case json::parse_event_t::key:
                if (!objects.empty() && !objects.back().insert(parsed.get<std::string>()).second) {
                    duplicate = true;
                }
                break;
            case json::parse_event_t::object_end:
                if (!objects.empty()) objects.pop_back();
                break;
            default:
                break;
        }
        // Returning false would make the parser drop the value, so problems are noted in the flags
        // and judged after the parse; a syntax error is therefore reported first.
        return true;
    };
    // Without exceptions a syntax error, trailing bytes included, reads as discarded.
    json parsed = json::parse(text.begin(), text.end(), check, false);
    if (parsed.is_discarded()) {
        error = "the body is not one JSON value";
        return false;
    }
    if (duplicate) {
        error = "an object in the body names a key twice";
        return false;
    }
    if (deep) {
        error = "the body nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace mh::cloud
