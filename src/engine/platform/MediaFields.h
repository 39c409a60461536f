/*
 * Converts sound clips and materials between their scene-file JSON and their runtime values. Each
 * codec pairs a Read, which checks the JSON types and reports a mismatch through the field
 * context, with a Write that produces the form Read accepts. A Read that returns false has not
 * assigned its output, so the earlier value survives a bad field.
 */
#pragma once
// Scene-file fields of sound clips and materials.
//
//   "clip": "Sounds/ButtonClick.wav"      a WAVE file under the data root, or null
//   "material": {"shader": "Fill", "floats": {"_Frac": 0}}

#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/WorldDisplay.h"

namespace plat {

template <>
struct FieldCodec<ClipPtr> {
    static bool Read(const Json& j, ClipPtr& out, const FieldContext& ctx) {
        if (j.is_null()) {
            // An explicit null is valid and clears the clip; it is not an error.
            out = nullptr;
            return true;
        }
        if (!j.is_string()) {
            ctx.Error("expected the path of a sound file");
            return false;
        }
        ClipPtr clip = Audio::LoadClip(j.get<std::string>());
        if (!clip) {
            ctx.Error("no readable sound at '" + j.get<std::string>() + "'");
            return false;
        }
        out = std::move(clip);
        return true;
    }
    static Json Write(const ClipPtr& c, const FieldContext&) {
        // A clip is stored by path alone, so one without a path is written as null, just like no
        // clip.
        return c && !c->path.empty() ? Json(c->path) : Json();
    }
};

template <>
struct FieldCodec<Material> {
    static bool Read(const Json& j, Material& out, const FieldContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"shader\": ..., \"floats\": {...}}");
            return false;
        }
        // Values gather in a fresh Material and reach `out` only once everything has passed. Keys
        // left out therefore take the defaults of a new Material, not what `out` held before.
        Material m;
        // A missing key is accepted, but a key that is present with null fails the string check.
        if (auto s = j.find("shader"); s != j.end()) {
            if (!s->is_string()) {
                ctx.Error("shader: expected a string");
                return false;
            }
            m.shader = s->get<std::string>();
        }
        if (auto f = j.find("floats"); f != j.end()) {
            if (!f->is_object()) {
                ctx.Error("floats: expected an object of numbers");
                return false;
            }
            for (auto& [name, value] : f->items()) {
                if (!value.is_number()) {
                    ctx.Error("floats." + name + ": expected a number");
                    return false;
                }
                m.SetFloat(name, value.get<float>());
            }
        }
        out = std::move(m);
        return true;
    }
    static Json Write(const Material& m, const FieldContext&) {
        Json floats = Json::object();
        for (const auto& [name, value] : m.floats()) floats[name] = detail::FloatJson(value);
        // The JSON library turns a braced list of pairs that each start with a string into an
        // object, so this is not an array.
        return Json{{"shader", m.shader}, {"floats", floats}};
    }
};

}  // namespace plat
