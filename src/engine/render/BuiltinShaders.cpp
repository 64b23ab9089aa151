/*
 * Holds the GLSL sources of the built-in programs and turns them into shader objects on demand,
 * along with three small textures made by code. Objects live in one function-local Library, and
 * each getter fills its slot on the first request and returns a reference to the same object
 * afterwards. Get compiles a source unchanged, while Variant puts defines in front of the shared
 * prelude so that the fog mode, and for Toon the texture reads, are settled when the program is
 * compiled. The kind's integer value indexes the names and the slots alike.
 */
#include "engine/render/BuiltinShaders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace kx {
namespace {

// The world position is passed on because the fragment prelude measures the fog distance from it.
// The normal goes out unnormalised; interpolation would change its length anyway, so the toon
// program normalises it per fragment.
const char* const kVertex = R"(#version 330 core
in vec3 kx_Position;
in vec3 kx_Normal;
in vec2 kx_UV;
in vec4 kx_VertexColor;
uniform mat4 kx_Model;
uniform mat4 kx_ViewProj;
uniform mat3 kx_NormalMatrix;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    vec4 world = kx_Model * vec4(kx_Position, 1.0);
    v_World = world.xyz;
    v_Normal = kx_NormalMatrix * kx_Normal;
    v_UV = kx_UV;
    v_Color = kx_VertexColor;
    gl_Position = kx_ViewProj * world;
}
)";

// Shared fragment prelude: inputs and the fog amount.
#define KX_FRAGMENT_PRELUDE                                                                                         \
    "#version 330 core\n"                                                                                           \
    "in vec3 v_World;\n"                                                                                            \
    "in vec3 v_Normal;\n"                                                                                           \
    "in vec2 v_UV;\n"                                                                                               \
    "in vec4 v_Color;\n"                                                                                            \
    "out vec4 fragColor;\n"                                                                                         \
    "uniform vec3 kx_CameraPos;\n"                                                                                  \
    "uniform vec4 kx_FogColor;\n"                                                                                   \
    "uniform vec4 kx_FogParams; // mode (0 off, 1 linear, 2 exp, 3 exp2), start, end, density\n"                    \
    "#ifndef KX_FOG_MODE\n"                                                                                         \
    "#define KX_FOG_MODE kx_FogParams.x\n"                                                                          \
    "#endif\n"                                                                                                      \
    "float kxFog(vec3 world) {\n"                                                                                   \
    "    float m = KX_FOG_MODE;\n"                                                                                  \
    "    if (m < 0.5) return 0.0;\n"                                                                                \
    "    float d = distance(world, kx_CameraPos);\n"                                                                \
    "    if (m < 1.5) return clamp((d - kx_FogParams.y) / max(kx_FogParams.z - kx_FogParams.y, 1e-4), 0.0, 1.0);\n" \
    "    float k = kx_FogParams.w * d;\n"                                                                           \
    "    if (m < 2.5) return 1.0 - exp(-k);\n"                                                                      \
    "    return 1.0 - exp(-k * k);\n"                                                                               \
    "}\n"

// Picks one of three bands from ndl, the cosine between the normal and the reversed light
// direction. An ndl of 0.6 gives the lit colour, 0.2 gives mid and -0.5 gives dark; only 0.46 to
// 0.5 and -0.04 to 0 blend. Where the mask is 0, mid equals the base colour. Ambient is added
// after the bands, then fog, and the fade to white comes last so that it covers the fog too. The
// alpha of _ColorFog chooses between the scene's fog colour (0) and the material's own (1).
const char* const kToon = KX_FRAGMENT_PRELUDE R"(
uniform vec4 _Color;
uniform vec4 _ToonColor;
uniform vec4 _ShadowColor;
uniform vec4 _ColorFog;
uniform float _Fade;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _ToonMask;
uniform vec3 kx_LightDir;
uniform vec4 kx_Ambient;
void main() {
#ifdef KX_UNTEXTURED
    // Both textures unset: the white stand-in would give exactly these values.
    vec4 base = _Color * v_Color;
    float mask = 1.0;
#else
    vec4 base = _Color * texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * v_Color;
    float mask = texture(_ToonMask, v_UV).r;
#endif
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    float ndl = dot(n, -normalize(kx_LightDir));
    vec3 lit = base.rgb;
    vec3 mid = mix(base.rgb, base.rgb * _ToonColor.rgb, mask);
    vec3 dark = mid * _ShadowColor.rgb;
    // Hard bands with a one-pixel-ish soft edge.
    float toLit = smoothstep(0.46, 0.5, ndl);
    float toMid = smoothstep(-0.04, 0.0, ndl);
    vec3 c = mix(dark, mix(mid, lit, toLit), toMid);
    c += base.rgb * kx_Ambient.rgb;
    vec3 fogColor = mix(kx_FogColor.rgb, _ColorFog.rgb, clamp(_ColorFog.a, 0.0, 1.0));
    c = mix(c, fogColor, kxFog(v_World));
    c = mix(c, vec3(1.0), clamp(_Fade, 0.0, 1.0));
    fragColor = vec4(c, base.a);
}
)";

