/*
 * Answers questions about the host: language, data folders, device id and opening links. Settings
 * live in function-local statics that the setters replace, so paths and the link opener should be
 * set before the code that depends on them runs.
 */
#include "platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/Log.h"

namespace plat {
namespace {

std::string& DataPath() {
    static std::string p;
    return p;
}

std::string& RootPath() {
    static std::string p = MH_DATA_ROOT;
    return p;
}

std::function<bool(const std::string&)>& UrlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

std::string& LastUrl() {
    static std::string url;
    return url;
}

// Variables that are set but empty are skipped; the last resort is a folder under the working
// directory.
std::string DefaultDataPath() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/moneyhall";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/moneyhall";
    return "./moneyhall-data";
}

}  // namespace

std::string Application::systemLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string code;
    // The first non-empty variable decides alone; later ones are not tried even if its language is
    // unknown.
    for (const char* v : vars)
        if (const char* s = std::getenv(v); s && *s) {
            code = s;
            break;
        }
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    // Cuts off region, encoding and modifier: "pt_BR.UTF-8" gives language "pt" and region "BR",
    // hence "Portuguese". The region matters only for Chinese.
    std::string lang = code.substr(0, code.find_first_of("_.@"));
    std::string region;
    if (auto u = code.find('_'); u != std::string::npos) region = code.substr(u + 1, 2);
    static const std::pair<const char*, const char*> names[] = {
        {"en", "English"},    {"fr", "French"},     {"de", "German"},    {"es", "Spanish"},
        {"it", "Italian"},    {"pt", "Portuguese"}, {"ru", "Russian"},   {"ja", "Japanese"},
        {"ko", "Korean"},     {"vi", "Vietnamese"}, {"th", "Thai"},      {"tr", "Turkish"},
        {"id", "Indonesian"}, {"ar", "Arabic"},     {"pl", "Polish"},    {"nl", "Dutch"},
        {"hi", "Hindi"},      {"ms", "Malay"},      {"uk", "Ukrainian"}, {"sv", "Swedish"},
        {"da", "Danish"},
    };
    if (lang == "zh")
        return (region == "TW" || region == "HK" || region == "MO") ? "ChineseTraditional"
                                                                    : "ChineseSimplified";
    for (auto& [c, n] : names)
        if (lang == c) return n;
    return "Unknown";
}

const std::string& Application::persistentDataPath() {
    auto& p = DataPath();
    // The default is worked out on first use, and again after an empty path is set.
    if (p.empty()) p = DefaultDataPath();
    return p;
}

void Application::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
}
const std::string& Application::dataRoot() {
    return RootPath();
}
void Application::SetDataRoot(std::string path) {
    RootPath() = std::move(path);
}

// The id belongs to the data folder: it is cached together with the folder's path, so changing the
// path reads or creates another one.
std::string Application::deviceUniqueIdentifier() {
    namespace fs = std::filesystem;
    static std::string cached;
    static std::string cachedFor;
    const std::string& dir = persistentDataPath();
    if (!cached.empty() && cachedFor == dir) return cached;
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::path file = fs::path(dir) / "device-id";
    std::string id;
    if (std::ifstream in(file); in) std::getline(in, id);
    // A missing file or a first line that is not exactly 32 characters long leads to a new id,
    // which overwrites the file.
    if (id.size() != 32) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        id.clear();
        for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
        std::ofstream out(file, std::ios::trunc);
        if (out)
            out << id << "\n";
        else
            Log::Warning("cannot store the device id in " + file.string());
    }
    // Cached even when writing failed, so the id stays the same for this run while the folder does
    // not change.
    cached = id;
    cachedFor = dir;
    return cached;
}

std::string Application::version() {
    return "1.0.0";
}

bool Application::OpenURL(const std::string& url) {
    // Recorded before the opener is checked, so lastOpenedURL also reports links that could not be
    // opened.
    LastUrl() = url;
    if (!UrlOpener()) {
        Log::Info("open link (no browser here): " + url);
        return false;
    }
    return UrlOpener()(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    UrlOpener() = std::move(opener);
}

const std::string& Application::lastOpenedURL() {
    return LastUrl();
}

}  // namespace plat
