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
/// as figures are.
float DrawnTop(plat::GameObject* figure) {
    float top = 0;
    for (const plat::View* v : figure->GetComponentsInChildren<plat::View>(false)) {
        if (!plat::FigureLook::IsFigure(*v) ||
            v->gameObject()->name().find("Hat") != std::string::npos)
            continue;
        for (const plat::ViewPart& p : v->parts) {
            if (p.role == plat::BodyRole::None) continue;
            const plat::Vec3 local = plat::FigureLook::Root(*v)->InverseTransformPoint(
                v->transform()->TransformPoint(p.offset + plat::Vec3{0, p.size.y / 2, 0}));
            top = std::max(top, plat::FigureLook::Drawn(local, false).y);
        }
    }
    return top;
}

// How tall a customer stands on a 540x960 screen at the framing each bank
// opens on (every room in view), measured through the camera's projection.
// Banks 1 and 2 are 58 units wide and show a person 24 px tall; banks 3 and
// 4 are 80 units wide, which at that framing leaves about 17 px.
TEST(BankFraming, AStandingCustomerIsTallEnoughToReadAtEachBanksOpeningFraming) {
    const struct {
        int world;
        float minPixels;
    } cases[] = {{1, 24}, {2, 24}, {3, 17}, {4, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world));
        test::UiTestWorld world;
        plat::Screen::SetSize(540, 960);
        plat::Engine::Get().LoadScene(c.world);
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
        const float top = DrawnTop(customer);
        EXPECT_GT(top, 3.0f) << "drawn taller than laid out (2.4 units)";
        const float pixels = cam->WorldToScreenPoint(feet + plat::Vec3{0, top, 0}).y -
                             cam->WorldToScreenPoint(feet).y;
        std::printf("world %d: a standing customer is %.1f px tall at the opening framing\n",
                    c.world, pixels);
        EXPECT_GE(pixels, c.minPixels);
    }
}

}  // namespace
}  // namespace mh