// Fog is mixed into rgb only, so a distant transparent surface keeps its alpha.
const char* const kUnlit = KX_FRAGMENT_PRELUDE R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
    vec4 c = _Color * texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * v_Color;
    fragColor = vec4(mix(c.rgb, kx_FogColor.rgb, kxFog(v_World)), c.a);
}
)";

// Never calls kxFog, so its pixels are the same in every fog mode.
const char* const kSprite = KX_FRAGMENT_PRELUDE R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
void main() {
    fragColor = _Color * texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * v_Color;
}
)";

// Takes only alpha from the texture and from the vertex colour; the rgb comes from _Color alone,
// whatever colours the texture holds.
const char* const kShadow = KX_FRAGMENT_PRELUDE R"(
uniform vec4 _Color;
uniform sampler2D _ShadowTex;
void main() {
    float shape = texture(_ShadowTex, v_UV).a;
    fragColor = vec4(_Color.rgb, _Color.a * shape * v_Color.a);
}
)";

// Shifts whole rows sideways: the noise is read at a fixed x, and its 0 to 1 range is mapped to -1
// to 1, so a value near 0.5 hardly moves the row. With _Glitch 0.1 and a noise value of 0.75, band
// is 0.5 and d is 0.05: green and alpha are read 0.05 along, red 0.08 and blue 0.02. With _Glitch
// at 0 the three reads coincide.
const char* const kGlitch = KX_FRAGMENT_PRELUDE R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _Glitch;
uniform sampler2D _GlitchTex;
uniform vec4 _GlitchTex_ST;
void main() {
    vec2 uv = v_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    float band = texture(_GlitchTex, vec2(0.5, v_UV.y) * _GlitchTex_ST.xy + _GlitchTex_ST.zw).r * 2.0 - 1.0;
    float d = _Glitch * band;
    vec4 c = texture(_MainTex, uv + vec2(d, 0.0));
    // Colour fringes split along the displacement.
    c.r = texture(_MainTex, uv + vec2(d * 1.6, 0.0)).r;
    c.b = texture(_MainTex, uv + vec2(d * 0.4, 0.0)).b;
    fragColor = c * _Color * v_Color;
}
)";

// Distances are measured in view heights, with x scaled by the aspect so that the opening stays
// round. The reach is the distance to a corner plus the soft edge, which keeps even the corners
// clear at _Close 0. In a square view the reach is about 0.742; at _Close 0.5 the radius is 0.371,
// so pixels nearer than 0.336 to the centre stay clear and those beyond 0.371 are covered.
// Flooring the size at 1 avoids a division by zero.
const char* const kCover = KX_FRAGMENT_PRELUDE R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform float _Close;
uniform vec4 kx_Viewport;
void main() {
    vec4 c = _Color * texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * v_Color;
    // An iris: the open disc shrinks onto the centre of the view as _Close goes 0 -> 1.
    vec2 size = max(kx_Viewport.zw, vec2(1.0));
    vec2 p = (gl_FragCoord.xy - kx_Viewport.xy) / size - 0.5;
    p.x *= size.x / size.y;
    const float edge = 0.035;
    float reach = length(vec2(0.5 * size.x / size.y, 0.5)) + edge;
    float close = clamp(_Close, 0.0, 1.0);
    float radius = (1.0 - close) * reach;
    float covered = close >= 1.0 ? 1.0 : smoothstep(radius - edge, radius, length(p));
    fragColor = vec4(c.rgb, c.a * covered);
}
)";

// Indexed by the integer value of ShaderKind, so this order has to follow the enum; a mismatch
// would label programs with another kind's name.
const char* const names[6] = {"Toon", "Unlit", "Sprite", "Shadow", "Glitch", "Cover"};

// Owns what the getters hand out. An empty pointer means "not made yet", and since no slot is
// reset or refilled, returned references hold until the library is destroyed at program exit.
struct Library {
    std::unique_ptr<Shader> shaders[6];
    // The last index is 1 only for Toon, because Variant clears the flag for the other kinds.
    std::unique_ptr<Shader> variants[6][4][2];  // kind, fog mode, untextured
    std::unique_ptr<Texture> white, noise, dot;
};

// Built on the first call rather than at load time, so static initialisation in other source files
// may already use it.
Library& L() {
    static Library l;
    return l;
}

}  // namespace

