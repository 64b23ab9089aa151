#pragma once
// Where the desktop puts shared snapshots: the user's pictures folder (xdg-user-dir PICTURES),
// or the data dir when there is none, in a "Kestrix" folder. Files are made exclusively: a name
// already taken gets "-2", "-3", ... so no earlier snapshot is ever overwritten.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>

class SnapshotFolder {
public:
    static constexpr const char* kFolderName = "Kestrix";

    // The folder (not created here).
    static std::filesystem::path Folder();
    // Tests and packagers: the base folder to use instead of the pictures folder ("" restores).
    static void SetBaseOverride(std::filesystem::path base);

    // Writes `png` as Kestrix-<stem>-<YYYYMMDD-HHMMSS>[-n].png in `folder` (created when
    // missing). Returns the path, or "" with `error` set.
    static std::filesystem::path Save(std::span<const std::uint8_t> png, const std::filesystem::path& folder,
                                      const std::string& stem, std::time_t when, std::string& error);
};
