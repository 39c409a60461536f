/*
 * Draws the game's canvases, and a mock ad video, into an ImGui draw list, using shapes and
 * icon-font glyphs in place of pictures. DrawUi takes the root canvases in sorting order, and
 * Painter walks each one's object tree, handing opacity and the lightness of the background down
 * to the children. An image's sprite name becomes a shape, colours and an icon in LookOf, which
 * DrawSprite then paints; texts are measured, wrapped and aligned by Painter itself. Canvas rects
 * count y upwards and ImGui counts it downwards, so each rect is flipped on its way to the list.
 * The code here keeps no state between frames.
 */
#include "app/UiDraw.h"

#include "app/ObjectIcons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/Fonts.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace app {
namespace {

constexpr float kPi = 3.14159265358979323846f;

/// How a sprite is drawn until the game has pictures: a shape, its colour,
/// and an icon from the icon font.
struct SpriteLook {
    enum class Shape { None, Rect, Rounded, Circle } shape = Shape::Rounded;
    plat::Color color{0.30f, 0.45f, 0.75f, 1};
    // An empty string means no icon. It must not be null, as DrawSprite reads its first character.
    // The text is not owned: it is a literal or part of the sprite's own name.
    const char* icon = "";
    plat::Color iconColor = plat::Color::white();
};

struct Named {
    std::string_view sprite;
    SpriteLook look;
};

using S = SpriteLook::Shape;
// Looks by exact name. LookOf searches this table before it tries prefixes, so names such as
// "tech_node" or "item_normal" must be listed here to escape the "tech_" and "item_" rules.
const Named kSprites[] = {
    {"dim", {S::Rect, {0, 0, 0, 0.55f}}},
    {"panel", {S::Rounded, {0.97f, 0.95f, 0.90f, 1}}},
    {"btn_close", {S::Circle, {0.86f, 0.26f, 0.24f, 1}, "close"}},
    {"btn_go", {S::Rounded, {0.25f, 0.55f, 0.85f, 1}}},
    {"btn_claim", {S::Rounded, {0.30f, 0.70f, 0.32f, 1}}},
    {"btn_open_world", {S::Rounded, {0.30f, 0.70f, 0.32f, 1}}},
    {"icon_chest_epic", {S::None, {}, "inventory_2", {0.75f, 0.45f, 0.95f, 1}}},
    {"icon_chest_legend", {S::None, {}, "inventory_2", {1.00f, 0.75f, 0.25f, 1}}},
    {"icon_here", {S::None, {}, "place", {0.90f, 0.30f, 0.30f, 1}}},
    {"world_open", {S::Rounded, {0.93f, 0.93f, 0.96f, 1}}},
    {"world_locked", {S::Rounded, {0.60f, 0.60f, 0.62f, 1}}},
    {"noti_dot", {S::Circle, {0.92f, 0.20f, 0.20f, 1}}},
    {"counter_back", {S::Rounded, {0.08f, 0.10f, 0.18f, 0.65f}}},
    {"message_back", {S::Rounded, {0.08f, 0.10f, 0.18f, 0.75f}}},
    {"btn_shop", {S::Rounded, {0.30f, 0.70f, 0.32f, 1}, "shopping_cart"}},
    {"x2_back", {S::Rounded, {0.95f, 0.55f, 0.15f, 1}}},
    {"tutorial_hand", {S::None, {}, "touch_app"}},
    {"spinner", {S::None, {}, "autorenew"}},
    {"progress_fill", {S::Rounded, {0.35f, 0.82f, 0.35f, 1}}},
    {"progress_back", {S::Rounded, {0.08f, 0.10f, 0.18f, 0.7f}}},
    {"milestones_back", {S::Rounded, {0.08f, 0.10f, 0.18f, 0.7f}}},
    {"loading_cover", {S::Rect, {0.10f, 0.14f, 0.26f, 1}, "account_balance"}},
    {"icon_token", {S::None, {}, "toll", {0.95f, 0.60f, 0.25f, 1}}},
    {"icon_money", {S::None, {}, "paid", {0.98f, 0.80f, 0.25f, 1}}},
    {"icon_light", {S::None, {}, "bolt", {1.00f, 0.90f, 0.30f, 1}}},
    {"icon_diamond", {S::None, {}, "diamond", {0.45f, 0.85f, 1.00f, 1}}},
    {"icon_card_piece", {S::None, {}, "style", {0.80f, 0.55f, 0.95f, 1}}},
    {"halo", {S::Circle, {1.00f, 0.90f, 0.40f, 0.25f}}},
    {"bar_top", {S::Rect, {0.10f, 0.14f, 0.28f, 0.82f}}},
    {"bar_bottom", {S::Rect, {0.10f, 0.14f, 0.28f, 0.82f}}},
    {"banner_day", {S::Rounded, {0.98f, 0.78f, 0.30f, 0.95f}, "wb_sunny"}},
    {"banner_night", {S::Rounded, {0.22f, 0.24f, 0.52f, 0.95f}, "nightlight"}},
    {"banner_mid", {S::Rounded, {0.22f, 0.24f, 0.52f, 0.95f}}},
    {"btn_world", {S::Rounded, {0.25f, 0.55f, 0.85f, 1}, "public"}},
    {"btn_tech", {S::Rounded, {0.40f, 0.45f, 0.85f, 1}, "science"}},
    {"btn_statistics", {S::Rounded, {0.30f, 0.60f, 0.70f, 1}, "bar_chart"}},
    {"btn_quest", {S::Rounded, {0.90f, 0.55f, 0.20f, 1}, "assignment"}},
    {"btn_manager", {S::Rounded, {0.55f, 0.40f, 0.75f, 1}, "badge"}},
    {"btn_manager_pack", {S::Rounded, {0.55f, 0.40f, 0.75f, 1}, "badge"}},
    {"btn_loan_book", {S::Rounded, {0.75f, 0.45f, 0.30f, 1}, "request_quote"}},
    {"btn_leaderboard", {S::Rounded, {0.85f, 0.65f, 0.20f, 1}, "leaderboard"}},
    {"btn_card", {S::Rounded, {0.65f, 0.35f, 0.80f, 1}, "style"}},
    {"btn_card_free", {S::Rounded, {0.65f, 0.35f, 0.80f, 1}, "style"}},
    {"btn_ads", {S::Rounded, {0.90f, 0.35f, 0.45f, 1}, "smart_display"}},
    {"btn_saleoff", {S::Rounded, {0.90f, 0.30f, 0.30f, 1}, "local_offer"}},
    {"btn_starter_pack", {S::Rounded, {0.30f, 0.70f, 0.45f, 1}, "card_giftcard"}},
    {"btn_event_pack", {S::Rounded, {0.30f, 0.70f, 0.45f, 1}, "redeem"}},
    {"btn_event", {S::Rounded, {0.85f, 0.30f, 0.55f, 1}, "celebration"}},
    {"btn_leave_event", {S::Rounded, {0.50f, 0.50f, 0.55f, 1}, "logout"}},
    {"btn_setting", {S::Rounded, {0.40f, 0.44f, 0.55f, 1}, "settings"}},
    {"input_back", {S::Rounded, {1.00f, 1.00f, 1.00f, 1}}},
    {"volume_up", {S::Circle, {0.30f, 0.62f, 0.85f, 1}, "volume_up"}},
    {"volume_off", {S::Circle, {0.55f, 0.57f, 0.62f, 1}, "volume_off"}},
    {"music_note", {S::Circle, {0.55f, 0.42f, 0.80f, 1}, "music_note"}},
    {"music_off", {S::Circle, {0.55f, 0.57f, 0.62f, 1}, "music_off"}},
    {"coin", {S::Circle, {0.98f, 0.78f, 0.22f, 1}, "paid", {0.55f, 0.38f, 0.05f, 1}}},
    {"fill_bar", {S::Rounded, {0.35f, 0.85f, 0.35f, 1}}},
    // The night break-in's two bars over the vault: the damage and the time.
    {"fill_damage", {S::Rounded, {0.90f, 0.28f, 0.22f, 1}}},
    {"fill_time", {S::Rounded, {0.98f, 0.76f, 0.20f, 1}}},
    {"sad_1",
     {S::Circle, {0.98f, 0.85f, 0.30f, 1}, "sentiment_dissatisfied", {0.45f, 0.20f, 0.05f, 1}}},
    {"sad_2",
     {S::Circle,
      {0.98f, 0.60f, 0.25f, 1},
      "sentiment_very_dissatisfied",
      {0.45f, 0.15f, 0.05f, 1}}},
    {"sad_3", {S::Circle, {0.95f, 0.35f, 0.25f, 1}, "mood_bad", {0.35f, 0.05f, 0.05f, 1}}},
    // The room and unlock popups.
    {"item_normal", {S::Rounded, {0.86f, 0.88f, 0.93f, 1}}},
    {"item_selected", {S::Rounded, {1.00f, 0.84f, 0.35f, 1}}},
    {"item_unlock", {S::Rounded, {0.70f, 0.72f, 0.78f, 1}}},
    {"lv_can", {S::Rounded, {0.30f, 0.72f, 0.35f, 1}}},
    {"lv_cannot", {S::Rounded, {0.45f, 0.47f, 0.55f, 1}}},
    {"max_back", {S::Rounded, {0.90f, 0.45f, 0.15f, 1}}},
    {"tab", {S::Rounded, {0.25f, 0.40f, 0.70f, 1}}},
    {"tab_highlight", {S::Rounded, {1.00f, 0.80f, 0.30f, 1}}},
    {"status_back", {S::Rounded, {0.22f, 0.26f, 0.40f, 1}}},
    {"detail_back", {S::Rounded, {0.90f, 0.87f, 0.80f, 1}}},
    {"btn_buy", {S::Rounded, {0.25f, 0.65f, 0.30f, 1}}},
    {"btn_fire", {S::Rounded, {0.80f, 0.28f, 0.25f, 1}}},
    {"btn_grey", {S::Rounded, {0.45f, 0.47f, 0.55f, 1}}},
    {"slot_normal", {S::Rounded, {0.86f, 0.88f, 0.93f, 1}}},
    {"slot_selected", {S::Rounded, {1.00f, 0.84f, 0.35f, 1}}},
    {"card_empty", {S::Rounded, {0.75f, 0.75f, 0.80f, 1}, "person_add", {1, 1, 1, 1}}},
    {"card_tile", {S::Rounded, {0.55f, 0.40f, 0.75f, 1}}},
    {"avatar", {S::Circle, {0.95f, 0.80f, 0.60f, 1}, "person", {0.35f, 0.25f, 0.15f, 1}}},
    {"room_icon", {S::Circle, {0.25f, 0.40f, 0.70f, 1}, "account_balance"}},
    {"icon_lock", {S::Circle, {0.95f, 0.75f, 0.20f, 1}, "lock", {0.35f, 0.25f, 0.05f, 1}}},
    {"icon_income", {S::None, {}, "paid", {0.98f, 0.80f, 0.25f, 1}}},
    {"icon_staff", {S::None, {}, "groups", {0.65f, 0.85f, 1.00f, 1}}},
    {"icon_attack", {S::None, {}, "sports_mma", {1.00f, 0.55f, 0.45f, 1}}},
    {"icon_health", {S::None, {}, "favorite", {1.00f, 0.45f, 0.50f, 1}}},
    {"icon_time", {S::None, {}, "schedule", {0.80f, 0.90f, 1.00f, 1}}},
    {"icon_armour", {S::None, {}, "shield", {0.65f, 0.85f, 1.00f, 1}}},
    {"icon_parking", {S::None, {}, "local_parking", {0.65f, 0.85f, 1.00f, 1}}},
    {"icon_rate", {S::None, {}, "percent", {0.65f, 0.85f, 1.00f, 1}}},
    {"icon_risk", {S::None, {}, "warning", {1.00f, 0.75f, 0.30f, 1}}},
    {"icon_speed", {S::None, {}, "speed", {0.65f, 0.85f, 1.00f, 1}}},
    {"ab_income", {S::None, {}, "paid", {0.85f, 0.60f, 0.10f, 1}}},
    {"ab_cost", {S::None, {}, "sell", {0.30f, 0.60f, 0.30f, 1}}},
    {"ab_speed", {S::None, {}, "speed", {0.30f, 0.45f, 0.80f, 1}}},
    {"ab_move", {S::None, {}, "directions_run", {0.30f, 0.45f, 0.80f, 1}}},
    {"ab_attack", {S::None, {}, "sports_mma", {0.80f, 0.30f, 0.25f, 1}}},
    {"ab_defend", {S::None, {}, "shield", {0.30f, 0.45f, 0.60f, 1}}},
    {"ab_tip", {S::None, {}, "volunteer_activism", {0.85f, 0.60f, 0.10f, 1}}},
    // The research and statistics popups.
    {"tech_node", {S::Rounded, {0.30f, 0.45f, 0.80f, 1}}},
    {"tech_node_locked", {S::Rounded, {0.45f, 0.47f, 0.55f, 1}}},
    {"tech_link", {S::Rect, {0.35f, 0.80f, 0.40f, 1}}},
    {"tech_link_locked", {S::Rect, {0.50f, 0.52f, 0.58f, 1}}},
    {"tech_selected", {S::Rounded, {1.00f, 0.84f, 0.35f, 1}}},
    {"tech_hint", {S::Circle, {0.25f, 0.75f, 0.30f, 1}, "arrow_upward"}},
    {"tech_icon", {S::None, {}, "science", {1, 1, 1, 1}}},
    {"star", {S::None, {}, "star", {1.00f, 0.80f, 0.20f, 1}}},
    {"go_arrow", {S::None, {}, "chevron_right", {0.30f, 0.35f, 0.50f, 1}}},
    // The seasonal events: the event button's icons (named by the event
    // files), the token and the gift.
    {"park", {S::Rounded, {0.20f, 0.60f, 0.35f, 1}, "park"}},
    {"nature", {S::Rounded, {0.35f, 0.70f, 0.35f, 1}, "nature"}},
    {"hourglass_top", {S::Rounded, {0.55f, 0.55f, 0.62f, 1}, "hourglass_top"}},
    {"cookie", {S::None, {}, "cookie", {0.90f, 0.65f, 0.35f, 1}}},
    {"outdoor_grill", {S::None, {}, "outdoor_grill", {0.90f, 0.45f, 0.30f, 1}}},
    {"icon_gift", {S::None, {}, "redeem", {0.95f, 0.40f, 0.45f, 1}}},
};

/// A research node's picture by the bonus it names ("tech_" + the name).
const char* ResearchIcon(std::string_view name) {
    struct Word {
        std::string_view word;
        const char* icon;
    };
    // The first word found anywhere in the name wins, so a longer word must stand before one it
    // contains: "VipLoan" comes ahead of "Loan", or VIP loan nodes would get the timer icon.
    static constexpr Word kWords[] = {
        {"Office", "point_of_sale"},
        {"MoneyPrint", "print"},
        {"Truck", "local_shipping"},
        {"Security", "security"},
        {"VipLoan", "request_quote"},
        {"Loan", "timer"},
        {"FileAssessment", "description"},
        {"ObjectEvaluation", "diamond"},
        {"Special_Rate", "redeem"},
        {"Employees", "badge"},
        {"SafeKeeping", "lock"},
        {"Laundry", "local_laundry_service"},
        {"Resource", "oil_barrel"},
        {"Entertainment", "sailing"},
        {"Ads", "smart_display"},
        {"Offline", "bedtime"},
        {"GlobalIncome", "public"},
        {"Night", "nightlight"},
        {"PriceTech", "science"},
        {"PriceUpgrade", "sell"},
        {"PriceUnLock", "lock_open"},
        {"ComingSoon", "more_horiz"},
        {"Serving", "speed"},
        {"CustommerSpeed", "directions_run"},
        {"NumberCustomers", "groups"},
        {"Tree", "park"},
    };
    for (const Word& w : kWords)
        if (name.find(w.word) != std::string_view::npos) return w.icon;
    return "science";
}

/// A sprite's stand-in look: by name, else a button or icon by its prefix,
/// else a plain rounded rect of a colour that stays the same for the name.
SpriteLook LookOf(std::string_view sprite) {
    // An image without a sprite is a plain white rect, so its tint alone decides the colour.
    if (sprite.empty()) return {S::Rect, plat::Color::white()};
    for (const Named& n : kSprites)
        if (n.sprite == sprite) return n.look;
    if (sprite.rfind("fx_", 0) == 0) return {S::None, {}};  // effects show as nothing
    // A bare icon of the icon font, by its name ("icon:star").
    if (sprite.rfind("icon:", 0) == 0) return {S::None, {}, sprite.substr(5).data()};
    // The prefix is cut off before the lookup, so the words are matched against the bonus name
    // alone.
    if (sprite.rfind("tech_", 0) == 0) return {S::None, {}, ResearchIcon(sprite.substr(5))};
    if (sprite.rfind("staff", 0) == 0 || sprite.rfind("emp_", 0) == 0)
        return {S::Circle, {0.95f, 0.80f, 0.60f, 1}, "person", {0.35f, 0.25f, 0.15f, 1}};
    if (sprite.rfind("avatar_", 0) == 0)
        return {S::Circle, {0.95f, 0.80f, 0.60f, 1}, "face", {0.35f, 0.25f, 0.15f, 1}};
    // An FNV-1a hash of the name picks the hue, so a sprite keeps its colour from frame to frame
    // and run to run. Unsigned overflow wraps by definition. A remainder of 90 out of 360 gives
    // hue 0.25, and the fixed saturation and brightness keep all these colours equally soft.
    unsigned h = 2166136261u;
    for (char c : sprite) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(h % 360) / 360.f;
    float r, g, b;
    ImGui::ColorConvertHSVtoRGB(hue, 0.45f, 0.80f, r, g, b);
    // An upgrade object's picture: its colour with a tool icon.
    if (sprite.rfind("item_", 0) == 0)
        return {S::Rounded, {r, g, b, 1}, UpgradeObjectIcon(sprite).data()};  // literals
    return {S::Rounded, {r, g, b, 1}};
}

// `alpha` is the opacity gathered from the canvas groups and multiplies the colour's own. Clamping
// comes before packing because tints may push a channel outside 0 to 1.
ImU32 Col(plat::Color c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
               std::clamp(c.a * alpha, 0.f, 1.f)));
}

