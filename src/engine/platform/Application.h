#pragma once
// Facts about the running application: language, device id, data folder.

#include <functional>
#include <string>

namespace plat {

struct Application {
    /// The system language as an English name ("English", "French", ...),
    /// from the locale environment (LC_ALL, LC_MESSAGES, LANG) on the desktop.
    static std::string systemLanguage();
    /// A stable identifier of this installation, kept in the data folder.
    static std::string deviceUniqueIdentifier();
    /// The player's data folder ($XDG_DATA_HOME/moneyhall unless set).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// Root of the read-only game data (data/ in the source tree unless set).
    static const std::string& dataRoot();
    static void SetDataRoot(std::string path);
    static std::string identifier() { return "com.moneyhall.game"; }
    /// The application's version, as the settings show it.
    static std::string version();

    /// Opens `url` the platform's way (the desktop window: the system's
    /// browser). With no opener installed (headless runs, tests) the request
    /// is only logged. False when nothing opened it.
    static bool OpenURL(const std::string& url);
    /// Installs the opener OpenURL hands links to; null: log only. It answers
    /// whether the link was opened.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// The last link OpenURL was asked for (tests and the log read it).
    static const std::string& lastOpenedURL();
};

}  // namespace plat
