#pragma once
// Scene-file fields of the game's own value types: enumerations declared
// with MH_ENUM read and write as their member names ("Vault"), or as a
// member's number.

#include <string>

#include "core/EnumUtil.h"
#include "platform/ComponentRegistry.h"

namespace plat {

template <typename E>
requires mh::detail::NamedEnum<E>
struct FieldCodec<E> {
    static bool Read(const Json& j, E& out, const FieldContext& ctx) {
        const auto& table = mh::EnumUtil::Table<E>();
        if (j.is_string()) {
            if (mh::EnumUtil::TryParse(j.get<std::string>(), out)) return true;
            ctx.Error("no " + table.TypeName() + " member '" + j.get<std::string>() + "'");
            return false;
        }
        if (j.is_number_integer()) {
            const int v = j.get<int>();
            if (!table.NameOf(v).empty()) {
                out = static_cast<E>(v);
                return true;
            }
            ctx.Error("no " + table.TypeName() + " member of value " + std::to_string(v));
            return false;
        }
        ctx.Error("expected a " + table.TypeName() + " member name");
        return false;
    }
    static Json Write(E e, const FieldContext&) {
        const std::string& name = mh::EnumUtil::ToString(e);
        return name.empty() ? Json(mh::ToInt(e)) : Json(name);
    }
};

}  // namespace plat
