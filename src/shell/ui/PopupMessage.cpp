/*
 * Shows a message in one of two strips, or a timed banner in the middle. All widget access goes
 * through two helpers that skip null fields, so a scene may leave parts out. The banner is taken
 * down by a coroutine whose handle is kept, which lets a newer banner cancel the older countdown.
 */
#include "ui/PopupMessage.h"

#include "core/Yielders.h"

namespace mh {
namespace {
void Show(plat::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Write(plat::Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

void PopupMessage::OnEnable() {
    Write(m_txtMessageTop, "");
    Write(m_txtMessageBot, "");
    Show(m_Mid, false);
}

void PopupMessage::SetText(const std::string& content, bool onTop, bool hideGround) {
    Show(m_Top, onTop);
    Show(m_Bot, !onTop);
    if (onTop) {
        Write(m_txtMessageTop, content);
        // The alpha is written on every top message, so a ground hidden for one message comes back
        // with the next.
        if (m_Top)
            if (auto* ground = m_Top->GetComponent<plat::Image>())
                ground->color.a = hideGround ? 0.0f : 1.0f;
    } else {
        Write(m_txtMessageBot, content);
    }
}

void PopupMessage::ShowTextMid(bool isNight) {
    Write(m_txtMid, isNight ? "SLEEPING TIME" : "NEW DAY");
    Show(m_Mid, true);
    Show(m_Top, false);
    Show(m_Bot, false);
    // Restarts the countdown. Banners shown at 0 s and 2 s would otherwise both vanish at 3 s;
    // with the restart the second stays until 5 s.
    if (m_mid) StopCoroutine(m_mid);
    m_mid = StartCoroutine(CoHideMid());
}

plat::Routine PopupMessage::CoHideMid() {
    co_await Yielders::Get(3);
    // The popup itself stays open: it is the base of the open stack.
    Show(m_Mid, false);
    // Drops the handle of the finished countdown, so the next banner has nothing to stop.
    m_mid = {};
}

void PopupMessage::Clear() {
    Write(m_txtMessageTop, "");
    Write(m_txtMessageBot, "");
    Write(m_txtMid, "");
    Show(m_Top, false);
    Show(m_Bot, false);
    Show(m_Mid, false);
}

}  // namespace mh
