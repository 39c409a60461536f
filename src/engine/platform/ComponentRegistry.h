#pragma once
// The component type registry: type names to factories and serialised fields.
//
// Each component type is registered once, by name, with the fields a scene
// file may set, each given by its member pointer:
//
//   plat::ComponentRegistry::Get()
//       .Register<Room>("Room")
//       .Field("m_type", &Room::m_type)
//       .Field("m_lock", &Room::m_lock);
//
// A field's type decides how its JSON value reads and writes (FieldCodec):
//   bool, integers, floats      JSON booleans and numbers (integers must be whole
//                               and in range)
//   std::string                 a string
//   Vec2, Vec3, Color           arrays of 2, 3 and 3 or 4 numbers
//   Quat                        Euler angles in degrees, [x, y, z]
//   GameObject*, Transform*     a reference path (see FieldContext), or null
//   T* and Ref<T>, T a component  a reference path to an object holding a T
//   std::vector<X>, std::array<X, N>  arrays of the element's form
// Game code adds codecs for its own value types by specialising FieldCodec.
// A value of the wrong form is reported and the field keeps its default.

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/JsonFile.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {

/// What a field codec may ask of the file being read or written.
///
/// Reference paths: "A/B/C" names an object by its path from a root of the
/// scene being loaded (then of the kept objects); "." is the root of the
/// template being read and "./B/C" a path below it, so a template's inner
/// references stay inside each instance.
struct FieldContext {
    std::function<GameObject*(std::string_view path)> resolve;
    std::function<std::string(const GameObject*)> pathOf;
    std::function<void(std::string message)> error;

    GameObject* Resolve(std::string_view path) const { return resolve ? resolve(path) : nullptr; }
    std::string PathOf(const GameObject* o) const {
        return pathOf ? pathOf(o) : (o ? o->Path() : std::string());
    }
    void Error(std::string message) const {
        if (error) error(std::move(message));
    }
};

/// Reads and writes one field type. Read returns false (after reporting
/// through the context) when the value has the wrong form; `out` is then
/// left as it was.
template <typename T>
struct FieldCodec;

namespace detail {
/// A float as the shortest decimal that reads back as the same float, so
/// written files show 0.1 and not 0.10000000149.
inline Json FloatJson(float f) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return Json(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, const FieldContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(const Json& j, bool& out, const FieldContext& ctx) {
        if (!j.is_boolean()) {
            ctx.Error("expected true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static Json Write(bool v, const FieldContext&) { return v; }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static bool Read(const Json& j, T& out, const FieldContext& ctx) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    ctx.Error("number out of range");
                    return false;
                }
                out = static_cast<T>(v);
                return true;
            }
            auto v = j.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max()))) {
                ctx.Error("number out of range");
                return false;
            }
            out = static_cast<T>(v);
            return true;
        }
        ctx.Error(j.is_number() ? "expected a whole number" : "expected a number");
        return false;
    }
    static Json Write(T v, const FieldContext&) { return v; }
};

