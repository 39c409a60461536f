/*
 * Widens the view and rearranges the HUD once, at start, from the screen's height over width. The
 * ratio picks one of three paths: up to kTallAspect only the canvas matching is set, above it the
 * camera and the object lists are adjusted, and from kNotchAspect the bars move instead of the up
 * objects. Sizes and positions are changed in place, so a second run would add to the first.
 */
#include "ui/CameraScaler.h"

#include "platform/Camera.h"
#include "platform/Ui.h"
#include "ui/CameraHandler.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// Moves an object along its local y: a UI rect by its anchored position.
void MoveLocalY(plat::GameObject* o, float dy) {
    if (!o) return;
    if (auto* rect = o->GetComponent<plat::RectTransform>()) {
        rect->anchoredPosition.y += dy;
        return;
    }
    plat::Vec3 p = o->transform()->localPosition();
    p.y += dy;
    o->transform()->SetLocalPosition(p);
}

void Match(plat::Canvas* c, float match) {
    if (c) c->matchWidthOrHeight = match;
}

}  // namespace

void CameraScaler::Start() {
    if (UIManager* ui = UIManager::Instance()) {
        if (!m_Canvas) m_Canvas = ui->GetComponent<plat::Canvas>();
        if (m_TopBar.empty()) m_TopBar = ui->m_TopBar;
        if (m_BotBar.empty()) m_BotBar = ui->m_BotBar;
    }
    // Both sides are cast before dividing, as whole numbers would lose the fraction: 2400 by 1080
    // gives 2.22, not 2.
    const float a =
        static_cast<float>(plat::Screen::height()) / static_cast<float>(plat::Screen::width());
    if (a <= kTallAspect) {
        Match(m_Canvas, 1);
        Match(m_CanvasTut, 1);
        return;
    }
    const float c = a / CameraHandler::kReferenceAspect;
    auto* cam = GetComponent<plat::Camera>();
    float fov = c * 65 * 0.93f;
    if (cam) {
        cam->orthographicSize *= c;
        cam->fieldOfView = fov;
    }
    Match(m_Canvas, 0);
    Match(m_CanvasTut, 0);
    for (plat::GameObject* o : m_ScaleObjects)
        if (o) o->transform()->SetLocalScale(o->transform()->localScale() * c);
    // fov already contains c, so the shift shrinks with its square: about 1.71 units at c = 1,
    // about 1.19 at c = 1.2.
    for (plat::GameObject* o : m_DownObjects) MoveLocalY(o, -65 / (c * 0.63f * fov));
    if (a >= kNotchAspect) {
        for (plat::GameObject* o : m_TopBar) MoveLocalY(o, -kBarShift);
        for (plat::GameObject* o : m_BotBar) MoveLocalY(o, kBarShift);
    } else if (cam) {
        // Reads the size after it was multiplied by c above, so the camera must be scaled first.
        for (plat::GameObject* o : m_UpObjects) MoveLocalY(o, cam->orthographicSize - 9.6f);
    }
}

}  // namespace mh
