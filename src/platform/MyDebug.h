#pragma once
// The logging front of the services: every line goes to the platform log unchanged, as
// information. The colour variants exist for call sites that want to mark a line; they add nothing.
#include <string>

class MyDebug {
public:
    MyDebug() = delete;
    static void Log(const std::string& logString);
    static void LogRed(const std::string& logString) { Log(logString); }
    static void LogBlue(const std::string& logString) { Log(logString); }
    static void LogGreen(const std::string& logString) { Log(logString); }
    static void LogWhite(const std::string& logString) { Log(logString); }
    // With showTime, prefixes the seconds since the scene was loaded and a blank.
    static void LogGray(const std::string& logString, bool showTime);
};
