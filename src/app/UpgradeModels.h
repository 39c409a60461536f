#pragma once
// How the window draws a room's upgrade models: the library of
// data/models/UpgradeModels.json (written by tools/upgrade_models.py), looked
// up by a MeshFilter's mesh name "<Room>_<Item>_L<level>" or "<Room>_<Item>_V<k>".
// Drawing only: nothing here changes the game.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/View.h"

namespace app {

class UpgradeModels {
  public:
    /// The library in `text`; a malformed one is empty (nothing drawn) and
    /// `error`, when given, says why.
    static UpgradeModels Parse(std::string_view text, std::string* error = nullptr);
    /// The game's library, read from the data root once; missing or broken:
    /// empty, with one message.
    static const UpgradeModels& Game();

    /// The parts of the model named `mesh` at its level, in the object's
    /// space: the room's colour `tint` where the model asks for it, the
    /// level's trim colour, the pieces the level has, grown with the level.
    /// Empty for a kind the room draws itself, an unknown kind or a name that
    /// is not a model's.
    std::vector<plat::ViewPart> PartsOf(std::string_view mesh, plat::Color tint) const;
    /// Whether `mesh` names a kind the library draws.
    bool Draws(std::string_view mesh) const;
    /// Whether `mesh` names a kind the room's own content draws.
    bool Skips(std::string_view mesh) const;
    bool empty() const { return m_models.empty(); }

  private:
    struct Part {
        plat::ViewPart part;
        bool tint = false, trim = false;
        int from = 1;
    };
    const std::vector<Part>* ModelOf(std::string_view base) const;

    std::map<std::string, std::vector<Part>, std::less<>> m_models;
    std::map<std::string, std::string, std::less<>> m_rooms;
    std::set<std::string, std::less<>> m_skip;
    std::vector<int> m_bands;
    std::vector<plat::Color> m_trims;
    float m_grow = 0, m_maxGrow = 1;
};

/// A model name's parts: "<Room>_<Item>" and its level (V<k> is level k + 1);
/// false when the name has no level suffix.
bool SplitModelName(std::string_view mesh, std::string_view& base, int& level);

}  // namespace app
