/*
 * Builds the parts a View is drawn from and works out how much larger figures are drawn. Character
 * adds parts tagged with roles, IsFigure reads those roles, and Root uses IsFigure to climb to the
 * transform in whose space the InRoot scale applies.
 */
#include "platform/View.h"

namespace plat {

View& View::Add(ViewShape shape, Vec3 offset, Vec3 size, Color color, Vec3 euler, BodyRole role) {
    parts.push_back({shape, offset, size, euler, color, role});
    return *this;
}

View& View::Character(Color shirt, Color skin, Color legs, float h) {
    // The proportions of the game's own figures (about 2.4 units to the top of the
    // head): boxes for the body and limbs, so the limbs meet the torso.
    const float u = h / 2.4f;
    // The parts stack without gaps. At u = 1 the legs span 0 to 1.05, the torso 1.05 to 1.85 and
    // the head 1.85 to 2.35, so changing one height means moving its neighbours.
    Add(ViewShape::Box, {0, 1.45f * u, 0}, {0.6f * u, 0.8f * u, 0.36f * u}, shirt, {},
        BodyRole::Torso);
    Add(ViewShape::Sphere, {0, 2.1f * u, 0}, {0.5f * u, 0.5f * u, 0.5f * u}, skin, {},
        BodyRole::Head);
    Add(ViewShape::Box, {-0.39f * u, 1.45f * u, 0}, {0.18f * u, 0.75f * u, 0.18f * u}, shirt, {},
        BodyRole::LeftArm);
    Add(ViewShape::Box, {0.39f * u, 1.45f * u, 0}, {0.18f * u, 0.75f * u, 0.18f * u}, shirt, {},
        BodyRole::RightArm);
    Add(ViewShape::Box, {-0.15f * u, 0.525f * u, 0}, {0.22f * u, 1.05f * u, 0.22f * u}, legs, {},
        BodyRole::LeftLeg);
    Add(ViewShape::Box, {0.15f * u, 0.525f * u, 0}, {0.22f * u, 1.05f * u, 0.22f * u}, legs, {},
        BodyRole::RightLeg);
    return *this;
}

bool FigureLook::IsFigure(const View& view) {
    for (const ViewPart& p : view.parts)
        if (p.role == BodyRole::Head || p.role == BodyRole::Torso) return true;
    return false;
}

const Transform* FigureLook::Root(const View& view) {
    const Transform* root = view.transform();
    while (const Transform* up = root->parent()) {
        const View* holder = up->gameObject()->GetComponent<View>();
        // The climb ends at the first parent that has no View or is not a figure, so a rider keeps
        // a root of its own.
        if (!holder || !IsFigure(*holder)) break;
        root = up;
    }
    return root;
}

float FigureLook::Grow(float orthographicSize) {
    return orthographicSize > kFullSize ? orthographicSize / kFullSize : 1.f;
}

Mat4 FigureLook::InRoot(bool sitting, float grow) {
    const Vec3 pivot{0, sitting ? kSeat : 0, 0};
    // The rightmost matrix acts first: the pivot moves to the origin, the scale applies, and the
    // pivot moves back. Sitting at grow 1, y = 1.6 is drawn at (1.6 - 0.6) * 1.42 + 0.6 = 2.02.
    return Mat4::Translate(pivot) * Mat4::Scale(Vec3{kWidth, kHeight, kWidth} * grow) *
           Mat4::Translate(-pivot);
}

}  // namespace plat
