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
        int stateChanges = 0;  // GL calls that change pipeline state (program, VAO, texture, blend, depth, cull)
    };
    static Stats& stats() { return stats_; }
    static void ResetStats();

    // Bookkeeping for a GL name: true when `nameGeneration` belongs to the live context.
    static bool Owns(std::uint32_t nameGeneration) { return available_ && nameGeneration == generation_; }

    // State cache: each call skips the GL call when that state is already set, and counts the
    // ones that go out. Anyone changing this state with GL directly must call ForgetState after.
    static void UseProgram(unsigned program);
    static void BindVertexArray(unsigned vao);
    // Binds a GL_TEXTURE_2D name on a unit (0..kTextureUnits-1), activating the unit only when needed;
    // `makeActive` also leaves that unit active, for glTex* calls that follow.
    static void BindTexture(int unit, unsigned name, bool makeActive = false);
    // GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE or GL_SCISSOR_TEST.
    static void SetEnabled(unsigned capability, bool on);
    static void SetDepthMask(bool write);
    static void SetBlendFunc(unsigned srcRgb, unsigned dstRgb, unsigned srcAlpha, unsigned dstAlpha);
    static void SetFrontFace(unsigned mode);
    static void ForgetState();
    // A deleted name may come back from glGen*: drop it from the cache.
    static void ForgetTexture(unsigned name);
    static void ForgetVertexArray(unsigned vao);

    static constexpr int kTextureUnits = 16;

private:
    static inline bool available_ = false;
    static inline std::uint32_t generation_ = 0;
    static Stats stats_;
};

}  // namespace kx
