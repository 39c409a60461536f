#pragma once
// The desktop's way to open a link: the system's browser through xdg-open,
// started directly (posix_spawnp, no shell, the link one argument), and only
// for a plain web link, so no text of a link can run a command.

#include <string>
#include <string_view>

namespace app {

/// Whether `url` is an http or https link of printable ASCII with no space
/// or quote, and does not start with '-' after its scheme's slashes.
bool IsPlainWebLink(std::string_view url);
/// Hands a plain web link to xdg-open and returns without waiting (a
/// detached thread reaps it). False, with a log line, for any other link or
/// when xdg-open cannot be started.
bool OpenInBrowser(const std::string& url);

}  // namespace app
