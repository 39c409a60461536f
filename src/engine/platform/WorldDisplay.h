#pragma once
// Things drawn in the world rather than on the UI canvas: text labels
// (mesh text) and sprites whose material a shader reads. They are data: the
// window's renderer draws them at their object's transform, facing where it
// faces; headless runs only keep the values.
//
// A fill bar is a sprite whose material has the float property "_Frac"
// (0 = empty, 1 = full): the renderer draws the filled part of the bar.

#include <map>
#include <string>
#include <string_view>

#include "platform/Object.h"

namespace plat {

/// A text label in the world.
class TextMesh : public Component {
  public:
    std::string text;
    Color color{1, 1, 1, 1};  ///< the text colour
    /// World units per line of text at the object's scale 1.
    float characterSize = 1;
    int fontSize = 36;
};

/// A shader's name and its named float properties. A material is a value:
/// every renderer holds its own instance, so setting a property on one bar
/// leaves the others alone.
struct Material {
    std::string shader;

    /// The property, or `fallback` when the material has none of that name.
    float GetFloat(std::string_view name, float fallback = 0) const {
        auto it = m_floats.find(name);
        return it == m_floats.end() ? fallback : it->second;
    }
    void SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    bool HasProperty(std::string_view name) const { return m_floats.contains(name); }
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }

  private:
    std::map<std::string, float, std::less<>> m_floats;
};

/// A sprite in the world, drawn with its own material.
class SpriteRenderer : public Component {
  public:
    std::string sprite;  ///< sprite name; empty draws a plain quad
    Material material;
};

}  // namespace plat
