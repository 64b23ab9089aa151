#pragma once
// Binds materials for drawing: picks the program, feeds it the pass values (view-projection,
// camera, viewport, fog, light) once per pass, then the material's properties, textures and
// blend/depth/cull state. Used by the renderer's passes and the sprite batch; needs a GL context.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/window/Letterbox.h"

namespace kx {

class Material;
class Shader;
class Texture;

class RenderState {
public:
    struct Pass {
        Matrix4 viewProjection{1};
        Vector3 cameraPosition{0, 0, 0};
        PixelRect viewport;
        bool fog = false;  // screen-space passes have none
    };

    // Starts a pass: later binds upload these values to each program once.
    static void BeginPass(const Pass& pass);
    static const Pass& pass() { return pass_; }

    // Binds a material. `mainTexture`, when not null, stands in for the material's _MainTex (the
    // sprite batch passes its texture). False when the material's program cannot be used.
    static bool Bind(const Material& material, Texture* mainTexture = nullptr);
    // The model matrix of the next draw (and its normal matrix and winding) on the bound program.
    static void SetModel(const Matrix4& model);
    // Forget what is bound (after GL calls from elsewhere).
    static void Invalidate();

private:
    static Shader* ProgramOf(const Material& material, const Texture* mainTexture);
    static Pass pass_;
    static inline std::uint64_t passSerial_ = 0;
    static inline const Material* boundMaterial_ = nullptr;
    static inline Texture* boundMain_ = nullptr;
    static inline Shader* boundShader_ = nullptr;
    static inline bool frontFaceCw_ = false;
};

}  // namespace kx
