#pragma once
// Opens a web page in the player's browser (the store review page, the terms). Code takes an
// IBrowser& so tests can use FakeBrowser. Main thread only.
#include <string_view>

namespace kx {

class IBrowser {
public:
    virtual ~IBrowser() = default;
    // False, with a warning, for anything but an http or https address, or when no browser could
    // be started. True means handed to the browser, not that the page loaded.
    virtual bool OpenUrl(std::string_view url) = 0;
};

}  // namespace kx
