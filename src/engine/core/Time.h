#pragma once
// The engine clock. All values are seconds. "Scaled" time follows timeScale; "unscaled" and
// "realtime" do not. Every value is advanced by Engine::Step, so a headless run is deterministic.
#include <cstdint>

namespace kx {

class Time {
public:
    // Multiplies every scaled duration: 1 is normal speed, 0 stops scaled time. Negative reads as 0.
    static inline float timeScale = 1.0f;
    // Length of one physics step in scaled seconds; may be changed at any time (slow motion sets it
    // together with timeScale). Values below 0.0001 are read as 0.0001.
    static inline float fixedDeltaTime = 0.02f;
    // A frame never advances scaled time by more than this (a hitch does not explode the physics).
    static inline float maximumDeltaTime = 1.0f / 3.0f;

    // Scaled length of this frame; inside FixedUpdate it is the physics step.
    static float deltaTime();
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedUnscaledDeltaTime();
    // Scaled seconds since start-up; inside FixedUpdate the time of the physics step.
    static float time();
    static float unscaledTime() { return unscaledTime_; }
    // Scaled time at full precision, for long sessions.
    static double timeAsDouble() { return time_; }
    static double realtimeSinceStartup() { return realtime_; }
    static float timeSinceLevelLoad() { return static_cast<float>(time_ - levelLoadTime_); }
    static float fixedTime() { return static_cast<float>(fixedTime_); }
    // The number of the current frame: 1 during the first Step, 0 before it.
    static std::int64_t frameCount() { return frameCount_; }
    static bool inFixedTimeStep() { return inFixedStep_; }

    static float EffectiveTimeScale() { return timeScale > 0 ? timeScale : 0.0f; }
    static float EffectiveFixedDeltaTime() { return fixedDeltaTime > 0.0001f ? fixedDeltaTime : 0.0001f; }

private:
    friend class Engine;
    friend class SceneManager;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline float unscaledTime_ = 0;
    static inline double realtime_ = 0;
    static inline double levelLoadTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline std::int64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace kx