/// The length in bytes of the UTF-8 character at `i` when it is of a script
/// written without spaces (CJK signs, kana, ideographs, hangul and the
/// full-width forms, from U+2E80 on); 0 for any other character.
size_t WideCharBytes(std::string_view s, size_t i) {
    // Reads the byte unchecked, so `i` must lie inside `s`.
    const auto c0 = static_cast<unsigned char>(s[i]);
    // Lead bytes below 0xE2 belong to ASCII, accented Latin and other scripts under U+2000.
    // Continuation bytes (0x80 to 0xBF) also end here, so a caller stepping byte by byte through a
    // longer character gets 0 each time and does not split it.
    if (c0 < 0xE2) return 0;
    const size_t n = c0 >= 0xF0 ? 4 : 3;
    // A character cut off at the end of the text counts as ordinary bytes, which keeps callers
    // from reading past the end.
    if (i + n > s.size()) return 0;
    if (n == 4) return 4;
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    // U+2E80 is encoded as E2 BA 80, so the second byte settles which side of the limit a
    // character falls on.
    if (c0 == 0xE2) return c1 >= 0xBA ? 3 : 0;  // below U+2E80: punctuation, arrows, signs
    if (c0 == 0xEF) return c1 == 0xBC || c1 == 0xBD ? 3 : 0;  // the full-width forms
    return c0 == 0xEE ? 0 : 3;  // the icons (U+E000 on) stay inside their words
}

