#pragma once
// The social sign-in service as the game uses it. Completions run on the
// main thread. The desktop has no provider: the default reports itself not
// initialised, so the sign-in buttons do nothing. A development stand-in
// (DevSocialSignIn), chosen by the environment's MH_DEV_SIGNIN="id:name"
// or installed by tests, signs in with a configured id and name on the next
// frame, or is cancelled when its id is empty.

#include <functional>
#include <memory>
#include <string>

namespace mh {

class ISocialSignIn {
  public:
    virtual ~ISocialSignIn() = default;
    virtual void Init() {}
    virtual bool IsInitialized() const { return false; }
    virtual bool IsLoggedIn() const { return false; }
    /// `done(errorText)`: empty on success.
    virtual void Login(const std::string& /*permissions*/, std::function<void(std::string)> done) {
        done("not available");
    }
    virtual std::string AccessTokenUserId() const { return {}; }
    virtual void Logout() {}
    /// `done(rawJson)`.
    virtual void GraphGet(const std::string& /*path*/, std::function<void(std::string)> done) {
        done({});
    }

    /// The installed service: the development stand-in when MH_DEV_SIGNIN is
    /// set, else the one that is not available.
    static ISocialSignIn& Get();
    /// Installs `service`; null: the default again.
    static void Install(std::shared_ptr<ISocialSignIn> service);
};

class DevSocialSignIn : public ISocialSignIn {
  public:
    DevSocialSignIn(std::string id, std::string name)
        : m_id(std::move(id)), m_name(std::move(name)) {}
    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return *m_loggedIn; }
    void Login(const std::string& permissions, std::function<void(std::string)> done) override;
    std::string AccessTokenUserId() const override { return *m_loggedIn ? m_id : std::string(); }
    void Logout() override { *m_loggedIn = false; }
    void GraphGet(const std::string& path, std::function<void(std::string)> done) override;

  private:
    std::string m_id, m_name;
    std::shared_ptr<bool> m_loggedIn = std::make_shared<bool>(false);
};

}  // namespace mh
