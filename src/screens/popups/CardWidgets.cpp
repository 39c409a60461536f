/*
 * Builds the basic widgets of the card screens from code and lays out their scrolling grids. Each
 * builder goes through Rect, which creates the object under its parent, and then adds the image,
 * text or button components to it. MakeScrollList nests a content rect in a view; callers parent
 * cells to Content(), position them with Place and call Fit when the number of cells changes.
 * Place and Fit share the cell size, columns and gap, so these must agree between the two calls.
 */
#include "popups/CardWidgets.h"

#include <algorithm>

#include "platform/Engine.h"

namespace mh::widgets {

plat::RectTransform* Rect(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                          plat::Vec2 size) {
    plat::GameObject* o = plat::Engine::Get().CreateObject(name, parent);
    auto* r = o->AddComponent<plat::RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the full size and does not stretch with the
    // parent.
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

plat::Image* Panel(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                   plat::Vec2 size, plat::Color color) {
    auto* img = Rect(parent, name, pos, size)->gameObject()->AddComponent<plat::Image>();
    img->color = color;
    // Plain panels and icons let taps through to what lies beneath; a caller that needs the
    // touches turns this back on, as MakeScrollList does.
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
    // TitleOf finds the label by this child name, so the two must change together.
    Label(o->transform(), "Title", {0, 0}, size, label, 34);
    return b;
}

plat::Text* TitleOf(plat::Button* button) {
    if (!button) return nullptr;
    plat::Transform* t = button->transform()->Find("Title");
    return t ? t->gameObject()->GetComponent<plat::Text>() : nullptr;
}

std::string IconSprite(const std::string& icon) {
    // An empty name gives an empty sprite rather than a bare prefix.
    return icon.empty() ? std::string() : "icon:" + icon;
}

plat::Image* Icon(plat::Transform* parent, const std::string& name, plat::Vec2 pos, plat::Vec2 size,
                  const std::string& icon) {
    plat::Image* img = Panel(parent, name, pos, size, {1, 1, 1, 1});
    img->sprite = IconSprite(icon);
    return img;
}

plat::Transform* ScrollList::Content() const {
    return m_Content ? m_Content->transform() : nullptr;
}

// Cells fill row by row around the content's centre line. With 4 columns of 100x120 cells and a
// gap of 8, index 5 is column 1, row 1: the width is 424, so x = -212 + 50 + 108 = -54 and y = -8
// - 60 - 128 = -196.
void ScrollList::Place(plat::RectTransform* item, int index) const {
    if (!item || m_Columns <= 0) return;
    const int col = index % m_Columns, row = index / m_Columns;
    const float width = m_Columns * m_Cell.x + (m_Columns - 1) * m_Gap;
    item->anchorMin = item->anchorMax = {0.5f, 1};
    item->pivot = {0.5f, 0.5f};
    item->sizeDelta = m_Cell;
    item->anchoredPosition = {-width / 2 + m_Cell.x / 2 + col * (m_Cell.x + m_Gap),
                              -m_Gap - m_Cell.y / 2 - row * (m_Cell.y + m_Gap)};
}

void ScrollList::Fit(int count, bool toTop) {
    if (!m_Content || !m_Scroll || m_Columns <= 0) return;
    // Rounds up so that a part-filled row counts: 33 cells in 4 columns need 9 rows. A negative
    // count is taken as 0.
    const int rows = (std::max(count, 0) + m_Columns - 1) / m_Columns;
    m_Content->sizeDelta = {m_Content->sizeDelta.x, m_Gap + rows * (m_Cell.y + m_Gap)};
    // Read after the resize, so the place kept is relative to the new height; y = 1 is the top.
    const plat::Vec2 at = m_Scroll->normalizedPosition();
    m_Scroll->SetNormalizedPosition(toTop ? plat::Vec2{0, 1} : at);
}

ScrollList MakeScrollList(plat::Transform* parent, const std::string& name, plat::Vec2 pos,
                          plat::Vec2 viewSize, plat::Vec2 cell, int columns) {
    ScrollList list;
    // The view takes the drags that start between the cells.
    plat::Image* view = Panel(parent, name, pos, viewSize, {0, 0, 0, 0.18f});
    view->raycastTarget = true;
    list.m_Scroll = view->gameObject()->AddComponent<plat::ScrollRect>();
    list.m_Scroll->horizontal = false;
    list.m_Content = Rect(view->transform(), "Content", {0, 0}, {viewSize.x, viewSize.y});
    // Hung by its top edge, the content grows downwards in Fit, and the negative y offsets from
    // Place count from that edge.
    list.m_Content->anchorMin = list.m_Content->anchorMax = {0.5f, 1};
    list.m_Content->pivot = {0.5f, 1};
    list.m_Scroll->content = list.m_Content;
    list.m_Cell = cell;
    list.m_Columns = columns;
    return list;
}

}  // namespace mh::widgets
