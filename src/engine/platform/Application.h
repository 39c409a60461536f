#pragma once
// Facts about the running application: language, device id, data folder.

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
};

}  // namespace plat
