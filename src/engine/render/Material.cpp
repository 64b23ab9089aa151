/*
 * Material keeps its properties in three small vectors keyed by property id and searched front to
 * back. Setters turn a name into an id with ShaderProperty::ToId, then overwrite the entry with
 * that id or append one, so an id occurs once per vector. Getters resolve names with
 * ShaderProperty::Find and fall back to a fixed value when no entry exists. The constructors fill
 * in the defaults and the blend, depth and cull state for a kind, going through the same setters.
 */
#include "engine/render/Material.h"

#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace kx {

// The header spells these two ids as plain numbers for color() and mainTexture(). If the ids are
// renumbered, the build stops here instead of the shortcuts reaching some other property.
static_assert(ShaderProperty::Color == 0 && ShaderProperty::MainTex == 5, "Material's shortcut ids");

Material::Material(ShaderKind kind) : kind_(kind) {
    using P = ShaderProperty;
    // White is stored first for every kind. Shadow and Cover set the same id again below, which
    // replaces this entry rather than adding a second.
    SetColor(P::Color, Color(1));
    switch (kind) {
        case ShaderKind::Toon:
            SetColor(P::ToonColor, Color(0.5f, 0.5f, 0.5f, 1));
            SetColor(P::ShadowColor, Color(1));
            // This equals the fallback of GetColor, but storing it makes HasColor true and
            // FindColor non-null.
            SetColor(P::ColorFog, Color(0));
            SetFloat(P::Fade, 0);
            name = "Toon";
            break;
        case ShaderKind::Unlit:
            name = "Unlit";
            break;
        case ShaderKind::Sprite:
            blendMode = BlendMode::Alpha;
            // A blended surface that wrote depth would hide whatever is drawn behind it later, so
            // the blended kinds test depth at most and leave the buffer as it was.
            depthWrite = false;
            cullMode = CullMode::Off;
            name = "Sprite";
            break;
        case ShaderKind::Shadow:
            SetColor(P::Color, Color(0, 0, 0, 0.35f));
            blendMode = BlendMode::Alpha;
            depthWrite = false;
            cullMode = CullMode::Off;
            name = "Shadow";
            break;
        case ShaderKind::Glitch:
            SetFloat(P::Glitch, 0);
            // Setting the offset creates the slot, so FindTexture returns a slot here whose
            // texture is still null. Test the texture pointer as well as the slot.
            SetTextureOffset(P::GlitchTex, {0, 0});
            blendMode = BlendMode::Alpha;
            depthWrite = false;
            cullMode = CullMode::Off;
            name = "Glitch";
            break;
        case ShaderKind::Cover:
            SetColor(P::Color, Color(0.06f, 0.06f, 0.08f, 1));
            SetFloat(P::Close, 0);
            blendMode = BlendMode::Alpha;
            depthWrite = false;
            // Without the depth test, geometry already drawn nearer to the camera cannot cut holes
            // in the cover.
            depthTest = false;
            cullMode = CullMode::Off;
            name = "Cover";
            break;
        case ShaderKind::Custom:
            name = "Custom";
            break;
    }
}

Material::Material(std::shared_ptr<Shader> shader, BlendMode blend)
    : blendMode(blend), kind_(ShaderKind::Custom), custom_(std::move(shader)) {
    SetColor(ShaderProperty::Color, Color(1));
    name = "Custom";
    // Only the depth write follows from the blend mode. Culling stays at Back and the depth test
    // stays on until the caller changes them.
    if (blend != BlendMode::Opaque) depthWrite = false;
}

std::shared_ptr<Material> Material::Clone() const {
    // The constructor's defaults are only a start: the assignments below replace the whole
    // property lists. A field added to Material must be copied here too, or clones silently keep
    // its default. Textures and the custom shader are copied as pointers, so both materials share
    // those objects.
    auto copy = std::make_shared<Material>(kind_);
    copy->name = name;
    copy->custom_ = custom_;
    copy->blendMode = blendMode;
    copy->cullMode = cullMode;
    copy->depthWrite = depthWrite;
    copy->depthTest = depthTest;
    copy->renderQueue = renderQueue;
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    copy->textures_ = textures_;
    return copy;
}

void Material::SetColor(std::string_view property, Color value) { SetColor(ShaderProperty::ToId(property), value); }
void Material::SetColor(int id, Color value) {
    for (auto& [k, v] : colors_)
        if (k == id) {
            v = value;
            return;
        }
    // Appending can reallocate the vector, which invalidates pointers obtained earlier from
    // FindColor. Overwriting an existing id leaves them valid and changes the value they see.
    colors_.emplace_back(id, value);
}
Color Material::GetColor(std::string_view property) const { return GetColor(ShaderProperty::Find(property)); }
Color Material::GetColor(int id) const {
    const Color* c = FindColor(id);
    // A stored (0,0,0,0) and a missing colour look the same here. HasColor or FindColor tells them
    // apart.
    return c ? *c : Color(0);
}
bool Material::HasColor(std::string_view property) const {
    return FindColor(ShaderProperty::Find(property)) != nullptr;
}
const Color* Material::FindColor(int id) const {
    for (const auto& [k, v] : colors_)
        if (k == id) return &v;
    return nullptr;
}

void Material::SetFloat(std::string_view property, float value) { SetFloat(ShaderProperty::ToId(property), value); }
void Material::SetFloat(int id, float value) {
    for (auto& [k, v] : floats_)
        if (k == id) {
            v = value;
            return;
        }
    floats_.emplace_back(id, value);
}
float Material::GetFloat(std::string_view property) const { return GetFloat(ShaderProperty::Find(property)); }
float Material::GetFloat(int id) const {
    const float* f = FindFloat(id);
    return f ? *f : 0.0f;
}
bool Material::HasFloat(std::string_view property) const {
    return FindFloat(ShaderProperty::Find(property)) != nullptr;
}
const float* Material::FindFloat(int id) const {
    for (const auto& [k, v] : floats_)
        if (k == id) return &v;
    return nullptr;
}

// Texture, offset and scale share one slot, created with neutral values by whichever setter comes
// first, so they can be set in any order. The reference lasts only until another slot is appended.
Material::TextureSlot& Material::TextureSlotFor(int id) {
    for (auto& t : textures_)
        if (t.property == id) return t;
    textures_.push_back({id, nullptr, {0, 0}, {1, 1}});
    return textures_.back();
}
const Material::TextureSlot* Material::FindTexture(int id) const {
    for (const auto& t : textures_)
        if (t.property == id) return &t;
    return nullptr;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    SetTexture(ShaderProperty::ToId(property), std::move(texture));
}
// A null texture empties the slot but keeps it, along with its offset and scale.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) { TextureSlotFor(id).texture = std::move(texture); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return GetTexture(ShaderProperty::Find(property));
}
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const TextureSlot* t = FindTexture(id);
    return t ? t->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    SetTextureOffset(ShaderProperty::ToId(property), offset);
}
void Material::SetTextureOffset(int id, Vector2 offset) { TextureSlotFor(id).offset = offset; }
Vector2 Material::GetTextureOffset(std::string_view property) const {
    return GetTextureOffset(ShaderProperty::Find(property));
}
Vector2 Material::GetTextureOffset(int id) const {
    const TextureSlot* t = FindTexture(id);
    return t ? t->offset : Vector2(0);
}
void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    TextureSlotFor(ShaderProperty::ToId(property)).scale = scale;
}
Vector2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* t = FindTexture(ShaderProperty::Find(property));
    return t ? t->scale : Vector2(1);
}

}  // namespace kx
