#pragma once
// How an object looks: a few coloured primitive shapes in the object's local
// space, with an optional label and fill bar floating above it. The window
// draws every active View with simple lighting; headless runs ignore them.
//
// A character body (View::Character) is a composite whose parts carry roles,
// so the renderer can move them with the object's animation state: walking
// swings the legs and arms, sitting lowers the body, working moves the arms,
// scared shakes.

#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace plat {

enum class ViewShape { Box, Sphere, Cylinder, Capsule };

/// What a part of a character body is, for its motion.
enum class BodyRole { None, Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg };

struct ViewPart {
    ViewShape shape = ViewShape::Box;
    Vec3 offset;              ///< centre, in the object's local space
    Vec3 size = Vec3::one();  ///< full extent on each local axis
    Vec3 euler;               ///< rotation in degrees
    Color color = Color::white();
    BodyRole role = BodyRole::None;
};

class View : public Component {
  public:
    std::vector<ViewPart> parts;
    /// Text floating above the object; empty: none.
    std::string label;
    /// Icon name from the icon font ("account_balance", "savings" ...), drawn
    /// before the label; empty: none.
    std::string icon;
    /// Where the label floats, in the object's local space.
    Vec3 labelOffset{0, 4, 0};
    /// The widest the label's plate may draw, in world units (a room's label
    /// fits over its room); a longer text draws smaller. 0: any width.
    float labelWidth = 0;
    /// How lit the things inside this object are drawn, 0 to 1 (a closed or
    /// night-dimmed room); its children's models take it.
    float contentLight = 1;
    /// A fill bar under the label, 0 to 1; negative: none.
    float fill = -1;
    Color fillColor{0.30f, 0.85f, 0.35f, 1};
    /// The animation state a character body shows when its object has no
    /// animator: "Idle", "Walk", "Sit", "Work" or "Scared".
    std::string pose = "Idle";

    View& Add(ViewShape shape, Vec3 offset, Vec3 size, Color color, Vec3 euler = {},
              BodyRole role = BodyRole::None);
    /// Adds a character body about `height` units tall standing on y = 0.
    View& Character(Color shirt, Color skin = {0.96f, 0.80f, 0.65f, 1},
                    Color legs = {0.20f, 0.22f, 0.30f, 1}, float height = 2.4f);
};

/// Characters are drawn larger than they are laid out, chunky in the manner
/// of tycoon games, so a person reads at the whole-bank framing; their seats,
/// counters, doors, paths and colliders stay as laid out. A figure piece (a
/// view with a head or a torso: a camel's moving legs are not one) is scaled
/// in its root's space, about the feet, or about the seat while it sits, so
/// a seated figure stays on its chair and a rider on its mount. The root is
/// the view's own object, whose origin is the character's feet, or, for a
/// piece set on another figure piece (a hat on a head), that piece's root.
///
/// Seen from further out than kFullSize (an orthographic half height), a
/// figure grows further with the camera's size (`Grow`), so it keeps the
/// height on screen it has at kFullSize: the wide banks open on a framing
/// that would otherwise leave a person too small to read, and zoomed in,
/// where seats and counters are looked at, every bank draws its people alike.
struct FigureLook {
    static constexpr float kWidth = 1.5f;    ///< across and front to back
    static constexpr float kHeight = 1.42f;  ///< up
    /// A seated body's bottom above its root, the point it grows about.
    static constexpr float kSeat = 0.6f;
    /// The widest camera size at which figures draw at kWidth by kHeight.
    static constexpr float kFullSize = 52;

    /// The view has a head or a torso.
    static bool IsFigure(const View& view);
    static const Transform* Root(const View& view);
    /// How much further figures grow seen by an orthographic camera of that
    /// size (1 up to kFullSize); 1 for a perspective camera (size <= 0).
    static float Grow(float orthographicSize);
    /// The scale applied in the root's local space, `grow` times the base.
    static Mat4 InRoot(bool sitting, float grow = 1);
    /// Where a point of the figure, in its root's local space, is drawn.
    static Vec3 Drawn(Vec3 local, bool sitting, float grow = 1) {
        return InRoot(sitting, grow).MultiplyPoint(local);
    }
};

}  // namespace plat
