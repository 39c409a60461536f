/*
 * Builds the rate prompt's widgets once in Awake and routes their taps. The press lights the stars
 * as feedback, while the click decides: the fifth star leads to FiveStar, the others to ForStar,
 * and the later button to OnClose. All three hide the popup through GameScreen, and FiveStar alone
 * stores anything. OnEnable resets the look for each showing.
 */
#include "popups/PopupRateUs.h"

#include "core/GameScreen.h"
#include "core/UiEnums.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneSingleton.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"
#include "popups/CardWidgets.h"
#include "popups/PopupTexts.h"
#include "services/Analytics.h"

namespace mh {
namespace {

constexpr int kStars = 5;
const plat::Color kStarOff{0.55f, 0.55f, 0.60f, 1};
const plat::Color kStarOn{1.0f, 0.78f, 0.20f, 1};

// Without a "Panel" child the widgets are built directly under the popup itself.
plat::Transform* PanelOf(plat::Component* c) {
    plat::Transform* p = c->transform()->Find("Panel");
    return p ? p : c->transform();
}

}  // namespace

PopupRateUs* PopupRateUs::Instance() {
    return plat::SceneSingleton<PopupRateUs>::GetOrFindInactive();
}

std::string PopupRateUs::StoreLink() {
    const std::string id = plat::Application::identifier();
    if (auto text = plat::TextAsset::Load("Profile/StorePage"))
        for (std::string_view line : plat::TextAsset::SplitLines(*text)) {
            std::string link(plat::Utf8::Trim(line));
            // Emptiness is tested first, since front() on an empty string is undefined. A file
            // with nothing but blank and "#" lines falls through to the market link below.
            if (link.empty() || link.front() == '#') continue;
            plat::Utf8::ReplaceAll(link, "{id}", id);
            return link;
        }
    return "market://details?id=" + id;
}

void PopupRateUs::Awake() {
    plat::SceneSingleton<PopupRateUs>::Publish(this, this);
    plat::Transform* panel = PanelOf(this);
    m_TextDesc = widgets::Label(panel, "Desc", {0, 250}, {820, 200}, "", 40);
    m_TextDesc->color = {0.15f, 0.17f, 0.25f, 1};
    plat::Ref<PopupRateUs> self(this);
    // Stars are centred on the panel, 170 units apart: x runs -340, -170, 0, 170, 340. They are
    // stored in that order, and the press handler relies on the index being the star's number less
    // one.
    for (int i = 0; i < kStars; ++i) {
        plat::Button* star =
            widgets::Button(panel, "Star" + std::to_string(i + 1),
                            {(static_cast<float>(i) - 2) * 170.f, 20}, {150, 150}, "", kStarOff);
        star->GetComponent<plat::Image>()->sprite = "icon:star";
        const bool five = i + 1 == kStars;
        star->onClick.AddListener([self, five] {
            if (!self) return;
            PlayClick();
            five ? self->FiveStar() : self->ForStar();
        });
        // Pressing a star lights it and the ones before it.
        star->onPointerDown.AddListener([self, i] {
            if (!self) return;
            // Recolours the whole row, so pressing star 2 after star 4 turns stars 3 and 4 off
            // again.
            for (int k = 0; k < static_cast<int>(self->m_Stars.size()); ++k)
                self->m_Stars[static_cast<size_t>(k)]->GetComponent<plat::Image>()->color =
                    k <= i ? kStarOn : kStarOff;
        });
        m_Stars.push_back(star);
    }
    m_btnLater =
        widgets::Button(panel, "BtnLater", {0, -300}, {360, 100},
                        PopupText("UI_PopUp_RateUs_Btn_Later", "Later"), {0.45f, 0.47f, 0.55f, 1});
    m_btnLater->onClick.AddListener([self] {
        if (!self) return;
        PlayClick();
        self->OnClose();
    });
}

void PopupRateUs::OnDestroy() {
    plat::SceneSingleton<PopupRateUs>::Withdraw(this);
}

// The text is looked up at each showing, and stars lit by an earlier press go dark again.
void PopupRateUs::OnEnable() {
    SetWidgetText(m_TextDesc, PopupText("UI_PopUp_RateUs_Desc",
                                        "Enjoying your bank? Tap five stars to rate the game."));
    for (plat::Button* star : m_Stars) star->GetComponent<plat::Image>()->color = kStarOff;
}

void PopupRateUs::FiveStar() {
    // Recorded before the store page opens, as the player may leave the game at that point.
    plat::PlayerPrefs::SetInt("key_rate_us", 1);
    plat::Application::OpenURL(StoreLink());
    GameScreen::Get().HidePopup(PopupName::PopupRateUs);
    Analytics::LogEvent("user_rate");
}

void PopupRateUs::ForStar() {
    GameScreen::Get().HidePopup(PopupName::PopupRateUs);
    Analytics::LogEvent("user_not_rate");
}

void PopupRateUs::OnClose() {
    GameScreen::Get().HidePopup(PopupName::PopupRateUs);
}

}  // namespace mh
