#pragma once
// The engine's own GLSL 330 core programs and fallback textures, made on first use in the
// current GL context. Every program reads the same vertex layout (kx_Position, kx_Normal, kx_UV,
// kx_VertexColor) and the renderer's kx_* uniforms, so each works on meshes and in the sprite
// batch alike.
#include "engine/render/Material.h"

namespace kx {

class Shader;
class Texture;

class BuiltinShaders {
public:
    // The program of a built-in kind (not Custom).
    static Shader& Get(ShaderKind kind);
    // The same program built for one fog mode (0 off, 1 linear, 2 exp, 3 exp2; kx_FogParams.x),
    // and for Toon optionally without its two texture reads (for materials that set neither
    // _MainTex nor _ToonMask). Same pixels as Get(kind) with that mode and white textures; a
    // software rasterizer runs every branch of a shader, so the work skipped is real.
    static Shader& Variant(ShaderKind kind, int fogMode, bool untextured);
    // 1x1 white: the stand-in for any unset texture property.
    static Texture& White();
    // Row noise for the glitch shader (4x64, repeat, point filtered).
    static Texture& Noise();
    // A soft round dot for particles (32x32).
    static Texture& Dot();

    // The sources, for tests that compile them.
    static const char* VertexSource();
    static const char* FragmentSource(ShaderKind kind);
};

}  // namespace kx
