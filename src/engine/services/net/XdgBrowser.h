#pragma once
// Opens pages with the desktop's opener (xdg-open), started with posix_spawn and the address as
// its own argument: no shell ever sees the address, so quotes, ";" or "$(...)" in it stay text.
// Only http and https addresses are passed on: an address from remote settings must not open a
// local file or start another program through a custom scheme.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/services/net/Browser.h"

namespace kx {

class XdgBrowser final : public IBrowser {
public:
    // `program` is looked up on PATH when it holds no "/" (tests point it at a script).
    explicit XdgBrowser(std::string program = "xdg-open");
    ~XdgBrowser() override;
    XdgBrowser(const XdgBrowser&) = delete;
    XdgBrowser& operator=(const XdgBrowser&) = delete;

    bool OpenUrl(std::string_view url) override;

    // "http://" or "https://" (any letter case), a host, then no blank or control character;
    // at most 4096 bytes.
    static bool IsWebUrl(std::string_view url);

private:
    // Collects openers that have exited, so none is left a zombie.
    void Reap();

    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace kx
