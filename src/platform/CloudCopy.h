#pragma once
// The player's cloud copy: a small file in a folder the player may share between installs (a
// synced folder). It holds the level reached ("UserGameLevel") and the gun-progress text
// ("UserGameGuns"). The folder: --cloud-dir DIR, else "cloudDir" in app.json, else <data dir>/cloud.
//
// Writes go to a temporary file of the writer's own (pid and a random part, created exclusively)
// that is then renamed over the copy, so a reader never sees half a file and two installs writing
// at once never share one; the last rename wins. A copy that cannot be read or parsed is ignored with a warning (Read
// gives nothing).
#include <filesystem>
#include <optional>
#include <string>

struct CloudProgress {
    int level = 0;     // curLevel of the install that wrote it
    std::string guns;  // "1,0,0,1,0;0,0,0,0,0"
};

class CloudCopy {
public:
    static constexpr const char* kLvlKey = "UserGameLevel";
    static constexpr const char* kGunsKey = "UserGameGuns";
    static constexpr const char* kFileName = "progress.json";

    // Empty restores the default.
    static void SetDir(std::filesystem::path dir);
    static std::filesystem::path Dir();
    static std::filesystem::path File() { return Dir() / kFileName; }

    static std::optional<CloudProgress> Read();
    // False (with a warning) when the folder or the file cannot be written.
    static bool Write(const CloudProgress& progress);
};
