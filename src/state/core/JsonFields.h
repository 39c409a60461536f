#pragma once
// Lenient member readers for the saved JSON records (cards, the cloud
// document): members are matched by name, any JSON number form is accepted
// for a number (an integer member takes 5, 5.0 or 5e0), and a member that is
// missing, of another kind or out of range leaves the field as it was.
// Unknown members are ignored by simply never being asked for.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "nlohmann/json.hpp"

namespace mh::JsonFields {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// The member `name` of an object, or null when absent or `j` is no object.
inline const Json* Member(const Json& j, const char* name) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}

inline bool ToNumber(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out);
}

inline bool ToInt(const Json& v, int& out) {
    if (v.is_number_integer()) {
        // Signed and unsigned alike; out-of-range values are refused.
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto s = v.get<std::int64_t>();
        if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(s);
        return true;
    }
    double d;
    if (!ToNumber(v, d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(std::trunc(d));
    return true;
}

template <typename T>
bool ReadValue(const Json& v, T& out);

inline bool ReadValue(const Json& v, int& out) {
    return ToInt(v, out);
}
inline bool ReadValue(const Json& v, double& out) {
    return ToNumber(v, out);
}
inline bool ReadValue(const Json& v, float& out) {
    double d;
    if (!ToNumber(v, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
inline bool ReadValue(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
/// Enumerations are integers in the document.
template <typename E>
requires std::is_enum_v<E>
bool ReadValue(const Json& v, E& out) {
    int i;
    if (!ToInt(v, i)) return false;
    out = static_cast<E>(i);
    return true;
}
/// A record: its own from_json.
template <typename T>
requires std::is_class_v<T>
bool ReadValue(const Json& v, T& out) {
    if (!v.is_object()) return false;
    from_json(v, out);
    return true;
}

/// Reads member `name` into `out` when it is there and readable.
template <typename T>
void Read(const Json& j, const char* name, T& out) {
    if (const Json* v = Member(j, name)) {
        T tmp = out;
        if (ReadValue(*v, tmp)) out = std::move(tmp);
    }
}

/// A list member: replaced by the array's elements, an unreadable element
/// taking the element type's default so that positions (which are indexes in
/// the save) stay; a missing or non-array member leaves the list.
template <typename T>
void Read(const Json& j, const char* name, std::vector<T>& out) {
    const Json* v = Member(j, name);
    if (!v || !v->is_array()) return;
    std::vector<T> list;
    list.reserve(v->size());
    for (const Json& e : *v) {
        T item{};
        if (!ReadValue(e, item)) item = T{};
        list.push_back(std::move(item));
    }
    out = std::move(list);
}

/// A float as the document shows it: its shortest decimal text (0.1f is
/// written 0.1, not 0.100000001490116).
double FloatForJson(float f);

// ---- records as field lists ----------------------------------------------------
//
// A record lists its members once, in document order, as a static member
//   template <typename Self, typename V> static void Fields(Self& r, V&& v) {
//       v("m_Id", r.m_Id); v("m_Level", r.m_Level); ...
//   }
// (Self is the record or the const record); WriteFields and ReadFields turn
// that list into its to_json and from_json.

/// Member `name` = `value`: floats by FloatForJson, enumerations as integers,
/// lists and records through their own to_json.
template <typename T>
void Put(OrderedJson& j, const char* name, const T& value) {
    if constexpr (std::is_same_v<T, float>)
        j[name] = FloatForJson(value);
    else if constexpr (std::is_enum_v<T>)
        j[name] = static_cast<int>(value);
    else
        j[name] = value;
}

template <typename R>
OrderedJson WriteFields(const R& r) {
    OrderedJson j = OrderedJson::object();
    R::Fields(r, [&j](const char* name, const auto& value) { Put(j, name, value); });
    return j;
}

template <typename R>
void ReadFields(const Json& j, R& r) {
    R::Fields(r, [&j](const char* name, auto& value) { Read(j, name, value); });
}

}  // namespace mh::JsonFields
