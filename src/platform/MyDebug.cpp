/*
 * Passes every line to the engine's logger at information level; LogGray can first put the scene
 * time in front.
 */
#include "platform/MyDebug.h"

#include <sstream>

#include "engine/core/Logger.h"
#include "engine/core/Time.h"

void MyDebug::Log(const std::string& logString) { kx::Logger::Info(logString); }

void MyDebug::LogGray(const std::string& logString, bool showTime) {
    if (!showTime) {
        Log(logString);
        return;
    }
    std::ostringstream text;
    // At 12.5 seconds, "saved" becomes "12.5 saved".
    text << kx::Time::timeSinceLevelLoad() << ' ' << logString;  // shortest default float form
    Log(text.str());
}