/// The width of the widest word of `text` at `size`: words end at spaces and
/// line breaks, and each CJK character is a word of its own.
float WidestWord(ImFont* font, float size, std::string_view text) {
    float widest = 0;
    size_t start = 0;
    // Measures the bytes from `from` up to `to` as one word. Empty ranges, as between two spaces,
    // are skipped.
    auto word = [&](size_t from, size_t to) {
        if (to > from)
            widest = std::max(
                widest,
                font->CalcTextSizeA(size, FLT_MAX, 0, text.data() + from, text.data() + to).x);
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\n') {
            word(start, i);
            start = ++i;
        } else if (const size_t n = WideCharBytes(text, i)) {
            // A wide character first closes the word before it and then stands alone: "ab中c" is
            // measured as "ab", "中" and "c".
            word(start, i);
            word(i, i + n);
            start = i += n;
        } else {
            ++i;
        }
    }
    // The last word has no space after it to close it.
    word(start, text.size());
    return widest;
}

plat::Color Tint(plat::Color a, plat::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

void DrawSprite(ImDrawList* list, std::string_view sprite, ImVec2 a, ImVec2 b, plat::Color tint,
                float alpha, FillKind kind, float fill, bool iconAside) {
    // Boxes under half a pixel in either direction and empty fills draw nothing, not even the
    // icon.
    if (b.x - a.x < 0.5f || b.y - a.y < 0.5f || fill <= 0) return;
    // For an "icon:" sprite the look's icon points into `sprite` itself. That string must
    // therefore outlive the look and have a null byte after its last character.
    const SpriteLook look = LookOf(sprite);
    const plat::Color color = Tint(look.color, tint);
    const float w = b.x - a.x, h = b.y - a.y;
    const float round = std::min(w, h) * 0.22f;
    if (kind == FillKind::Radial) {
        // A pie from twelve o'clock, clockwise.
        ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
        float r = std::min(w, h) / 2;
        list->PathLineTo(c);
        // Angles grow clockwise because y points down. A fill of 0.25 runs from -90 to 0 degrees,
        // the top right quarter.
        list->PathArcTo(c, r, -kPi / 2, -kPi / 2 + 2 * kPi * fill, 32);
        list->PathFillConvex(Col(color, alpha));
    } else {
        ImVec2 fa = a, fb = b;
        // Vertical fills rise from the bottom edge and horizontal ones grow from the left. In a
        // box 40 high, a fill of 0.25 keeps the lowest 10 pixels.
        if (kind == FillKind::Vertical) fa.y = b.y - h * fill;
        if (kind == FillKind::Horizontal) fb.x = a.x + w * fill;
        switch (look.shape) {
            case S::None:
                break;
            case S::Rect:
                list->AddRectFilled(fa, fb, Col(color, alpha));
                break;
            case S::Rounded:
                list->AddRectFilled(fa, fb, Col(color, alpha), round);
                break;
            case S::Circle:
                list->AddCircleFilled(ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2), std::min(w, h) / 2,
                                      Col(color, alpha), 32);
                break;
        }
    }
    if (!*look.icon) return;
    const std::string glyph = IconGlyph(look.icon);
    // Without a glyph for the name, the shape painted above stands alone.
    if (glyph.empty()) return;
    // The glyph follows the shorter side, and is smaller inside a shape so that a margin remains.
    // In a 100 by 60 box it is about 43 pixels on a shape and 69 without one.
    const float size = std::min(w, h) * (look.shape == S::None ? 1.0f : 0.62f) * 1.15f;
    ImFont* font = FontFor(size);
    ImVec2 ts = font->CalcTextSizeA(size, 1e6f, 0, glyph.c_str());
    // Centred on the measured size, then raised by 9% of it.
    ImVec2 at((a.x + b.x - ts.x) / 2, (a.y + b.y - ts.y) / 2 - size * 0.09f);
    // Only x changes: the icon starts a quarter of the box's height in from the left edge and
    // stays centred vertically.
    if (iconAside) at.x = a.x + h * 0.25f;
    // On a shape the tint has already gone into the shape, so the icon keeps its own colour and
    // stays in contrast. A bare icon is all there is to tint.
    const plat::Color ic = look.shape == S::None ? Tint(look.iconColor, tint) : look.iconColor;
    list->AddText(font, size, at, Col(ic, alpha), glyph.c_str());
}

