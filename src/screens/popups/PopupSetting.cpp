/*
 * Builds the settings popup in code and runs it: a profile page with switches and sign-in, and two
 * editors, for the name and the avatar, laid over it. Awake publishes the popup and builds its
 * widgets, and OnEnable fills them from the player's data and closes both editors. An editor
 * stores its change in PlayerInfo, saves it to the cloud and then has the owning popup redraw the
 * profile. Sign-in shows through one pair of methods, reached by reading the player's state or,
 * for a login that ends later, by an event.
 */
#include "popups/PopupSetting.h"

#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/LocalizeManager.h"
#include "core/PlayerInfo.h"
#include "core/Profile.h"
#include "core/SaveIO.h"
#include "platform/Application.h"
#include "platform/SceneSingleton.h"
#include "platform/Utf8.h"
#include "popups/CardWidgets.h"
#include "popups/PopupTexts.h"
#include "services/SocialSignIn.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"

namespace mh {
namespace {

using plat::Color;
using plat::Vec2;

constexpr int kAvatarColumns = 6;
// A tile and its gap make a step of 136. Six tiles span 6 * 124 + 5 * 12 = 804, which fits the 840
// width Build gives the grid.
constexpr float kAvatarTile = 124, kAvatarGap = 12;
const Color kButtonBlue{0.25f, 0.45f, 0.75f, 1};
const Color kButtonGreen{0.25f, 0.65f, 0.30f, 1};
const Color kButtonGrey{0.45f, 0.47f, 0.55f, 1};
const Color kDark{0.15f, 0.17f, 0.25f, 1};

// Null until there is a game manager with a player, so callers test the result before using it.
PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

plat::Transform* PanelOf(plat::Component* c) {
    plat::Transform* p = c->transform()->Find("Panel");
    // Without a child named "Panel" the component's own transform serves, so Build has a parent to
    // work on either way.
    return p ? p : c->transform();
}

template <typename Self, typename Fn>
void Wire(plat::Button* b, Self* self, Fn fn) {
    widgets::OnTap(b, self, fn);
}

/// A label in the panel's dark ink.
plat::Text* Ink(plat::Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                const std::string& text, int fontSize) {
    plat::Text* t = widgets::Label(parent, name, pos, size, text, fontSize);
    t->color = kDark;
    return t;
}

/// An icon drawn from the icon font by its name.
plat::Image* Icon(plat::Transform* parent, const std::string& name, Vec2 pos, Vec2 size,
                  const std::string& icon) {
    plat::Image* img = widgets::Panel(parent, name, pos, size, Color::white());
    img->sprite = "icon:" + icon;
    return img;
}

/// A sub-panel over the whole popup panel: it takes every tap meant for the
/// settings beneath while it is open.
plat::GameObject* Overlay(plat::Transform* panel, const std::string& name) {
    plat::Image* back = widgets::Panel(panel, name, {0, 0}, {960, 1300}, {0.93f, 0.91f, 0.86f, 1});
    back->sprite = "panel";
    back->raycastTarget = true;
    // Hidden at once, so an editor is put together and its fields are set before it is first
    // shown.
    back->gameObject()->SetActive(false);
    return back->gameObject();
}

// The starting colour stands when there is no card manager or no such card. An empty sprite is
// turned into the "person" icon by Paint.
struct AvatarLook {
    std::string sprite;
    Color color{0.35f, 0.65f, 1.0f, 1};
};

/// The picture of avatar `index` and the rarity colour of its card.
AvatarLook LookOf(int index) {
    AvatarLook look;
    CardManager* cards = CardManager::Instance();
    if (!cards) return look;
    // Avatars count from 0 and cards from 1, so avatar 0 is the picture of card 1. The same shift
    // appears wherever an avatar index meets a card.
    look.sprite = cards->GetCardAvatar(index + 1);
    if (const Card* card = cards->GetCard(index + 1))
        look.color = cards->GetCardRarityColor(card->m_CardRarity);
    return look;
}

void Paint(plat::Image* bg, plat::Image* avatar, int index) {
    const AvatarLook look = LookOf(index);
    if (bg) bg->color = look.color;
    if (avatar) avatar->sprite = "icon:" + (look.sprite.empty() ? "person" : look.sprite);
}

/// Gives `b` the HUD action `name`. The action's component wakes as it is
/// added, before its name is set, and may paint the default action's icon:
/// the button keeps its own look.
void ActsAs(plat::Button* b, ButtonName name) {
    auto* image = b->GetComponent<plat::Image>();
    // This must be a copy: a reference would follow the image and pick up the very icon it is
    // meant to undo.
    const std::string sprite = image ? image->sprite : std::string();
    b->gameObject()->AddComponent<UIButton>()->m_ButtonName = name;
    if (image) image->sprite = sprite;
}

/// The localised text of `id` (`english` without one), "{0}" replaced by `arg`.
std::string Say(std::string_view id, std::string_view english, const std::string& arg = {}) {
    std::string text = PopupText(id, english);
    // The replacement runs with an empty argument as well, which removes a "{0}" from the text.
    // "Best bank: {0}" with "Bank 3" becomes "Best bank: Bank 3".
    plat::Utf8::ReplaceAll(text, "{0}", arg);
    return text;
}

}  // namespace

// ---- UIChangeName ---------------------------------------------------------------------------

void UIChangeName::OnEnable() {
    // The word list is loaded on the first opening and kept; if it came back empty, the next
    // opening tries again.
    if (badWords.empty()) badWords = Profile::LoadBadWords();
    if (m_InputField) m_InputField->SetText("");
    // Written after the field is cleared, so the rules are what stands there even if the field's
    // listener has just set another hint.
    SetWidgetText(m_TextHint,
                  Say("UI_PopUp_ChangeName_Rules", "Letters, digits and spaces, up to 30"));
}

void UIChangeName::OnInputFieldValueChange(const std::string& text) {
    const std::string kept = Profile::FilterNameInput(text);
    // This return also ends the repeat call that SetText causes below; without it the listener
    // would keep calling itself.
    if (kept == text) return;
    SetWidgetText(
        m_TextHint,
        SaveIO::CharCount(text) > SaveIO::kMaxNameChars && kept.size() == SaveIO::kMaxNameChars
            ? Say("UI_PopUp_ChangeName_TooLong", "A name is at most 30 characters")
            : Say("UI_PopUp_ChangeName_Forbidden", "Only letters, digits and spaces"));
    // Setting the text tells this listener again, with a text that passes.
    if (m_InputField) m_InputField->SetText(kept);
}

bool UIChangeName::IsCussWord() const {
    return m_InputField && Profile::IsCussWord(m_InputField->text, badWords);
}

void UIChangeName::OnChangeName() {
    PlayerInfo* p = Player();
    const std::string typed = m_InputField ? m_InputField->text : std::string();
    // Without a confirmed name or a player nothing is stored. The confirmed name can differ from
    // the typed one, so it is written back into the field and is the one saved.
    if (auto name = Profile::ConfirmedName(typed, badWords); name && p) {
        if (m_InputField) m_InputField->SetText(*name);
        p->UpdateUserName(*name);
        // The profile lives in the cloud copy too.
        p->SaveUserDataToCloud();
        if (m_Owner) {
            m_Owner->UpdateUserInfo();
            // A refused name is replaced by the polite one, so comparing with that tells the two
            // outcomes apart.
            m_Owner->ShowNameResult(
                *name == Profile::kPoliteName
                    ? Say("UI_PopUp_ChangeName_Refused", "That name is not allowed: you are {0}",
                          *name)
                    : Say("UI_PopUp_ChangeName_Accepted", "Your name is now {0}", *name));
        }
    } else if (m_Owner) {
        m_Owner->ShowNameResult(Say("UI_PopUp_ChangeName_Empty", "No name typed: your name stays"));
    }
    OnClose();
}

void UIChangeName::OnClose() {
    // A field still being typed in is submitted while the panel is active, so editing ends before
    // the panel is hidden.
    if (m_InputField && m_InputField->isFocused()) m_InputField->Submit();
    gameObject()->SetActive(false);
}

// ---- UIAvatarChoosen ------------------------------------------------------------------------

void UIAvatarChoosen::Setup(int id, const std::string& sprite) {
    // The id is kept as the avatar index and is what OnClick later passes on.
    m_Id = id;
    if (m_Avatar) m_Avatar->sprite = "icon:" + (sprite.empty() ? "person" : sprite);
    CardManager* cards = CardManager::Instance();
    PlayerInfo* p = Player();
    const Card* card = cards ? cards->GetCard(id + 1) : nullptr;
    const CARD_RARITY rarity = card ? card->m_CardRarity : CARD_RARITY::RARE;
    const CardInfo* rec = p ? &p->GetCardInfo(id + 1) : nullptr;
    // A tile is open only with a player record whose m_Unlocked is exactly 1; with no player the
    // tiles are locked.
    m_bLocked = !rec || rec->m_Unlocked != 1;
    Color c = cards ? cards->GetCardRarityColor(rarity) : Color{0.35f, 0.65f, 1.0f, 1};
    // A locked tile keeps its hue at 45% brightness: a channel of 1.0 becomes 0.45 and one of 0.35
    // becomes 0.1575. The alpha stays 1, so the tile darkens without turning transparent.
    if (m_bLocked) c = {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, 1};
    if (m_BG) m_BG->color = c;
    ShowWidget(m_Locked, m_bLocked);
    // Comes last because it needs the lock state found above. Refresh sorts the tiles by this
    // score.
    m_Score = Profile::AvatarScore(rarity, rec ? rec->m_Rank : 0, !m_bLocked);
}

void UIAvatarChoosen::OnClick() {
    if (m_bLocked) return;
    // The panel is found by walking up the parents, so a tile must stay somewhere under the
    // UIChangeAvatar object for its taps to count.
    if (auto* panel = GetComponentInParent<UIChangeAvatar>()) panel->OnChooseAvatar(m_Id);
}

// ---- UIChangeAvatar -------------------------------------------------------------------------

void UIChangeAvatar::Refresh() {
    // Sets up the tiles, marks the chosen one and lays out the grid, in that order. The setup must
    // come first, since the layout sorts by scores it computes.
    CardManager* cards = CardManager::Instance();
    for (size_t i = 0; i < m_Avatars.size(); ++i)
        m_Avatars[i]->Setup(static_cast<int>(i),
                            cards ? cards->GetCardAvatar(static_cast<int>(i) + 1) : "");
    PlayerInfo* p = Player();
    const int chosen = p ? p->GetUserAvatar() : 0;
    Paint(m_ChoosingBG, m_ChoosingAvatar, chosen);
    if (m_Tick && chosen >= 0 && static_cast<size_t>(chosen) < m_Avatars.size()) {
        // The tick becomes a child of the chosen tile and so travels with it when the grid is laid
        // out. Its offset of 0.32 * 124 = 39.68 each way puts it near a corner.
        m_Tick->transform()->SetParent(m_Avatars[static_cast<size_t>(chosen)]->transform(), false);
        if (auto* r = m_Tick->GetComponent<plat::RectTransform>())
            r->anchoredPosition = {kAvatarTile * 0.32f, kAvatarTile * 0.32f};
    }
    std::vector<int> scores;
    for (UIAvatarChoosen* t : m_Avatars) scores.push_back(t->m_Score);
    const std::vector<int> order = Profile::AvatarOrder(scores);
    // Each tile in turn to the last place among its siblings, and to the
    // grid cell of its place.
    for (size_t k = 0; k < order.size(); ++k) {
        // order[k] is the avatar index that goes to place k. Only the widgets move; m_Avatars
        // keeps its own order, so its positions stay valid as avatar indexes.
        UIAvatarChoosen* tile = m_Avatars[static_cast<size_t>(order[k])];
        tile->transform()->SetAsLastSibling();
        const int col = static_cast<int>(k) % kAvatarColumns,
                  row = static_cast<int>(k) / kAvatarColumns;
        const float step = kAvatarTile + kAvatarGap;
        if (auto* r = tile->GetComponent<plat::RectTransform>())
            r->anchoredPosition = {(static_cast<float>(col) - (kAvatarColumns - 1) * 0.5f) * step,
                                   -static_cast<float>(row) * step};
    }
}

void UIChangeAvatar::OnChooseAvatar(int index) {
    PlayerInfo* p = Player();
    // Only the range is checked here. The lock is tested by the tile before it calls, so another
    // caller would have to test it too.
    if (!p || !Profile::IsAvatarIndex(index)) return;
    p->UpdateUserAvatar(index);
    p->SaveUserDataToCloud();
    Refresh();
    SetWidgetText(m_TextHint, Say("UI_PopUp_ChangeAvatar_Chosen", "Avatar chosen"));
    if (m_Owner) m_Owner->UpdateUserInfo();
}

void UIChangeAvatar::OnClose() {
    gameObject()->SetActive(false);
}

// ---- PopupSetting ---------------------------------------------------------------------------

PopupSetting* PopupSetting::Instance() {
    return plat::SceneSingleton<PopupSetting>::GetOrFindInactive();
}

void PopupSetting::Awake() {
    // Published under two types, so code that knows only ISignInButtons can reach the popup as
    // well.
    plat::SceneSingleton<PopupSetting>::Publish(this, this);
    plat::SceneSingleton<ISignInButtons>::Publish(this, this);
    Build();
}

void PopupSetting::OnDestroy() {
    // Both entries made in Awake must be taken back, or a lookup could hand out a destroyed popup.
    plat::SceneSingleton<PopupSetting>::Withdraw(this);
    plat::SceneSingleton<ISignInButtons>::Withdraw(this);
}

void PopupSetting::Build() {
    plat::Transform* panel = PanelOf(this);
    const Vec2 wide{880, 60};

    // The profile: avatar, name, managers, best bank.
    m_btnAvatar = widgets::Button(panel, "Avatar", {-290, 400}, {200, 200}, "", Color::white());
    m_ImageUserAvatarBG = m_btnAvatar->GetComponent<plat::Image>();
    m_ImageUserAvatarBG->sprite = "";
    m_ImageUserAvatar = Icon(m_btnAvatar->transform(), "Picture", {0, 0}, {150, 150}, "person");
    m_TextUserName = Ink(panel, "UserName", {120, 460}, {560, 70}, "", 46);
    m_TextUserName->bold = true;
    // The name is the player's own text, so any markup in it is shown as typed and not
    // interpreted.
    m_TextUserName->richText = false;
    m_btnEditName =
        widgets::Button(panel, "BtnEditName", {-10, 380}, {260, 70},
                        Say("UI_PopUp_Settings_Btn_EditName", "Edit name"), kButtonBlue);
    m_btnEditAvatar = widgets::Button(panel, "BtnEditAvatar", {270, 380}, {260, 70},
                                      Say("UI_PopUp_Settings_Btn_Avatar", "Avatar"), kButtonBlue);
    m_TextNameResult = Ink(panel, "NameResult", {120, 310}, {600, 50}, "", 28);
    m_TextNameResult->richText = false;
    m_TextCountManager = Ink(panel, "CountManager", {0, 230}, wide, "", 36);
    m_TextBankReached = Ink(panel, "BankReached", {0, 170}, wide, "", 36);

    // The switches (the popup's own buttons, moved under the profile) and the language.
    auto place = [&](const char* name, Vec2 pos) {
        // These buttons are not created here but looked up by name; one that is absent is passed
        // over.
        if (plat::Transform* t = panel->Find(name))
            if (auto* r = t->gameObject()->GetComponent<plat::RectTransform>()) {
                r->anchoredPosition = pos;
                r->sizeDelta = {150, 150};
            }
    };
    place("BtnSound", {-150, 40});
    place("BtnMusic", {150, 40});
    m_TextSound = Ink(panel, "SoundState", {-150, -60}, {260, 50}, "", 30);
    m_TextMusic = Ink(panel, "MusicState", {150, -60}, {260, 50}, "", 30);
    m_TextLanguage = Ink(panel, "Language", {0, -130}, wide, "", 34);

    // Sign-in.
    m_TextLoginDesc = Ink(panel, "LoginDesc", {0, -220}, wide, "", 30);
    m_btnLoginFb =
        widgets::Button(panel, "BtnSignIn", {0, -310}, {420, 90}, "Sign in", kButtonGreen);
    // The title is kept because OnLogOutFb replaces the fixed words with the localised ones.
    m_TextLogin = widgets::TitleOf(m_btnLoginFb);
    ActsAs(m_btnLoginFb, ButtonName::ButtonFacebook);
    // It takes the same place as the sign-in button, so just one of the two may be shown at a
    // time; OnLoginFb and OnLogOutFb see to that. Neither button is wired here, as the action
    // added by ActsAs takes its taps.
    m_btnLogOutFb = widgets::Button(panel, "BtnSignOut", {0, -310}, {420, 90},
                                    Say("UI_PopUp_Settings_Btn_SignOut", "Sign out"), kButtonGrey);
    ActsAs(m_btnLogOutFb, ButtonName::ButtonFacebookLogout);

    m_txtVer = Ink(panel, "Version", {0, -500}, wide, "", 28);
    m_txtId = Ink(panel, "PlayerId", {0, -550}, wide, "", 28);
    m_txtId->richText = false;

    // The name editor.
    plat::GameObject* names = Overlay(panel, "ChangeName");
    m_UIChangeName = names->AddComponent<UIChangeName>();
    m_UIChangeName->m_Owner = this;
    plat::Transform* nt = names->transform();
    Ink(nt, "Title", {0, 500}, wide, Say("UI_PopUp_ChangeName_Title", "Your name"), 52)->bold =
        true;
    plat::Image* field = widgets::Panel(nt, "Input", {0, 250}, {760, 110}, Color::white());
    field->sprite = "input_back";
    field->raycastTarget = true;
    m_UIChangeName->m_InputField = field->gameObject()->AddComponent<plat::InputField>();
    plat::Text* typed = Ink(field->transform(), "Text", {0, 0}, {720, 100}, "", 44);
    typed->richText = false;
    m_UIChangeName->m_InputField->textComponent = typed;
    m_UIChangeName->m_TextHint = Ink(nt, "Hint", {0, 140}, wide, "", 30);
    Ink(nt, "Help", {0, 60}, wide, Say("UI_PopUp_ChangeName_Help", "Tap the field and type"), 28);
    m_UIChangeName->m_btnConfirm =
        widgets::Button(nt, "BtnConfirm", {-180, -80}, {300, 90}, "OK", kButtonGreen);
    m_UIChangeName->m_btnClose =
        widgets::Button(nt, "BtnCancel", {180, -80}, {300, 90},
                        Say("UI_PopUp_ChangeName_Cancel", "Cancel"), kButtonGrey);
    {
        plat::Ref<UIChangeName> ref(m_UIChangeName);
        // This event carries the text, unlike a tap, so it is connected directly and not through
        // Wire. The Ref is tested because the field's event may outlast the editor.
        m_UIChangeName->m_InputField->onValueChanged.AddListener([ref](const std::string& text) {
            if (ref) ref->OnInputFieldValueChange(text);
        });
    }
    Wire(m_UIChangeName->m_btnConfirm, m_UIChangeName, [](UIChangeName& n) { n.OnChangeName(); });
    Wire(m_UIChangeName->m_btnClose, m_UIChangeName, [](UIChangeName& n) { n.OnClose(); });

    // The avatar editor.
    plat::GameObject* avatars = Overlay(panel, "ChangeAvatar");
    m_UIChangeAvatar = avatars->AddComponent<UIChangeAvatar>();
    m_UIChangeAvatar->m_Owner = this;
    plat::Transform* at = avatars->transform();
    Ink(at, "Title", {0, 560}, wide, Say("UI_PopUp_ChangeAvatar_Title", "Choose your avatar"), 48)
        ->bold = true;
    m_UIChangeAvatar->m_ChoosingBG =
        widgets::Panel(at, "Choice", {0, 430}, {150, 150}, Color::white());
    m_UIChangeAvatar->m_ChoosingAvatar =
        Icon(m_UIChangeAvatar->m_ChoosingBG->transform(), "Picture", {0, 0}, {110, 110}, "person");
    m_UIChangeAvatar->m_TextHint =
        Ink(at, "Hint", {0, 320}, wide,
            Say("UI_PopUp_ChangeAvatar_Locked", "Locked managers are not yours yet"), 28);
    m_UIChangeAvatar->m_Grid = widgets::Rect(at, "Grid", {0, 220}, {840, 10})->transform();
    CardManager* cards = CardManager::Instance();
    // Makes one tile for each card, in avatar order. The push at the end of the loop must keep
    // that order, because Refresh takes the position in m_Avatars as the avatar index. The tiles
    // all start at {0, 0}, and Refresh gives them their places.
    for (int i = 0; i < GlobalConfig::MAX_CARD_ID; ++i) {
        plat::Button* b = widgets::Button(m_UIChangeAvatar->m_Grid, "Avatar" + std::to_string(i),
                                          {0, 0}, {kAvatarTile, kAvatarTile}, "", Color::white());
        auto* tile = b->gameObject()->AddComponent<UIAvatarChoosen>();
        tile->m_Button = b;
        tile->m_BG = b->GetComponent<plat::Image>();
        tile->m_BG->sprite = "";
        tile->m_Avatar = Icon(b->transform(), "Picture", {0, 0}, {90, 90},
                              cards ? cards->GetCardAvatar(i + 1) : "person");
        tile->m_Locked = Icon(b->transform(), "Lock", {kAvatarTile * 0.3f, -kAvatarTile * 0.3f},
                              {44, 44}, "lock");
        Wire(b, tile, [](UIAvatarChoosen& t) { t.OnClick(); });
        m_UIChangeAvatar->m_Avatars.push_back(tile);
    }
    m_UIChangeAvatar->m_Tick = Icon(at, "Tick", {0, 0}, {48, 48}, "check_circle");
    m_UIChangeAvatar->m_btnClose =
        widgets::Button(at, "BtnClose", {0, -580}, {300, 80}, "Close", kButtonGrey);
    Wire(m_UIChangeAvatar->m_btnClose, m_UIChangeAvatar, [](UIChangeAvatar& a) { a.OnClose(); });

    Wire(m_btnEditName, this, [](PopupSetting& s) { s.OnEditName(); });
    Wire(m_btnEditAvatar, this, [](PopupSetting& s) { s.OnEditAvatar(); });
    Wire(m_btnAvatar, this, [](PopupSetting& s) { s.OnEditAvatar(); });
    // A sign-in ends on a later frame: the buttons follow it.
    EventManager::StartListening(GameEvents::OnFacebookLogin, this, [this] { OnLoginFb(); });
}

void PopupSetting::OnEnable() {
    ShowSignIn();
    PlayerInfo* p = Player();
    SetWidgetText(m_txtVer, "Ver:" + plat::Application::version());
    SetWidgetText(m_txtId, "ID:" + (p ? p->GetUniqueID() : std::string()));
    // Drops the result of a name change made the last time the popup was open.
    SetWidgetText(m_TextNameResult, "");
    UpdateUserInfo();
    LocalizeManager* loc = LocalizeManager::Instance();
    SetWidgetText(m_TextLanguage, Say("UI_PopUp_Settings_Lbl_Language", "Language: {0}",
                                      loc ? loc->m_CurrentLanguage : std::string("EN")));
    // Closing both editors here makes the popup open on the profile, even if it was hidden with an
    // editor showing.
    ShowWidget(m_UIChangeAvatar, false);
    ShowWidget(m_UIChangeName, false);
}

void PopupSetting::Update() {
    // The switches' own buttons flip the saved settings; their words follow.
    SetWidgetText(m_TextSound, SoundManager::IsSoundOn()
                                   ? Say("UI_PopUp_Settings_Lbl_SoundOn", "Sound on")
                                   : Say("UI_PopUp_Settings_Lbl_SoundOff", "Sound off"));
    SetWidgetText(m_TextMusic, SoundManager::IsMusicOn()
                                   ? Say("UI_PopUp_Settings_Lbl_MusicOn", "Music on")
                                   : Say("UI_PopUp_Settings_Lbl_MusicOff", "Music off"));
}

void PopupSetting::ShowSignIn() {
    PlayerInfo* p = Player();
    // A missing player counts as signed out.
    if (p && p->IsFacebookLogedIn())
        OnLoginFb();
    else
        OnLogOutFb();
}

// Paints the signed-in state without checking it, so it should be called only once the player is
// signed in. The ID is read again, since signing in may have changed it.
void PopupSetting::OnLoginFb() {
    ShowWidget(m_btnLoginFb, false);
    ShowWidget(m_btnLogOutFb, true);
    PlayerInfo* p = Player();
    SetWidgetText(m_TextLoginDesc, Say("UI_PopUp_Settings_Lbl_SignedIn",
                                       "Signed in: your banks are kept under this account"));
    SetWidgetText(m_txtId, "ID:" + (p ? p->GetUniqueID() : std::string()));
}

void PopupSetting::OnLogOutFb() {
    ShowWidget(m_btnLoginFb, true);
    ShowWidget(m_btnLogOutFb, false);
    const bool available = ISocialSignIn::Get().IsInitialized();
    // When the service is not ready the button stays visible but cannot be pressed, and the text
    // below gives the reason.
    if (m_btnLoginFb) m_btnLoginFb->interactable = available;
    SetWidgetText(m_TextLogin, PopupText("UI_PopUp_Settings_Btn_SignIn", "Sign in"));
    SetWidgetText(m_TextLoginDesc, available
                                       ? PopupText("UI_PopUp_Settings_Lbl_FBSignIn",
                                                   "Sign in to keep your banks safe in the cloud.")
                                       : PopupText("UI_PopUp_Settings_Lbl_NoSignIn",
                                                   "Sign-in is not available on this computer."));
    PlayerInfo* p = Player();
    SetWidgetText(m_txtId, "ID:" + (p ? p->GetUniqueID() : std::string()));
}

void PopupSetting::UpdateUserInfo() {
    PlayerInfo* p = Player();
    if (!p) return;
    Paint(m_ImageUserAvatarBG, m_ImageUserAvatar, p->GetUserAvatar());
    SetWidgetText(m_TextUserName, p->GetUserName());
    // Both numbers go in as one argument: 12 cards of 40 would fill "{0}" with "12/40".
    SetWidgetText(m_TextCountManager, Say("UI_PopUp_Settings_Lbl_Managers", "Managers: {0}",
                                          std::to_string(p->GetAmountCardOwned()) + "/" +
                                              std::to_string(GlobalConfig::MAX_CARD_ID)));
    const int bank = Profile::BestBank();
    // Two lookups are nested: the bank's own name is found first, with "Bank 3" as the fallback
    // for bank 3, and then set into the sentence.
    SetWidgetText(m_TextBankReached,
                  Say("UI_PopUp_Settings_Lbl_BestBank", "Best bank: {0}",
                      PopupText(Profile::BankNameId(bank), "Bank " + std::to_string(bank))));
}

void PopupSetting::OnEditAvatar() {
    // The other editor is closed first, since both overlays cover the same area; OnEditName does
    // the same the other way round.
    ShowWidget(m_UIChangeName, false);
    ShowWidget(m_UIChangeAvatar, true);
}

void PopupSetting::OnEditName() {
    ShowWidget(m_UIChangeAvatar, false);
    ShowWidget(m_UIChangeName, true);
}

void PopupSetting::ShowNameResult(const std::string& text) {
    SetWidgetText(m_TextNameResult, text);
}

void PopupSetting::LoginFacebook() {
    if (PlayerInfo* p = Player()) p->LoginFacebook();
    // Shows the state as it is right after the request. A login that finishes on a later frame is
    // not seen here and arrives through the OnFacebookLogin listener instead.
    ShowSignIn();
}

void PopupSetting::LogoutFacebook() {
    if (PlayerInfo* p = Player()) p->LogoutFacebook();
    // The state is read back from the player, so the buttons change only if the sign-out has taken
    // effect by now.
    ShowSignIn();
}

}  // namespace mh
