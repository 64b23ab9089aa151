#pragma once
// Screen recording and broadcasting by the platform; this platform offers neither, so the menu's
// streaming button stays hidden.
class ReplayKitHelper {
public:
    ReplayKitHelper() = delete;
    static bool isBroadcastAvaliable() { return false; }
    static bool isBroadcasting() { return false; }
    static bool isRecordAvaliable() { return false; }
    static bool isRecording() { return false; }
    // False: nothing can be recorded, so no recording started.
    static bool StartRecording() { return false; }
    static void StopBroadcasting() {}
    static void StopRecording() {}
    static void PreviewRecording() {}
    static void DiscardRecording() {}
};
