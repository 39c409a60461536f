/*
 * Finds different staff slots whose save keys come out as the same text and would therefore share
 * one stored value. Each key is remembered with the first slot that produced it.
 */
#include "core/SaveKeys.h"

#include <map>

namespace mh::SaveKeys {

std::vector<std::string> EmployeeKeyCollisions(const std::vector<StaffSlot>& slots) {
    auto describe = [](const StaffSlot& s) {
        const std::string& name = EnumUtil::ToString(s.type);
        return (name.empty() ? std::to_string(ToInt(s.type)) : name) + " " + std::to_string(s.id) +
               " in world " + std::to_string(s.world);
    };
    std::map<std::string, const StaffSlot*> seen;
    std::vector<std::string> out;
    for (const StaffSlot& s : slots) {
        std::string key = Key("UE", s.type, s.id, s.world);
        // emplace leaves an existing entry alone, so a third clashing slot is also reported
        // against the first.
        auto [it, fresh] = seen.emplace(key, &s);
        const StaffSlot& o = *it->second;
        // The same slot listed twice is one key, not a clash.
        if (!fresh && (o.type != s.type || o.id != s.id || o.world != s.world))
            out.push_back(key + ": " + describe(o) + " and " + describe(s));
    }
    return out;
}

}  // namespace mh::SaveKeys
