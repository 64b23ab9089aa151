// The browser opener: which addresses pass, and that an address reaches the opener as one
// argument, untouched by any shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Logger.h"
#include "engine/services/net/XdgBrowser.h"
#include "support/TempDir.h"

namespace kx {
namespace {

TEST(XdgBrowser, OnlyHttpAndHttpsPagesPass) {
    const std::pair<const char*, bool> cases[] = {
        {"https://kestrix.example/review", true},
        {"http://kestrix.example", true},
        {"HTTPS://Kestrix.Example/a?b=c#d", true},
        {"https://kestrix.example/?q=a;b&c=$(id)'\"`", true},  // odd, but only text to the opener
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://kestrix.example", false},
        {"--help", false},
        {"kestrix.example", false},
        {"https://kestrix.example/a b", false},
        {"https://kestrix.example/\n", false},
        {" https://kestrix.example", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(XdgBrowser::IsWebUrl(url), ok) << url;
    // Every character here is acceptable; the length of over 5000 alone must cause the refusal.
    EXPECT_FALSE(XdgBrowser::IsWebUrl("https://k.example/" + std::string(5000, 'a')));
}

// Polls up to 2000 times with 10 ms pauses, about 20 seconds, before giving up.
std::string ReadWhenThere(const std::filesystem::path& file) {
    // The opener runs on its own; give it a generous bound, not a speed requirement.
    for (int i = 0; i < 2000; ++i) {
        std::error_code ec;
        // Waits for the marker and not for the output itself, which exists from the moment the
        // shell opens it and could be read half written.
        if (std::filesystem::exists(file.string() + ".done", ec)) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Returned as text so that the caller's comparison fails with a readable message.
    return "(the opener never ran)";
}

TEST(XdgBrowser, TheAddressIsOneArgumentAndNoShellSeesIt) {
    TempDir dir;
    const std::filesystem::path script = dir / "opener.sh";
    const std::filesystem::path out = dir / "args.txt";
    // Created only if some shell runs the touch commands hidden in the address.
    const std::filesystem::path canary = dir / "canary";
    {
        std::ofstream s(script);
        // The script records its argument count and first argument, then touches the marker, in
        // that order, so the marker implies complete output.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\ntouch '" << out.string()
          << ".done'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    XdgBrowser browser(script.string());
    // ${IFS} stands where a space would be, because an address with a real space is refused before
    // the opener starts.
    const std::string url =
        "https://kestrix.example/?a=1;touch${IFS}" + canary.string() + "&b=$(touch${IFS}" + canary.string() + ")'\"`";
    ASSERT_TRUE(browser.OpenUrl(url));
    EXPECT_EQ(ReadWhenThere(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(canary));
}

TEST(XdgBrowser, RefusedAddressesAndAMissingOpenerReportFailure) {
    LogCapture log;
    // /bin/true would succeed if started, so the failure below can only come from the address
    // check.
    XdgBrowser browser("/bin/true");
    EXPECT_FALSE(browser.OpenUrl("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("browser: refused"));
    XdgBrowser missing("kestrix-no-such-opener");
    EXPECT_FALSE(missing.OpenUrl("https://kestrix.example"));
    EXPECT_TRUE(log.Contains("browser: cannot start kestrix-no-such-opener"));
}

}  // namespace
}  // namespace kx
