#pragma once
// Names of the analytics events the screens report, each followed by one parameter text.
#include <string_view>

class LogKeys {
public:
    LogKeys() = delete;
    static constexpr std::string_view GameOver = "GameOver_";                  // + "PATRONS" / "NoPATRONS"
    static constexpr std::string_view ContinueComplete = "ContinueComplete_";  // + "COINS" / "VIDEO" / "NoCONTINUE"
    static constexpr std::string_view WatchedVideo = "WatchedVideo_";          // + "REVIVE"
};
