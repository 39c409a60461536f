/*
 * Keeps the component types in one process-wide list, looked up by name or by C++ type, and checks
 * the number arrays that the vector and colour codecs read. Lookups scan the list in order.
 */
#include "platform/ComponentRegistry.h"

namespace plat {

namespace detail {
// The whole array is checked before anything is written, so a failure leaves `out` untouched. With
// 3 numbers where 4 are allowed, out[3] keeps the caller's value, which is how a colour's alpha
// stays 1.
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, const FieldContext& ctx) {
    const int n = j.is_array() ? static_cast<int>(j.size()) : -1;
    bool ok = n >= minCount && n <= maxCount;
    for (int i = 0; ok && i < n; ++i) ok = j[i].is_number();
    if (!ok) {
        ctx.Error(minCount == maxCount
                      ? "expected an array of " + std::to_string(minCount) + " numbers"
                      : "expected an array of " + std::to_string(minCount) + " to " +
                            std::to_string(maxCount) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>(j[i].get<double>());
    return true;
}
}  // namespace detail

const FieldInfo* ComponentType::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

// Reuses the entry of a known name, so pointers to it stay valid when a type is registered again.
ComponentType& ComponentRegistry::Slot(std::string name) {
    for (auto& t : m_types)
        if (t->name == name) return *t;
    m_types.push_back(std::make_unique<ComponentType>());
    m_types.back()->name = std::move(name);
    return *m_types.back();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (auto& t : m_types)
        if (t->name == name) return t.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (auto& t : m_types)
        if (t->type == type) return t.get();
    return nullptr;
}

}  // namespace plat
