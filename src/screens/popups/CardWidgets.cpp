#include "popups/CardWidgets.h"

#include "platform/Engine.h"

namespace mh::widgets {

plat::RectTransform* Rect(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                          plat::Vec2 size) {
    plat::GameObject* o = plat::Engine::Get().CreateObject(name, parent);
    auto* r = o->AddComponent<plat::RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

plat::Image* Panel(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                   plat::Vec2 size, plat::Color color) {
    auto* img = Rect(parent, name, pos, size)->gameObject()->AddComponent<plat::Image>();
    img->color = color;
    img->raycastTarget = false;
    return img;
}

plat::Text* Label(plat::Transform* parent, const std::string& name, plat::Vec2 pos, plat::Vec2 size,
                  const std::string& text, int fontSize) {
    auto* t = Rect(parent, name, pos, size)->gameObject()->AddComponent<plat::Text>();
    t->text = text;
    t->fontSize = fontSize;
    return t;
}

plat::Button* Button(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                     plat::Vec2 size, const std::string& label, plat::Color color) {
    plat::GameObject* o = Rect(parent, name, pos, size)->gameObject();
    auto* img = o->AddComponent<plat::Image>();
    img->sprite = "btn";
    img->color = color;
    auto* b = o->AddComponent<plat::Button>();
    Label(o->transform(), "Title", {0, 0}, size, label, 34);
    return b;
}

plat::Text* TitleOf(plat::Button* button) {
    if (!button) return nullptr;
    plat::Transform* t = button->transform()->Find("Title");
    return t ? t->gameObject()->GetComponent<plat::Text>() : nullptr;
}

}  // namespace mh::widgets
