/*
 * Checks how the screen and camera map between pixels, viewport fractions, rays and world points,
 * along with the vector and matrix maths such mapping needs. The camera tests share a fixture that
 * resets the engine, fixes a 1080 x 1920 screen and places a camera at y 50 looking straight down,
 * so expected values can be worked out by hand. The letterbox and geometry tests need none of that
 * and work on plain values.
 */
#include "platform/Camera.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace plat {
namespace {

// For 1920 x 1080 the full height allows a width of 1080 * 9 / 16 = 607.5, expected as 607, and
// the left bar is (1920 - 607) / 2 = 656.5, expected as 656. Whole pixels put the ratio slightly
// off, hence the 0.01 tolerance.
TEST(ScreenTest, APortraitViewFitsInsideAnyWindow) {
    struct Case {
        int w, h;
        Rect view;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exactly 9:16
        {1920, 1080, {656, 0, 607, 1080}},  // landscape: bars left and right
        {1000, 1000, {219, 0, 562, 1000}},  // square
        {500, 1200, {0, 155, 500, 889}},    // taller than 9:16: bars top and bottom
        {0, -5, {0, 0, 1, 1}},              // nonsense sizes still give a view
    };
    for (const auto& c : cases) {
        Rect r = Screen::FitPortrait(c.w, c.h);
        EXPECT_EQ(r, c.view) << c.w << "x" << c.h;
        if (c.w > 0) {
            EXPECT_NEAR(r.height / r.width, Screen::kPortraitAspect, 0.01f) << c.w << "x" << c.h;
        }
    }
}

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Reset();
        Screen::SetSize(1080, 1920);
        GameObject* o = Engine::Get().CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition({5, 50, -3});
        o->transform()->SetRotation(Quat::Euler(90, 0, 0));  // straight down
        cam = o->AddComponent<Camera>();
        // Half the view's height in world units: the view spans 20 along z and 20 * 1080 / 1920 =
        // 11.25 along x.
        cam->orthographicSize = 10;
    }
    void TearDown() override { Engine::Reset(); }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, AnOrthographicRayGoesStraightAlongTheViewFromThePointUnderTheFinger) {
    EXPECT_EQ(Camera::main(), cam);
    Ray centre = cam->ScreenPointToRay({540, 960, 0});
    EXPECT_NEAR(centre.origin.x, 5, 1e-4f);
    EXPECT_NEAR(centre.origin.z, -3, 1e-4f);
    EXPECT_NEAR(centre.direction.y, -1, 1e-5f);
    // The top-right corner is size x aspect to the right and size up (+z here).
    Ray corner = cam->ScreenPointToRay({1080, 1920, 0});
    EXPECT_NEAR(corner.origin.x, 5 + 10 * 1080.f / 1920.f, 1e-3f);
    EXPECT_NEAR(corner.origin.z, -3 + 10, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenIsTheInverseOfScreenToWorld) {
    for (Vec3 p : {Vec3{100, 300, 20}, Vec3{0, 0, 5}, Vec3{1080, 1920, 40}}) {
        Vec3 w = cam->ScreenToWorldPoint(p);
        Vec3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_NEAR(back.z, p.z, 1e-3f);
    }
    EXPECT_EQ(cam->ScreenToViewportPoint({540, 480, 7}), (Vec3{0.5f, 0.25f, 7}));
}

TEST_F(CameraTest, APerspectiveRayStartsAtTheCamera) {
    cam->orthographic = false;
    Ray r = cam->ScreenPointToRay({540, 960, 0});
    EXPECT_NEAR(Vec3::Distance(r.origin, {5, 50, -3}), 0, 1e-4f);
    EXPECT_NEAR(r.direction.y, -1, 1e-4f);
    // An off-centre pixel matters here: the centre ray runs along the view axis and would come
    // back right even with a wrong field of view.
    Vec3 w = cam->ScreenToWorldPoint({900, 1500, 30});
    Vec3 back = cam->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, 900, 0.05f);
    EXPECT_NEAR(back.y, 1500, 0.05f);
}

TEST(GeometryTest, SlerpTurnsAtASteadyRateAndLerpsTheLength) {
    // Equal x and y mean the vector has turned 45 of the 90 degrees, while its length is halfway
    // from 2 to 4.
    Vec3 mid = Slerp({2, 0, 0}, {0, 4, 0}, 0.5f);
    EXPECT_NEAR(mid.Length(), 3, 1e-4f);
    EXPECT_NEAR(mid.x, mid.y, 1e-4f);
    Vec3 end = Slerp({1, 2, 3}, {4, 5, 6}, 2);  // t clamped
    EXPECT_NEAR(Vec3::Distance(end, {4, 5, 6}), 0, 1e-4f);
    // A zero vector has no direction to turn from, so the expected result is a plain lerp: 0.25 *
    // 4 = 1.
    Vec3 fromZero = Slerp({0, 0, 0}, {4, 0, 0}, 0.25f);
    EXPECT_NEAR(fromZero.x, 1, 1e-5f);
    // Opposite vectors do not fix a plane to turn in, so any perpendicular unit vector passes.
    Vec3 opposite = Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
    EXPECT_NEAR(opposite.Length(), 1, 1e-4f);
    EXPECT_NEAR(opposite.x, 0, 1e-4f);
}

TEST(GeometryTest, AMatrixTimesItsInverseIsTheIdentity) {
    // The scale differs per axis because a uniform one would hide an inverse that undoes scale and
    // rotation in the wrong order.
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    Mat4 id = m * m.Inverse();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(id.m[c][r], c == r ? 1 : 0, 1e-5f);
    Vec3 p = m.MultiplyPoint({1, 1, 1});
    Vec3 back = m.Inverse().MultiplyPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-5f);
    EXPECT_NEAR(back.z, 1, 1e-5f);
}

}  // namespace
}  // namespace plat
