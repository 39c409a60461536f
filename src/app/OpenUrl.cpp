/*
 * Checks that a link is a plain web link and starts xdg-open on it as a child process. True means
 * the program was started, not that a page was shown.
 */
#include "app/OpenUrl.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace app {

bool IsPlainWebLink(std::string_view url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '-' || rest.front() == '/') return false;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Compared as unsigned, because where char is signed the bytes from 0x80 up would be
        // negative.
        if (u <= 0x20 || u >= 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    }
    return true;
}

bool OpenInBrowser(const std::string& url) {
    if (!IsPlainWebLink(url)) {
        plat::Log::Warning("not opened, not a plain web link: " + url);
        return false;
    }
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        plat::Log::Warning("could not start xdg-open to open " + url);
        return false;
    }
    // The child must be waited for, or it stays a zombie until the game exits. pid is copied
    // because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    plat::Log::Info("opened in the browser: " + url);
    return true;
}

}  // namespace app
