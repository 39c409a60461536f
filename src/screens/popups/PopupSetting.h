#pragma once
// The settings popup (PopupSetting 0), which is also the player's profile:
// the version and player id, the sign-in or sign-out button by the sign-in
// state, the avatar on its rarity colour and the name (each with its editor
// panel), the managers owned out of the catalogue, the best bank reached,
// the sound and music switches and the language in use. It builds its
// widgets under its "Panel" when it wakes and rebuilds what it shows each
// time it opens; the name and avatar are saved by PlayerInfo at once.
//
//   UIChangeName    the name editor: what is typed is filtered as it changes
//                   (Profile::FilterNameInput); confirming stores the name,
//                   an offensive one as "The polite user", an empty input
//                   keeps the old name; the popup says which happened.
//   UIChangeAvatar  one UIAvatarChoosen tile per card, owned cards by rarity
//                   and rank first, cards not owned last and locked.
//
// Names are drawn as plain text (Text::richText off): a name is the
// player's or a cloud copy's, never markup.

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Ui.h"
#include "ui/HudTargets.h"

namespace mh {

class PopupSetting;

class UIChangeName : public plat::Component {
  public:
    PopupSetting* m_Owner = nullptr;
    plat::InputField* m_InputField = nullptr;
    plat::Text* m_TextHint = nullptr;  ///< what the filter took out, when it did
    plat::Button *m_btnConfirm = nullptr, *m_btnClose = nullptr;
    std::vector<std::string> badWords;  ///< lower case; from data/Profile/BadWords

    /// The input's change: the text filtered in one pass.
    void OnInputFieldValueChange(const std::string& text);
    /// The confirm button: stores the name (see the file comment), closes.
    void OnChangeName();
    void OnClose();
    bool IsCussWord() const;

    void OnEnable() override;
};

class UIAvatarChoosen : public plat::Component {
  public:
    int m_Id = 0;  ///< avatar index: card id - 1
    int m_Score = 0;
    bool m_bLocked = true;
    plat::Button* m_Button = nullptr;
    plat::Image *m_BG = nullptr, *m_Avatar = nullptr, *m_Locked = nullptr;

    /// Shows avatar `id` with `sprite`, locked when its card is not owned.
    void Setup(int id, const std::string& sprite);
    /// A locked tile does nothing; an owned one becomes the avatar.
    void OnClick();
};

class UIChangeAvatar : public plat::Component {
  public:
    PopupSetting* m_Owner = nullptr;
    std::vector<UIAvatarChoosen*> m_Avatars;  ///< in card order
    plat::Transform* m_Grid = nullptr;
    plat::Image *m_ChoosingAvatar = nullptr, *m_ChoosingBG = nullptr, *m_Tick = nullptr;
    plat::Text* m_TextHint = nullptr;
    plat::Button* m_btnClose = nullptr;

    /// Sets every tile up, marks the current choice and orders the tiles.
    void Refresh();
    void OnChooseAvatar(int index);
    void OnClose();

    void OnEnable() override { Refresh(); }
};

class PopupSetting : public plat::Component, public ISignInButtons {
  public:
    static PopupSetting* Instance();

    plat::Text *m_txtVer = nullptr, *m_txtId = nullptr;
    plat::Button *m_btnLoginFb = nullptr, *m_btnLogOutFb = nullptr;
    plat::Text *m_TextLogin = nullptr, *m_TextLoginDesc = nullptr;
    plat::Button* m_btnAvatar = nullptr;
    plat::Image *m_ImageUserAvatar = nullptr, *m_ImageUserAvatarBG = nullptr;
    plat::Text *m_TextUserName = nullptr, *m_TextNameResult = nullptr;
    plat::Text *m_TextBankReached = nullptr, *m_TextCountManager = nullptr;
    plat::Text *m_TextSound = nullptr, *m_TextMusic = nullptr, *m_TextLanguage = nullptr;
    plat::Button *m_btnEditName = nullptr, *m_btnEditAvatar = nullptr;
    UIChangeAvatar* m_UIChangeAvatar = nullptr;
    UIChangeName* m_UIChangeName = nullptr;

    /// The signed-in look: the sign-out button shown.
    void OnLoginFb();
    /// The signed-out look: the sign-in button shown (not taking taps where
    /// this computer has no sign-in, which the text then says).
    void OnLogOutFb();
    /// Avatar, name, managers owned and the best bank.
    void UpdateUserInfo();
    void OnEditAvatar();
    void OnEditName();
    /// Says on the popup what the last name confirm did.
    void ShowNameResult(const std::string& text);

    // ISignInButtons: the sign-in buttons' actions (ButtonFacebook,
    // ButtonFacebookLogout), handed to the player's identity.
    void LoginFacebook() override;
    void LogoutFacebook() override;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void Build();
    void ShowSignIn();
};

}  // namespace mh
