#pragma once
// Saves left by an earlier install of the game, for the cloud progress merge; this platform keeps
// none.
#include <optional>
#include <string>

class CVSavesCatcher {
public:
    CVSavesCatcher() = delete;
    // Empty: no earlier saves.
    static std::optional<std::string> GetSaves() { return std::nullopt; }
    static void ResetSaves() {}
};
