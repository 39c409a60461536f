#pragma once
// The room popup's pictures of the upgrade objects, until they have pictures
// of their own: an icon of the icon font per kind of object; and the icon
// font's names.

#include <string_view>

namespace app {

/// The icon-font name that pictures an upgrade object's sprite
/// ("item_<Room>_<Object>"), by the object's kind: a counter a till, a sofa a
/// sofa; "handyman" for a kind without one of its own. The view is of a
/// string literal, so its data() ends in a zero.
std::string_view UpgradeObjectIcon(std::string_view sprite);

/// The code point of the installed icon font's icon `name`, as the font's
/// package lists them; 0 when the name (or the list) is unknown.
unsigned IconCodePoint(std::string_view name);

}  // namespace app