const char* BuiltinShaders::VertexSource() { return kVertex; }

const char* BuiltinShaders::FragmentSource(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Toon:
            return kToon;
        case ShaderKind::Unlit:
            return kUnlit;
        case ShaderKind::Sprite:
            return kSprite;
        case ShaderKind::Shadow:
            return kShadow;
        case ShaderKind::Glitch:
            return kGlitch;
        case ShaderKind::Cover:
            return kCover;
        case ShaderKind::Custom:
            break;
    }
    // Reached by Custom and by values outside the enum, which therefore get the sprite program's
    // source.
    return kSprite;
}

Shader& BuiltinShaders::Get(ShaderKind kind) {
    int i = static_cast<int>(kind);
    // Keeps the index inside the six slots. Custom and stray values share Sprite's slot instead of
    // getting a copy of their own.
    if (i < 0 || i > 5) i = static_cast<int>(ShaderKind::Sprite);
    auto& slot = L().shaders[i];
    if (!slot) slot = std::make_unique<Shader>(names[i], kVertex, FragmentSource(static_cast<ShaderKind>(i)));
    return *slot;
}

// Compiles at most one program per combination of kind, fog mode and texture use, apart from the
// one Get keeps for the kind.
Shader& BuiltinShaders::Variant(ShaderKind kind, int fogMode, bool untextured) {
    int i = static_cast<int>(kind);
    if (i < 0 || i > 5) i = static_cast<int>(ShaderKind::Sprite);
    // Keeps the mode inside the array's second dimension: -1 becomes 0 and 7 becomes 3.
    const int f = std::clamp(fogMode, 0, 3);
    // Only the toon source tests KX_UNTEXTURED. Keeping the flag for another kind would build the
    // same program twice.
    untextured = untextured && i == static_cast<int>(ShaderKind::Toon);
    auto& slot = L().variants[i][f][untextured ? 1 : 0];
    if (!slot) {
        std::string source = FragmentSource(static_cast<ShaderKind>(i));
        std::string defines = "#define KX_FOG_MODE " + std::to_string(f) + ".0\n";
        if (untextured) defines += "#define KX_UNTEXTURED\n";
        // GLSL wants #version ahead of everything but comments and blank space, so the defines go
        // right after the first newline. They must also come before the prelude's #ifndef, which
        // would otherwise set KX_FOG_MODE to the uniform. For mode 2 the inserted line reads
        // "#define KX_FOG_MODE 2.0".
        source.insert(source.find('\n') + 1, defines);
        // The label tells variants apart, as in "Toon (fog 2, untextured)".
        slot = std::make_unique<Shader>(
            std::string(names[i]) + " (fog " + std::to_string(f) + (untextured ? ", untextured)" : ")"), kVertex,
            std::move(source));
    }
    return *slot;
}

Texture& BuiltinShaders::White() {
    auto& t = L().white;
    if (!t) {
        t = std::make_unique<Texture>(1, 1);
        t->Fill(Color(1));
    }
    return *t;
}

Texture& BuiltinShaders::Noise() {
    auto& t = L().noise;
    if (!t) {
        t = std::make_unique<Texture>(4, 64);
        // Point filtering keeps neighbouring rows from blending into in-between shifts, and repeat
        // lets the _GlitchTex_ST offset scroll past 1.
        t->SetFilterMode(FilterMode::Point);
        t->SetWrapMode(WrapMode::Repeat);
        // The fixed seed gives the same row pattern on every run.
        Rng rng(0x61c8u);
        // A row that stays put uses one random draw and a jumping row uses two, so changing the
        // 0.6 threshold also reshuffles the rows after it.
        for (int y = 0; y < 64; ++y) {
            // Most rows stay put (0.5 = no shift); a few jump hard left or right.
            const float v = rng.value() < 0.6f ? 0.5f : rng.value();
            // All four texels of a row are equal, so the x at which the shader samples makes no
            // difference.
            for (int x = 0; x < 4; ++x) t->SetPixel(x, y, Color(v, v, v, 1));
        }
    }
    return *t;
}

Texture& BuiltinShaders::Dot() {
    auto& t = L().dot;
    if (!t) {
        constexpr int n = 32;
        t = std::make_unique<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Adding 0.5 samples texel centres and keeps the dot symmetric: x 0 maps to
                // -0.96875 and x 31 to 0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Beyond radius 1, as in the corners, this would go negative; the clamp makes
                // those texels fully transparent.
                const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                // A smoothstep curve on alpha: a quarter of the way out, a is 0.75 and the alpha
                // about 0.84; halfway out both are 0.5. The rgb stays white throughout, so
                // filtering brings no dark rim into the edge.
                t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
    }
    return *t;
}

}  // namespace kx