template <typename T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static bool Read(const Json& j, T& out, const FieldContext& ctx) {
        if (!j.is_number()) {
            ctx.Error("expected a number");
            return false;
        }
        out = static_cast<T>(j.get<double>());
        return true;
    }
    static Json Write(T v, const FieldContext&) {
        if constexpr (std::is_same_v<T, float>)
            return detail::FloatJson(v);
        else
            return v;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, const FieldContext& ctx) {
        if (!j.is_string()) {
            ctx.Error("expected a string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, const FieldContext&) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static bool Read(const Json& j, Vec2& out, const FieldContext& ctx) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2, 2, ctx)) return false;
        out = {f[0], f[1]};
        return true;
    }
    static Json Write(const Vec2& v, const FieldContext&) {
        return Json::array({detail::FloatJson(v.x), detail::FloatJson(v.y)});
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool Read(const Json& j, Vec3& out, const FieldContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(j, f, 3, 3, ctx)) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    static Json Write(const Vec3& v, const FieldContext&) {
        return Json::array(
            {detail::FloatJson(v.x), detail::FloatJson(v.y), detail::FloatJson(v.z)});
    }
};

template <>
struct FieldCodec<Quat> {
    static bool Read(const Json& j, Quat& out, const FieldContext& ctx) {
        Vec3 e;
        if (!FieldCodec<Vec3>::Read(j, e, ctx)) return false;
        out = Quat::Euler(e.x, e.y, e.z);
        return true;
    }
    static Json Write(const Quat& q, const FieldContext& ctx) {
        return FieldCodec<Vec3>::Write(q.EulerAngles(), ctx);
    }
};

template <>
struct FieldCodec<Color> {
    static bool Read(const Json& j, Color& out, const FieldContext& ctx) {
        float f[4] = {1, 1, 1, 1};
        if (!detail::ReadFloats(j, f, 3, 4, ctx)) return false;
        out = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static Json Write(const Color& c, const FieldContext&) {
        return Json::array({detail::FloatJson(c.r), detail::FloatJson(c.g), detail::FloatJson(c.b),
                            detail::FloatJson(c.a)});
    }
};

template <>
struct FieldCodec<GameObject*> {
    static bool Read(const Json& j, GameObject*& out, const FieldContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected a reference path or null");
            return false;
        }
        GameObject* o = ctx.Resolve(j.get<std::string>());
        if (!o) {
            ctx.Error("no object at '" + j.get<std::string>() + "'");
            return false;
        }
        out = o;
        return true;
    }
    static Json Write(const GameObject* o, const FieldContext& ctx) {
        return o ? Json(ctx.PathOf(o)) : Json(nullptr);
    }
};

template <>
struct FieldCodec<Transform*> {
    static bool Read(const Json& j, Transform*& out, const FieldContext& ctx) {
        GameObject* o = nullptr;
        if (!FieldCodec<GameObject*>::Read(j, o, ctx)) return false;
        out = o ? o->transform() : nullptr;
        return true;
    }
    static Json Write(const Transform* t, const FieldContext& ctx) {
        return FieldCodec<GameObject*>::Write(t ? t->gameObject() : nullptr, ctx);
    }
};

/// A reference to a component, or to an interface a component implements (a
/// seam of a lower layer): the first such component of the object.
template <typename T>
requires std::is_polymorphic_v<T>
struct FieldCodec<T*> {
    static bool Read(const Json& j, T*& out, const FieldContext& ctx) {
        GameObject* o = nullptr;
        if (!FieldCodec<GameObject*>::Read(j, o, ctx)) return false;
        if (!o) {
            out = nullptr;
            return true;
        }
        T* c = o->GetComponent<T>();
        if (!c) {
            ctx.Error("the object at '" + j.get<std::string>() +
                      "' has no component of the field's type");
            return false;
        }
        out = c;
        return true;
    }
    static Json Write(const T* c, const FieldContext& ctx) {
        const auto* comp = dynamic_cast<const Component*>(c);
        return FieldCodec<GameObject*>::Write(comp ? comp->gameObject() : nullptr, ctx);
    }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(const Json& j, Ref<T>& out, const FieldContext& ctx) {
        T* p = nullptr;
        if (!FieldCodec<T*>::Read(j, p, ctx)) return false;
        out = p;
        return true;
    }
    static Json Write(const Ref<T>& r, const FieldContext& ctx) {
        return FieldCodec<T*>::Write(r.get(), ctx);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    /// A bad element is reported and keeps its default, so the other
    /// elements stay at their indices.
    static bool Read(const Json& j, std::vector<T>& out, const FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array");
            return false;
        }
        std::vector<T> v(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldContext elem = ctx;
            elem.error = [&ctx, i](std::string m) {
                ctx.Error("[" + std::to_string(i) + "]: " + std::move(m));
            };
            FieldCodec<T>::Read(j[i], v[i], elem);
        }
        out = std::move(v);
        return true;
    }
    static Json Write(const std::vector<T>& v, const FieldContext& ctx) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

template <typename T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool Read(const Json& j, std::array<T, N>& out, const FieldContext& ctx) {
        if (!j.is_array() || j.size() != N) {
            ctx.Error("expected an array of " + std::to_string(N));
            return false;
        }
        std::vector<T> v;
        if (!FieldCodec<std::vector<T>>::Read(j, v, ctx)) return false;
        for (size_t i = 0; i < N; ++i) out[i] = std::move(v[i]);
        return true;
    }
    static Json Write(const std::array<T, N>& v, const FieldContext& ctx) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

/// One serialised field of a component type.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const Json&, const FieldContext&)> read;
    std::function<Json(const Component&, const FieldContext&)> write;
};

/// A registered component type.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    /// Adds a default-constructed component of the type to the object.
    std::function<Component*(GameObject&)> add;
    /// Own fields and those inherited from registered base types.
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view n) const;
};

class ComponentRegistry {
  public:
    static ComponentRegistry& Get();

    template <typename T>
    class Builder {
      public:
        explicit Builder(ComponentType& t) : m_type(t) {}
        /// Declares a serialised field; the member may belong to a base of T.
        template <typename C, typename M>
        requires std::is_base_of_v<C, T> Builder& Field(std::string name, M C::*member) {
            FieldInfo f;
            f.name = std::move(name);
            f.read = [member](Component& c, const Json& j, const FieldContext& ctx) {
                return FieldCodec<M>::Read(j, static_cast<C&>(static_cast<T&>(c)).*member, ctx);
            };
            f.write = [member](const Component& c, const FieldContext& ctx) {
                return FieldCodec<M>::Write(static_cast<const C&>(static_cast<const T&>(c)).*member,
                                            ctx);
            };
            Replace(std::move(f));
            return *this;
        }
        /// Adds the fields of base type B, registered before.
        template <typename B>
        requires std::is_base_of_v<B, T> Builder& Inherit() {
            if (const ComponentType* b = ComponentRegistry::Get().Find(typeid(B)))
                for (const FieldInfo& f : b->fields) Replace(f);
            return *this;
        }

      private:
        void Replace(FieldInfo f) {
            for (auto& e : m_type.fields)
                if (e.name == f.name) {
                    e = std::move(f);
                    return;
                }
            m_type.fields.push_back(std::move(f));
        }
        ComponentType& m_type;
    };

    /// Registers (or registers again, from scratch) a component type by name.
    template <typename T>
    requires std::is_base_of_v<Component, T> Builder<T> Register(std::string name) {
        ComponentType& t = Slot(std::move(name));
        t.type = typeid(T);
        t.fields.clear();
        t.add = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        return Builder<T>(t);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    /// The registered type of the component's dynamic type, or null.
    const ComponentType* TypeOf(const Component& c) const { return Find(typeid(c)); }

  private:
    ComponentType& Slot(std::string name);
    std::vector<std::unique_ptr<ComponentType>> m_types;  // stable addresses
};

}  // namespace plat
