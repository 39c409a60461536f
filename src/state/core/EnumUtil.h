#pragma once
// Name tables for enumerations.
//
// Data tables name enumeration members by their text ("Customers_Sofa",
// "BaseIncome_Customer"), and the save format and rooms walk every member of
// an enumeration. C++ has no reflection, so every such enumeration is declared
// through MH_ENUM, which records its members' names and values once:
//
//   MH_ENUM(ROOM_TYPE, MoneyPrint = 0, DaySecurity = 1, ...);
//
// Members may carry explicit integer values ("Default = 47"); a member without
// one takes the previous value plus one, as in C++. The enumeration is a
// scoped enum with an int underlying type.
//
// EnumUtil::GetValues<E>()   every value, in declaration order
// EnumUtil::TryParse<E>(s,v)  the member whose name equals s exactly
// EnumUtil::ToString(e)       the member's name ("" for a value with none)

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mh {

/// Parsed member list of one enumeration. Built once from the stringified
/// member list that MH_ENUM passes in.
class EnumTable {
  public:
    EnumTable(const char* typeName, const char* memberList);

    const std::string& TypeName() const { return m_typeName; }
    const std::vector<std::pair<std::string, int>>& Members() const { return m_members; }
    /// The name of the first member with that value, or an empty string.
    const std::string& NameOf(int value) const;
    /// The value of the member with exactly that name.
    std::optional<int> ValueOf(std::string_view name) const;

  private:
    std::string m_typeName;
    std::vector<std::pair<std::string, int>> m_members;
};

namespace detail {
template <typename E>
concept NamedEnum = requires(E e) {
    { EnumTableOf(e) } -> std::same_as<const EnumTable&>;
};
}  // namespace detail

struct EnumUtil {
    template <detail::NamedEnum E>
    static const EnumTable& Table() {
        return EnumTableOf(E{});
    }

    template <detail::NamedEnum E>
    static std::vector<E> GetValues() {
        std::vector<E> out;
        for (const auto& m : Table<E>().Members()) out.push_back(static_cast<E>(m.second));
        return out;
    }

    template <detail::NamedEnum E>
    static bool TryParse(std::string_view name, E& out) {
        auto v = Table<E>().ValueOf(name);
        if (!v) return false;
        out = static_cast<E>(*v);
        return true;
    }

    template <detail::NamedEnum E>
    static std::optional<E> Parse(std::string_view name) {
        E e{};
        if (TryParse(name, e)) return e;
        return std::nullopt;
    }

    template <detail::NamedEnum E>
    static const std::string& ToString(E e) {
        return Table<E>().NameOf(static_cast<int>(e));
    }

    /// Number of members (not the largest value).
    template <detail::NamedEnum E>
    static int Count() {
        return static_cast<int>(Table<E>().Members().size());
    }
};

/// The enumeration's value as an int (for keys and indices).
template <typename E>
constexpr int ToInt(E e) {
    return static_cast<int>(e);
}

}  // namespace mh

#define MH_ENUM(Name, ...)                                       \
    enum class Name : int { __VA_ARGS__ };                       \
    inline const ::mh::EnumTable& EnumTableOf(Name) {            \
        static const ::mh::EnumTable table(#Name, #__VA_ARGS__); \
        return table;                                            \
    }
