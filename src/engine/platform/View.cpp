#include "platform/View.h"

namespace plat {

View& View::Add(ViewShape shape, Vec3 offset, Vec3 size, Color color, Vec3 euler, BodyRole role) {
    parts.push_back({shape, offset, size, euler, color, role});
    return *this;
}

View& View::Character(Color shirt, Color skin, Color legs, float h) {
    const float u = h / 2.4f;  // proportions of a 2.4-unit figure
    Add(ViewShape::Capsule, {0, 1.45f * u, 0}, {0.8f * u, 1.0f * u, 0.5f * u}, shirt, {},
        BodyRole::Torso);
    Add(ViewShape::Sphere, {0, 2.15f * u, 0}, {0.5f * u, 0.5f * u, 0.5f * u}, skin, {},
        BodyRole::Head);
    Add(ViewShape::Capsule, {-0.5f * u, 1.40f * u, 0}, {0.22f * u, 0.8f * u, 0.22f * u}, shirt, {},
        BodyRole::LeftArm);
    Add(ViewShape::Capsule, {0.5f * u, 1.40f * u, 0}, {0.22f * u, 0.8f * u, 0.22f * u}, shirt, {},
        BodyRole::RightArm);
    Add(ViewShape::Capsule, {-0.2f * u, 0.45f * u, 0}, {0.28f * u, 0.9f * u, 0.28f * u}, legs, {},
        BodyRole::LeftLeg);
    Add(ViewShape::Capsule, {0.2f * u, 0.45f * u, 0}, {0.28f * u, 0.9f * u, 0.28f * u}, legs, {},
        BodyRole::RightLeg);
    return *this;
}

}  // namespace plat