namespace {

// Paints canvases one at a time. Canvas sets the scale that ToWindow and the text sizes depend on,
// so it must run before anything of that canvas is drawn.
class Painter {
  public:
    Painter(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font)
        : m_list(list), m_view(view), m_h(drawableHeight), m_font(font) {}

    void Canvas(const plat::Canvas& canvas) {
        m_scale = canvas.scaleFactor();
        Walk(canvas.gameObject(), 1);
    }

  private:
    /// Canvas units to window pixels (top-left origin): min and max corners.
    void ToWindow(const plat::Rect& r, ImVec2& a, ImVec2& b) const {
        // The rect's upper edge (y + height) becomes the smaller window y. With a drawable height
        // of 1280, a view at 0,0 and a scale of 2, the rect x 10, y 20, 100 by 50 has its corners
        // at (20, 1140) and (220, 1240).
        a = ImVec2(m_view.x + r.x * m_scale, m_h - m_view.y - (r.y + r.height) * m_scale);
        b = ImVec2(a.x + r.width * m_scale, a.y + r.height * m_scale);
    }

    /// `lightBehind`: the nearest image drawn under this object is light, so
    /// default white text on it turns dark.
    void Walk(plat::GameObject* o, float alpha, bool lightBehind = false) {
        // Checking the object's own flag is enough, because the walk does not go below an inactive
        // parent.
        if (!o->activeSelf()) return;
        // Groups multiply on the way down: 0.5 inside 0.5 leaves 0.25. A fully faded group ends
        // the walk for everything under it.
        if (auto* g = o->GetComponent<plat::CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
        if (alpha <= 0.001f) return;
        // An object's own graphics come before its children, and children follow in their order,
        // so whatever comes later covers what came earlier.
        for (plat::Graphic* g : o->GetComponents<plat::Graphic>()) {
            if (!g->enabled()) continue;
            if (auto* img = dynamic_cast<plat::Image*>(g)) {
                DrawImage(*img, alpha);
                const SpriteLook look = LookOf(img->sprite);
                // Only an image that is more than half opaque changes the background. Bare icons
                // and faint overlays leave the value handed down by the parent.
                if (look.shape != S::None && look.color.a * img->color.a > 0.5f) {
                    const plat::Color c = Tint(look.color, img->color);
                    // Weighted brightness, green counting most. The "panel" colour gives about
                    // 0.95 and is light; "btn_go" gives about 0.49 and is not. The parameter is
                    // this call's own copy, so children see the change and siblings do not.
                    lightBehind = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.65f;
                }
            }
            if (auto* txt = dynamic_cast<plat::Text*>(g)) DrawText(*txt, alpha, lightBehind);
        }
        // A scroll view shows its content only through its view.
        const auto* scroll = o->GetComponent<plat::ScrollRect>();
        const bool clip = scroll && scroll->enabled();
        if (clip) {
            ImVec2 a, b;
            ToWindow(scroll->ViewRect(), a, b);
            // `true` intersects with the clip rect already set, so a nested scroll view cannot
            // show outside the outer one. The pop after the children must match this push, which
            // is why the early returns come before it.
            m_list->PushClipRect(a, b, true);
        }
        for (plat::Transform* c : o->transform()->children())
            Walk(c->gameObject(), alpha, lightBehind);
        if (clip) m_list->PopClipRect();
    }

    void DrawImage(const plat::Image& img, float alpha) {
        ImVec2 a, b;
        ToWindow(img.rect(), a, b);
        if (b.x - a.x < 0.5f || b.y - a.y < 0.5f) return;
        const bool filled = img.type == "Filled";
        // The fill amount counts only for images of type "Filled"; others are drawn whole whatever
        // it holds.
        const float fill = filled ? std::clamp(img.fillAmount, 0.f, 1.f) : 1;
        // A fill method other than the two named here is drawn as horizontal.
        FillKind kind = !filled                         ? FillKind::Whole
                        : img.fillMethod == "Radial360" ? FillKind::Radial
                        : img.fillMethod == "Vertical"  ? FillKind::Vertical
                                                        : FillKind::Horizontal;
        DrawSprite(m_list, img.sprite, a, b, img.color, alpha, kind, fill,
                   LabelledButton(img, a, b));
    }

    /// A wide image whose object or a direct child shows a text: its icon
    /// goes to the left end, so it never covers the label.
    static bool LabelledButton(const plat::Image& img, ImVec2 a, ImVec2 b) {
        // A box of 200 by 100 is wide enough for an icon beside a label; one of 150 by 100 is not,
        // and keeps its icon in the centre.
        if (b.x - a.x < 1.6f * (b.y - a.y)) return false;
        // Hidden objects, disabled texts and empty strings do not count as a label, so the icon
        // moves back to the centre when the label goes away.
        auto shows = [](const plat::GameObject* o) {
            if (!o->activeSelf()) return false;
            for (const plat::Graphic* g : o->GetComponents<plat::Graphic>())
                if (const auto* t = dynamic_cast<const plat::Text*>(g);
                    t && t->enabled() && !t->text.empty())
                    return true;
            return false;
        };
        if (shows(img.gameObject())) return true;
        for (const plat::Transform* c : img.gameObject()->transform()->children())
            if (shows(c->gameObject())) return true;
        return false;
    }

    void DrawText(const plat::Text& t, float alpha, bool lightBehind) {
        if (t.text.empty()) return;
        // Only texts that really hold a colour tag take the slower word-by-word path.
        if (t.richText && t.text.find("<color=") != std::string::npos) {
            DrawRichText(t, alpha, lightBehind);
            return;
        }
        ImVec2 a, b;
        ToWindow(t.rect(), a, b);
        // At least one pixel, because ImGui takes a wrap width of 0 as no wrapping at all.
        const float w = std::max(1.f, b.x - a.x);
        const float h = std::max(1.f, b.y - a.y);
        float size = std::max(6.f, static_cast<float>(t.fontSize) * m_scale);
        const char* text = t.text.c_str();
        ImVec2 ts = FontFor(size)->CalcTextSizeA(size, 1e6f, w, text);
        // A text longer than its box (a longer language, a large number) is
        // drawn smaller until its lines fit the box's height (a single line
        // may stand taller than its box) and no word is split across lines.
        const float smallest = size * 0.55f;
        // Each round takes off 8% and measures again, since a smaller size may also wrap into
        // fewer lines. The limit is tested before shrinking, so the last step may pass it: after
        // seven rounds the size is about 0.56 of the first and an eighth brings it to 0.51. A text
        // that still does not fit is drawn at that size.
        while (size > smallest &&
               (ts.y > std::max(h, size * 1.25f) || WidestWord(FontFor(size), size, t.text) > w)) {
            size *= 0.92f;
            ts = FontFor(size)->CalcTextSizeA(size, 1e6f, w, text);
        }
        const std::string& al = t.alignment;
        float x = a.x, y = a.y;
        // The block is placed as a whole by its widest line; the lines inside it all start at the
        // same x. Names such as "MiddleCenter" hold the vertical part first, so that part is
        // tested at the start of the string and the horizontal part anywhere in it. Without a
        // match the text stays at the top left.
        if (al.find("Center") != std::string::npos) x = (a.x + b.x - ts.x) / 2;
        if (al.find("Right") != std::string::npos) x = b.x - ts.x;
        if (al.rfind("Middle", 0) == 0) y = (a.y + b.y - ts.y) / 2;
        if (al.rfind("Lower", 0) == 0) y = b.y - ts.y;
        // The texts' colours were chosen for pictures the game does not have
        // yet: white on a light stand-in turns dark, and a soft shadow keeps
        // light text readable.
        const bool white = t.color.r > 0.95f && t.color.g > 0.95f && t.color.b > 0.95f;
        const plat::Color color =
            white && lightBehind ? plat::Color{0.18f, 0.20f, 0.28f, t.color.a} : t.color;
        const float off = std::max(1.f, size * 0.06f);
        ImFont* font = FontFor(size);
        // Text that was turned dark gets no shadow, which would only blur it on a light
        // background.
        if (!(white && lightBehind))
            m_list->AddText(font, size, ImVec2(x + off, y + off), Col({0, 0, 0, 0.55f}, alpha),
                            text, nullptr, w);
        m_list->AddText(font, size, ImVec2(x, y), Col(color, alpha), text, nullptr, w);
        // Bold is imitated by a second pass, shifted right by half the shadow's distance.
        if (t.bold)
            m_list->AddText(font, size, ImVec2(x + off * 0.5f, y), Col(color, alpha), text, nullptr,
                            w);
    }

    /// A text with colour tags ("<color=#RRGGBB>...</color>"): the tagged
    /// runs in their colour, the rest as a plain text is drawn; words wrap
    /// at the rect's width.
    void DrawRichText(const plat::Text& t, float alpha, bool lightBehind) {
        ImVec2 a, b;
        ToWindow(t.rect(), a, b);
        const float w = std::max(1.f, b.x - a.x);
        // Unlike DrawText, this path keeps the size the text asks for and does not shrink it to
        // the box.
        const float size = std::max(6.f, static_cast<float>(t.fontSize) * m_scale);
        ImFont* font = FontFor(size);
        const bool white = t.color.r > 0.95f && t.color.g > 0.95f && t.color.b > 0.95f;
        const plat::Color plain =
            white && lightBehind ? plat::Color{0.18f, 0.20f, 0.28f, t.color.a} : t.color;
        // A run of text in one colour, with the space that follows it. A line break is an entry of
        // its own with no text.
        struct Word {
            std::string text;
            plat::Color color;
            bool lineBreak = false;
        };
        std::vector<Word> words;
        plat::Color colour = plain;
        const std::string& s = t.text;
        std::string cur;
        // Ends the current run in the colour that holds now, so it must be called before `colour`
        // changes.
        auto flush = [&] {
            if (!cur.empty()) words.push_back({cur, colour});
            cur.clear();
        };
        for (size_t i = 0; i < s.size();) {
            // A tag without its closing bracket is not treated as a tag and shows as ordinary
            // characters.
            if (s.compare(i, 8, "<color=#") == 0 && s.find('>', i) != std::string::npos) {
                flush();
                const size_t end = s.find('>', i);
                const std::string hex = s.substr(i + 8, end - i - 8);
                // "FF8000" becomes red 1.0, green about 0.5 and blue 0. Digits that cannot be read
                // give 0, which is black. The opacity comes from the text's own colour.
                const unsigned v = static_cast<unsigned>(std::strtoul(hex.c_str(), nullptr, 16));
                colour = {static_cast<float>((v >> 16) & 0xFF) / 255.f,
                          static_cast<float>((v >> 8) & 0xFF) / 255.f,
                          static_cast<float>(v & 0xFF) / 255.f, t.color.a};
                i = end + 1;
            } else if (s.compare(i, 8, "</color>") == 0) {
                flush();
                // Tags do not nest: a closing tag goes back to the plain colour, whatever came
                // before.
                colour = plain;
                i += 8;
            } else if (s[i] == '\n') {
                flush();
                words.push_back({"", colour, true});
                ++i;
            } else if (s[i] == ' ') {
                // The space stays with the word before it, so adding up the widths gives the right
                // gaps without measuring spaces apart.
                cur += ' ';
                flush();
                ++i;
            } else if (const size_t n = WideCharBytes(s, i)) {
                // Chinese and Japanese have no spaces: a line may break
                // after any of their characters.
                flush();
                cur = s.substr(i, n);
                flush();
                i += n;
            } else {
                cur += s[i++];
            }
        }
        flush();
        // Lines of (word, x offset), then drawn from the top.
        struct Placed {
            size_t word;
            float x;
        };
        // `lines` and `widths` grow together, one width for each line, and start with one empty
        // line so that back() is valid from the beginning.
        std::vector<std::vector<Placed>> lines(1);
        std::vector<float> widths(1, 0);
        for (size_t i = 0; i < words.size(); ++i) {
            if (words[i].lineBreak) {
                lines.emplace_back();
                widths.push_back(0);
                continue;
            }
            const float ww = font->CalcTextSizeA(size, FLT_MAX, 0, words[i].text.c_str()).x;
            // With a width of 100, words of 60 and 30 share a line, and a third of 20 would reach
            // 110, so it starts the next. The test for more than 0 lets a word wider than the box
            // stand on a line of its own without an empty line before it.
            if (widths.back() > 0 && widths.back() + ww > w) {
                lines.emplace_back();
                widths.push_back(0);
            }
            lines.back().push_back({i, widths.back()});
            widths.back() += ww;
        }
        const float lineH = size * 1.15f;
        // Line breaks at the end of the text count too, since each adds an empty line. Three lines
        // at size 20 make 69 pixels.
        const float total = lineH * static_cast<float>(lines.size());
        const std::string& al = t.alignment;
        float y = a.y;
        if (al.rfind("Middle", 0) == 0) y = (a.y + b.y - total) / 2;
        if (al.rfind("Lower", 0) == 0) y = b.y - total;
        for (size_t l = 0; l < lines.size(); ++l, y += lineH) {
            // Here each line is aligned by its own width, not the block as a whole.
            float x0 = a.x;
            if (al.find("Center") != std::string::npos) x0 = (a.x + b.x - widths[l]) / 2;
            if (al.find("Right") != std::string::npos) x0 = b.x - widths[l];
            for (const Placed& p : lines[l]) {
                const Word& word = words[p.word];
                m_list->AddText(font, size, ImVec2(x0 + p.x, y), Col(word.color, alpha),
                                word.text.c_str());
            }
        }
    }

    ImDrawList* m_list;
    plat::Rect m_view;
    float m_h;
    ImFont* m_font;
    float m_scale = 1;
};

}  // namespace

void DrawUi(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font) {
    if (!list || !font) return;
    std::vector<plat::Canvas*> roots;
    // Only roots are collected. A nested canvas is reached by walking its root's tree and would be
    // painted twice if it were listed as well.
    for (plat::Canvas* c : plat::Engine::Get().FindObjectsOfType<plat::Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // A stable sort keeps canvases of equal order as the search returned them, so they do not swap
    // places because of the sort.
    std::stable_sort(roots.begin(), roots.end(), [](const plat::Canvas* a, const plat::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    // Turns the view's bottom-left origin round: with a drawable height of 1280, a view at y 100
    // and 1000 high covers window y 180 to 1180.
    const ImVec2 clipMin(view.x, drawableHeight - view.y - view.height);
    const ImVec2 clipMax(view.x + view.width, drawableHeight - view.y);
    list->PushClipRect(clipMin, clipMax, true);
    Painter painter(list, view, drawableHeight, font);
    for (plat::Canvas* c : roots) painter.Canvas(*c);
    list->PopClipRect();
}

// The rect is relative to the view's top-left corner with y downwards, unlike the canvas rects. A
// view of 1000 by 1600 gives x 700, y 40, 260 by 88. The top margin is taken from the width as
// well, so both gaps are equal.
plat::Rect AdSkipButton(float viewWidth, float viewHeight) {
    const float w = viewWidth * 0.26f, h = viewHeight * 0.055f, margin = viewWidth * 0.04f;
    return {viewWidth - margin - w, margin, w, h};
}

// Covers the whole view, so it has to be drawn after the UI it should hide. `elapsed` and `length`
// are in seconds.
void DrawAdVideo(ImDrawList* list, const plat::Rect& view, float drawableHeight, ImFont* font,
                 double elapsed, double length) {
    if (!list || !font) return;
    const float left = view.x, top = drawableHeight - view.y - view.height;
    const float w = view.width, h = view.height;
    const ImVec2 a(left, top), b(left + w, top + h);
    list->PushClipRect(a, b, true);
    list->AddRectFilled(a, b, IM_COL32(8, 10, 18, 245));
    // The "video": coloured bands drifting with the seconds played.
    const float t = static_cast<float>(elapsed);
    const ImU32 bands[] = {IM_COL32(60, 120, 220, 255), IM_COL32(240, 170, 40, 255),
                           IM_COL32(70, 190, 110, 255), IM_COL32(210, 70, 90, 255)};
    const float screenTop = top + h * 0.22f, screenH = h * 0.46f;
    for (int i = 0; i < 8; ++i) {
        // Each band crosses once in about 2.9 seconds (1 / 0.35), and the eight start an eighth of
        // a turn apart.
        const float phase = std::fmod(t * 0.35f + static_cast<float>(i) / 8.0f, 1.0f);
        // Runs from a quarter of the width left of the view to its right edge. A band is 0.14 of
        // the width, so it is wholly outside at both ends and its jump back to the start is not
        // seen.
        const float x0 = left + (phase * 1.25f - 0.25f) * w;
        list->AddRectFilled(ImVec2(x0, screenTop), ImVec2(x0 + w * 0.14f, screenTop + screenH),
                            bands[i % 4]);
    }
    const float size = h * 0.035f;
    // Kept at 0 or more, so a video that runs over its length does not count below zero.
    const double left_s = std::max(0.0, length - elapsed);
    const std::string title = "Rewarded video";
    // Rounded up: 2.1 seconds left reads as 3, and 0 appears only when the time is over.
    const std::string remaining =
        "Reward in " + std::to_string(static_cast<int>(std::ceil(left_s))) + " s";
    list->AddText(font, size * 1.2f, ImVec2(left + w * 0.06f, top + h * 0.12f), IM_COL32_WHITE,
                  title.c_str());
    list->AddText(font, size, ImVec2(left + w * 0.06f, top + h * 0.72f),
                  IM_COL32(220, 220, 230, 255), remaining.c_str());
    // Progress along the bottom of the picture.
    const float frac = length > 0 ? static_cast<float>(std::clamp(elapsed / length, 0.0, 1.0)) : 1;
    const ImVec2 p0(left + w * 0.06f, top + h * 0.70f - size * 0.6f);
    const ImVec2 p1(left + w * 0.94f, p0.y + size * 0.35f);
    list->AddRectFilled(p0, p1, IM_COL32(60, 60, 70, 255), size * 0.2f);
    list->AddRectFilled(p0, ImVec2(p0.x + (p1.x - p0.x) * frac, p1.y), IM_COL32(90, 210, 90, 255),
                        size * 0.2f);
    // Taken from the shared function, so code that tests taps against AdSkipButton uses the same
    // rect as the one drawn. The view's corner is added here because the rect is relative to it.
    const plat::Rect skip = AdSkipButton(w, h);
    const ImVec2 s0(left + skip.x, top + skip.y), s1(s0.x + skip.width, s0.y + skip.height);
    list->AddRectFilled(s0, s1, IM_COL32(240, 240, 245, 235), skip.height * 0.3f);
    const char* label = "Skip";
    const ImVec2 ts = font->CalcTextSizeA(size, FLT_MAX, 0, label);
    list->AddText(font, size,
                  ImVec2(s0.x + (skip.width - ts.x) / 2, s0.y + (skip.height - ts.y) / 2),
                  IM_COL32(20, 20, 30, 255), label);
    list->PopClipRect();
}

// Sets the size on each canvas the search returns, without DrawUi's filter for active root
// canvases.
void FitCanvases(int width, int height) {
    for (plat::Canvas* c : plat::Engine::Get().FindObjectsOfType<plat::Canvas>(true))
        c->screenSize = {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace app
