#pragma once
// A browser for tests: keeps the addresses asked for, opens nothing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/net/Browser.h"

namespace kx {

class FakeBrowser final : public IBrowser {
public:
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return succeed;
    }
    std::vector<std::string> opened;
    bool succeed = true;
};

}  // namespace kx
