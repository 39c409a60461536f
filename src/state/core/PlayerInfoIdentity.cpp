// The player's identity: the id, the sign-in and sign-out, name and avatar.

#include "core/DebugLog.h"
#include "core/EventManager.h"
#include "core/GameEvents.h"
#include "core/GameScreen.h"
#include "core/GlobalConfig.h"
#include "core/KeyString.h"
#include "core/PlayerInfo.h"
#include "core/SaveIO.h"
#include "core/UiEnums.h"
#include "nlohmann/json.hpp"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "services/SocialSignIn.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

void FirstLogin() {
    if (PlayerPrefs::GetInt("key_first_time_login", 0) == 0)
        PlayerPrefs::SetInt("key_first_time_login", 1);
}

/// Stores the new id and, when it differs, starts over with its copy.
void ChangeId(PlayerInfo& p, const std::string& id) {
    const std::string before = p.GetUniqueID();
    PlayerPrefs::SetString("FacebookID", id);
    if (p.GetUniqueID() != before) p.OnUniqueIdChanged();
}

}  // namespace

std::string PlayerInfo::GetUniqueID() const {
    std::string id = PlayerPrefs::GetString("FacebookID", "none");
    return id == "none" ? GetDefaultUniqueID() : id;
}

std::string PlayerInfo::GetDefaultUniqueID() const {
    return plat::Application::deviceUniqueIdentifier();
}

bool PlayerInfo::IsFacebookLogedIn() const {
    return PlayerPrefs::GetString("FacebookID", "none") != "none" ||
           ISocialSignIn::Get().IsLoggedIn();
}

std::string PlayerInfo::GetFacebookName() const {
    return SaveIO::ReadName("FacebookName", "Guess");
}

void PlayerInfo::UpdateUserName(const std::string& name) {
    // The editor filters what is typed; a name from elsewhere is cut here.
    m_UserName = SaveIO::BoundedName(name);
    PlayerPrefs::SetString(KeyString::KEY_USER_NAME, m_UserName);
}

void PlayerInfo::UpdateUserAvatar(int index) {
    if (index < 0 || index >= GlobalConfig::MAX_CARD_ID) return;  // no card's picture
    m_UserAvatar = index;
    PlayerPrefs::SetInt(KeyString::KEY_USER_AVATAR, index);
}

void PlayerInfo::LoginFacebook() {
    ISocialSignIn& social = ISocialSignIn::Get();
    if (!social.IsInitialized()) return;
    if (social.IsLoggedIn()) {
        LogoutFacebook();
        return;
    }
    plat::Ref<PlayerInfo> self(this);
    social.Login("public_profile", [self](std::string error) {
        if (PlayerInfo* p = self.get()) p->FBLoginCallback(error);
    });
    GameScreen::Get().ShowPopup(PopupName::PopupWaiting);
}

void PlayerInfo::FBLoginCallback(const std::string& error) {
    ISocialSignIn& social = ISocialSignIn::Get();
    if (!error.empty() || !social.IsLoggedIn()) {
        DebugLog::Log("FB LOGIN FAILED: " + error);
        GameScreen::Get().HidePopup(PopupName::PopupWaiting);
        return;
    }
    FirstLogin();
    social.GraphGet("/me?fields=id,name", [](std::string raw) {
        auto me = nlohmann::json::parse(raw, nullptr, false);
        if (me.is_object() && me.contains("name") && me["name"].is_string())
            PlayerPrefs::SetString("FacebookName", me["name"].get<std::string>());
    });
    GameScreen::Get().HidePopup(PopupName::PopupWaiting);
    // In every world the new id's copy is read before anything is pushed
    // under it, so a sign-in never writes over that account's save.
    ChangeId(*this, social.AccessTokenUserId());
    EventManager::TriggerEvent(GameEvents::OnFacebookLogin);
}

void PlayerInfo::LogoutFacebook() {
    const std::string before = GetUniqueID();
    PlayerPrefs::SetString("FacebookID", "none");
    PlayerPrefs::SetString("FacebookName", "Guess");
    ISocialSignIn::Get().Logout();
    // Nothing is pushed under the device id until its copy was read again.
    if (GetUniqueID() != before) m_FetchedSuccess = false;
}

std::string PlayerInfo::CleanAppleId(std::string_view userId, const std::string& current) {
    std::string id;
    for (char c : userId)
        if (std::string_view(".#$[]/@").find(c) == std::string_view::npos) id += c;
    return id.empty() ? current : id;
}

void PlayerInfo::AppleLoginCallback(const std::string& userId, const std::string& userName) {
    FirstLogin();
    const std::string id = CleanAppleId(userId, GetUniqueID());
    PlayerPrefs::SetString("FacebookName", userName);
    GameScreen::Get().HidePopup(PopupName::PopupWaiting);
    const bool changed = id != GetUniqueID();
    PlayerPrefs::SetString("FacebookID", id);
    // The fetch starts again in any world; with a new id nothing is pushed
    // until it answered.
    if (changed)
        OnUniqueIdChanged();
    else
        GetCloudUser();
    EventManager::TriggerEvent(GameEvents::OnFacebookLogin);
}

}  // namespace mh
