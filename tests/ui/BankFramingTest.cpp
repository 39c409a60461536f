#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "UiTestWorld.h"
#include "core/GameManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/Ui.h"
#include "platform/View.h"
#include "rooms/Room.h"
#include "ui/CameraHandler.h"

namespace mh {
namespace {

/// The top of a standing figure's head as the window draws it, in its
/// root's space: the highest body part of its shown views but a hat, grown
/// as figures are seen by a camera of that size.
float DrawnTop(plat::GameObject* figure, float cameraSize) {
    const float grow = plat::FigureLook::Grow(cameraSize);
    float top = 0;
    for (const plat::View* v : figure->GetComponentsInChildren<plat::View>(false)) {
        if (!plat::FigureLook::IsFigure(*v) ||
            v->gameObject()->name().find("Hat") != std::string::npos)
            continue;
        for (const plat::ViewPart& p : v->parts) {
            if (p.role == plat::BodyRole::None) continue;
            const plat::Vec3 local = plat::FigureLook::Root(*v)->InverseTransformPoint(
                v->transform()->TransformPoint(p.offset + plat::Vec3{0, p.size.y / 2, 0}));
            top = std::max(top, plat::FigureLook::Drawn(local, false, grow).y);
        }
    }
    return top;
}

// How tall a customer stands on a 540x960 screen at the framing each bank
// opens on (every room in view), measured through the camera's projection.
// Banks 1 and 2 are 58 units wide, banks 3 and 4 80: there figures grow with
// the wider framing, and no further than reading them needs, so a person
// still fits the doors and counters.
TEST(BankFraming, AStandingCustomerIsTallEnoughToReadAtEachBanksOpeningFraming) {
    for (const int w : {1, 2, 3, 4}) {
        SCOPED_TRACE("world " + std::to_string(w));
        test::UiTestWorld world;
        plat::Screen::SetSize(540, 960);
        plat::Engine::Get().LoadScene(w);
        plat::Engine::Get().Run(2);
        CameraHandler* handler = CameraHandler::Find();
        ASSERT_NE(handler, nullptr);
        plat::Vec3 target;
        float size = 0;
        ASSERT_TRUE(handler->Overview(target, size));
        // Landed at once (the window's opening flight takes half a second).
        handler->LookAtOverview(0);
        plat::Camera* cam = plat::Camera::main();
        ASSERT_NE(cam, nullptr);
        ASSERT_NEAR(cam->orthographicSize, size, 0.01f) << "the opening framing";

        Room* teller = GameManager::Instance()->GetRoom<Room>(ROOM_TYPE::Customers);
        ASSERT_NE(teller, nullptr);
        const plat::Vec3 feet = teller->transform()->position();
        plat::GameObject* customer = plat::ObjectPool::Spawn("Customer", feet);
        ASSERT_NE(customer, nullptr);
        const float top = DrawnTop(customer, cam->orthographicSize);
        EXPECT_GT(top, 3.0f) << "drawn taller than laid out (2.4 units)";
        const float pixels = cam->WorldToScreenPoint(feet + plat::Vec3{0, top, 0}).y -
                             cam->WorldToScreenPoint(feet).y;
        std::printf("world %d: a standing customer is %.1f px tall at the opening framing\n", w,
                    pixels);
        EXPECT_GE(pixels, 24.f);
        EXPECT_LE(pixels, 28.f);
    }
}

}  // namespace
}  // namespace mh
