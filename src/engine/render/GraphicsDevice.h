#pragma once
// The GL context's lifetime as the render classes see it, and per-frame draw counters.
// Textures, meshes and shaders keep CPU data and create their GL objects lazily; each GL name
// remembers the context generation it was made in, so a name from a context that is gone is
// dropped instead of being deleted through a context that no longer exists.
#include <cstdint>

namespace kx {

class GraphicsDevice {
public:
    // True while a GL 3.3 context made by the window is current on the main thread.
    static bool available() { return available_; }
    // Changes every time a context is created; 0 before the first.
    static std::uint32_t generation() { return generation_; }

    // Called by the window (or a test harness) right after making a context current, and right
    // before destroying it.
    static void ContextCreated();
    static void ContextDestroyed();

    // Counters of the frame being drawn; RenderSystem resets them at the start of each frame.
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int materialBinds = 0;
    };
    static Stats& stats() { return stats_; }
    static void ResetStats();

    // Bookkeeping for a GL name: true when `nameGeneration` belongs to the live context.
    static bool Owns(std::uint32_t nameGeneration) { return available_ && nameGeneration == generation_; }

    // Program cache: skips redundant glUseProgram calls. Anyone calling glUseProgram directly
    // must call ForgetState afterwards.
    static void UseProgram(unsigned program);
    static void ForgetState() { boundProgram_ = 0; }

private:
    static inline bool available_ = false;
    static inline std::uint32_t generation_ = 0;
    static inline unsigned boundProgram_ = 0;
    static Stats stats_;
};

}  // namespace kx
