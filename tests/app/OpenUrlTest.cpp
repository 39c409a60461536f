// The desktop's link opener takes only plain web links: nothing a link holds
// can become a command, an option of the opener, or a local file.

#include <gtest/gtest.h>

#include "app/OpenUrl.h"
#include "platform/Application.h"

namespace {

// The refused rows cover another scheme, nothing between the slashes and the path, a host that
// begins with a dash, and a space, shell character, newline or non-ASCII byte in the link.
TEST(OpenUrl, OnlyPlainWebLinksAreHandedToTheBrowser) {
    struct Case {
        const char* url;
        bool plain;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.moneyhall.game", true},
        {"http://example.org/a-b_c~d?e=f&g=h#top", true},
        {"market://details?id=com.moneyhall.game", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://-oProxyCommand=x", false},
        {"https:///local", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)'", false},
        {"https://example.org/`id`", false},
        {"https://example.org/\n--help", false},
        {"https://ex\xc3\xa4mple.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(app::IsPlainWebLink(c.url), c.plain) << c.url;
}

TEST(OpenUrl, WithoutAnOpenerALinkIsOnlyLoggedAndRemembered) {
    plat::Application::SetUrlOpener(nullptr);
    // With no opener set OpenURL returns false, yet it still records the link, which lastOpenedURL
    // then gives back.
    EXPECT_FALSE(plat::Application::OpenURL("https://example.org/"));
    EXPECT_EQ(plat::Application::lastOpenedURL(), "https://example.org/");
    std::string handed;
    plat::Application::SetUrlOpener([&](const std::string& url) {
        handed = url;
        return true;
    });
    EXPECT_TRUE(plat::Application::OpenURL("https://example.org/x"));
    EXPECT_EQ(handed, "https://example.org/x");
    // The opener is static state and its lambda holds `handed` by reference, so it must be cleared
    // before that local goes away. The EXPECT checks above don't return early, so a failed one
    // still reaches this line.
    plat::Application::SetUrlOpener(nullptr);
}

}  // namespace
