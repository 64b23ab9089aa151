#pragma once
// How a surface is drawn: a shader and its named properties (colours, floats, textures with an
// offset and scale), plus blending and depth state. Materials are shared: every renderer holding
// the same std::shared_ptr<Material> shows a change at once; Clone() makes a private copy.
// A Material is a kx::Object, so tweens can target it (the tween dies with the material).
//
// Properties are looked up by name ("_Color") or by ShaderProperty id; setting a name the shader
// does not use is kept and simply not drawn. Getting a property that was never set returns the
// fallback: colour (0,0,0,0), float 0, texture null, offset (0,0), scale (1,1).
//
// Built-in shaders and their properties (defaults set by the constructor):
//   Toon    _Color (1,1,1,1) base colour; _MainTex; _ToonColor (0.5,0.5,0.5,1) multiplies the
//           half-lit band; _ToonMask (red channel: 1 where _ToonColor applies, default white);
//           _ShadowColor (1,1,1,1) multiplies the unlit side on top of _ToonColor; _ColorFog
//           (0,0,0,0) the fog colour, mixed over RenderSettings::fogColor by its alpha;
//           _Fade 0..1 flash to white.
//   Unlit   _Color, _MainTex; fogged when RenderSettings::fog is on. Opaque.
//   Sprite  _Color, _MainTex times the vertex colour; alpha blended, not fogged.
//   Shadow  projector decals: _ShadowTex (its alpha is the shape), _Color (0,0,0,0.35) the shadow.
//   Glitch  _MainTex, _Color, _Glitch horizontal displacement in UV units (about -0.1..0.1),
//           _GlitchTex a row-noise texture whose offset (SetTextureOffset) scrolls the bands.
//   Cover   _Color (0.06,0.06,0.08,1) the cover, _MainTex, _Close 0 open .. 1 closed: an iris
//           that closes on the centre of the view with a soft edge.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kx {

class Shader;
class Texture;

enum class ShaderKind { Toon, Unlit, Sprite, Shadow, Glitch, Cover, Custom };
// Straight alpha throughout: Alpha blends src*a + dst*(1-a).
enum class BlendMode { Opaque, Alpha, Additive, Multiply };
enum class CullMode { Back, Off };

class Material final : public Object {
public:
    struct TextureSlot {
        int property;
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };

    explicit Material(ShaderKind kind = ShaderKind::Toon);
    // A material for a shader of your own (GLSL with the kx_* attribute and uniform names).
    Material(std::shared_ptr<Shader> shader, BlendMode blend);
    static std::shared_ptr<Material> Create(ShaderKind kind) { return std::make_shared<Material>(kind); }
    // A copy with the same properties and state: a new object (new id, no tweens).
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shaderKind() const { return kind_; }
    const std::shared_ptr<Shader>& customShader() const { return custom_; }

    BlendMode blendMode = BlendMode::Opaque;
    CullMode cullMode = CullMode::Back;
    bool depthWrite = true;
    bool depthTest = true;
    // Draw order within the transparent pass of equal depth; lower first.
    int renderQueue = 0;
    bool isTransparent() const { return blendMode != BlendMode::Opaque; }

    void SetColor(std::string_view property, Color value);
    void SetColor(int propertyId, Color value);
    Color GetColor(std::string_view property) const;
    Color GetColor(int propertyId) const;
    bool HasColor(std::string_view property) const;

    void SetFloat(std::string_view property, float value);
    void SetFloat(int propertyId, float value);
    float GetFloat(std::string_view property) const;
    float GetFloat(int propertyId) const;
    bool HasFloat(std::string_view property) const;

    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    void SetTexture(int propertyId, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    std::shared_ptr<Texture> GetTexture(int propertyId) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    void SetTextureOffset(int propertyId, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    Vector2 GetTextureOffset(int propertyId) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    // Shortcuts for "_Color" and "_MainTex".
    Color color() const { return GetColor(kColorId); }
    void SetColor(Color value) { SetColor(kColorId, value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexId); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexId, std::move(texture)); }

    // For the renderer: the stored value, or null.
    const Color* FindColor(int propertyId) const;
    const float* FindFloat(int propertyId) const;
    const TextureSlot* FindTexture(int propertyId) const;

private:
    static constexpr int kColorId = 0;    // ShaderProperty::Color
    static constexpr int kMainTexId = 5;  // ShaderProperty::MainTex
    TextureSlot& TextureSlotFor(int propertyId);

    ShaderKind kind_;
    std::shared_ptr<Shader> custom_;
    std::vector<std::pair<int, Color>> colors_;
    std::vector<std::pair<int, float>> floats_;
    std::vector<TextureSlot> textures_;
};

}  // namespace kx
