#pragma once
// Interned names of material properties ("_Color", "_Fade", "_MainTex"). Looking a name up is
// a hash lookup without allocation once the name is known; hot code can keep the id instead.
#include <string_view>

namespace kx {

class ShaderProperty {
public:
    // The id of a name; a new name gets the next id. Never fails; ids are small and stable.
    static int ToId(std::string_view name);
    // The id of a name, or -1 when it was never interned (does not add it).
    static int Find(std::string_view name);
    // The name of an id; empty for an unknown id.
    static std::string_view Name(int id);

    // Ids of the names the built-in shaders use; fixed, so they are usable at any time.
    static constexpr int Color = 0;
    static constexpr int ToonColor = 1;
    static constexpr int ShadowColor = 2;
    static constexpr int ColorFog = 3;
    static constexpr int Fade = 4;
    static constexpr int MainTex = 5;
    static constexpr int ToonMask = 6;
    static constexpr int ShadowTex = 7;
    static constexpr int Glitch = 8;
    static constexpr int GlitchTex = 9;
    static constexpr int Close = 10;
};

}  // namespace kx
