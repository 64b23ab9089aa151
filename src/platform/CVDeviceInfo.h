#pragma once
// Facts about the device the game runs on.
class CVDeviceInfo {
public:
    CVDeviceInfo() = delete;
    // Drawable pixels per window point (2 on a typical high-DPI display; 1 headless).
    static float screenScaleFactor();
    // The phone platforms open the app's system settings page; a desktop has none: nothing.
    static void OpenAppSettings() {}
};
