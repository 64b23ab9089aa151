/*
 * Turns a material into GL state in steps of increasing frequency: BeginPass stores the pass
 * values and raises a serial, Bind picks a program and sends it what it lacks, and SetModel adds
 * the values of one draw. The serial and the seen table decide when pass values go out again,
 * while the bound pointers let a repeated bind of the same material return early. All of it is
 * static state shared by every caller, so a pass must begin before binds, and a successful Bind
 * must come before SetModel.
 */
#include "engine/render/RenderState.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BuiltinShaders.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace kx {
namespace {

// Which pass each program last received (keyed by program object).
struct Seen {
    const Shader* shader = nullptr;
    std::uint64_t pass = 0;
    std::uint32_t link = 0;
};
Seen seen[16];
int seenCount = 0;

// Records the pass as it checks, so a true answer obliges the caller to upload at once. The link
// serial is compared too, because relinking a GL program resets its uniforms even in the middle of
// a pass.
bool NeedsPassUniforms(const Shader& s, std::uint64_t pass) {
    for (int i = 0; i < seenCount; ++i)
        if (seen[i].shader == &s) {
            if (seen[i].pass == pass && seen[i].link == s.linkSerial()) return false;
            seen[i].pass = pass;
            seen[i].link = s.linkSerial();
            return true;
        }
    // A small ring: custom programs beyond 16 just re-upload more often.
    Seen& slot = seen[seenCount < 16 ? seenCount++ : static_cast<int>(pass % 16)];
    // With the table full, the pass serial picks the slot to overwrite: pass 35 takes slot 3. The
    // program evicted there is no longer found at its next bind and gets its values again.
    slot = {&s, pass, s.linkSerial()};
    return true;
}

// 0 off, 1 linear, 2 exponential, 3 squared exponential: kx_FogParams.x.
int FogModeOfPass() {
    // Both switches must be on, so a screen-space pass gets 0 even while the scene has fog.
    if (!(RenderState::pass().fog && RenderSettings::fog)) return 0;
    return RenderSettings::fogMode == FogMode::Linear ? 1 : RenderSettings::fogMode == FogMode::Exponential ? 2 : 3;
}

void ApplyBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        GraphicsDevice::SetEnabled(GL_BLEND, false);
        return;
    }
    GraphicsDevice::SetEnabled(GL_BLEND, true);
    switch (mode) {
        case BlendMode::Alpha:
            // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5
            // + 0.5 * 0.5 = 0.75.
            GraphicsDevice::SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            // Colour is added in proportion to source alpha, while the target's own alpha stays as
            // it was.
            GraphicsDevice::SetBlendFunc(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Multiply:
            // The result is target * (source + 1 - alpha): source 0.25 at alpha 0.5 leaves 0.75 of
            // the target, and source 0 at alpha 0 leaves it unchanged.
            GraphicsDevice::SetBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case BlendMode::Opaque:
            break;
    }
}

}  // namespace

RenderState::Pass RenderState::pass_;

void RenderState::BeginPass(const Pass& pass) {
    // The new serial makes each program's recorded pass stale, and the cleared pointers force the
    // first Bind to send its material in full. The winding is set together with frontFaceCw_
    // because SetModel trusts that flag.
    pass_ = pass;
    ++passSerial_;
    GraphicsDevice::SetFrontFace(GL_CCW);
    frontFaceCw_ = false;
    boundMaterial_ = nullptr;
    boundShader_ = nullptr;
    boundMain_ = nullptr;
}

// Keeps pass_, so the next Bind sends the same pass values again without a new BeginPass.
void RenderState::Invalidate() {
    boundMaterial_ = nullptr;
    boundShader_ = nullptr;
    boundMain_ = nullptr;
    ++passSerial_;
    GraphicsDevice::ForgetState();
}

// A custom material's shader is returned as it is and may be null, which Bind checks. Built-in
// kinds choose a variant by the fog mode of the current pass, so one material can use different
// programs in different passes.
Shader* RenderState::ProgramOf(const Material& m, const Texture* mainTexture) {
    if (m.shaderKind() == ShaderKind::Custom) return m.customShader().get();
    bool untextured = false;
    if (m.shaderKind() == ShaderKind::Toon && mainTexture == nullptr) {
        // A slot that exists but holds no texture counts as unset, just like a missing slot.
        auto unset = [&m](int id) {
            const Material::TextureSlot* t = m.FindTexture(id);
            return t == nullptr || t->texture == nullptr;
        };
        untextured = unset(ShaderProperty::MainTex) && unset(ShaderProperty::ToonMask);
    }
    return &BuiltinShaders::Variant(m.shaderKind(), FogModeOfPass(), untextured);
}

bool RenderState::Bind(const Material& m, Texture* mainTexture) {
    Shader* s = ProgramOf(m, mainTexture);
    // On failure the bound pointers still describe the previous bind, so callers have to skip
    // SetModel and the draw.
    if (s == nullptr || !s->Use()) return false;
    // Must be read before boundShader_ is overwritten, or a change of program would go unnoticed
    // by the early return below.
    const bool newProgram = s != boundShader_;
    boundShader_ = s;
    const Shader::Builtins& b = s->builtins();
    if (NeedsPassUniforms(*s, passSerial_)) {
        if (b.viewProj >= 0) glUniformMatrix4fv(b.viewProj, 1, GL_FALSE, glm::value_ptr(pass_.viewProjection));
        if (b.cameraPos >= 0) glUniform3fv(b.cameraPos, 1, glm::value_ptr(pass_.cameraPosition));
        if (b.viewport >= 0)
            glUniform4f(b.viewport, static_cast<float>(pass_.viewport.x), static_cast<float>(pass_.viewport.y),
                        static_cast<float>(pass_.viewport.width), static_cast<float>(pass_.viewport.height));
        if (b.fogColor >= 0) glUniform4fv(b.fogColor, 1, glm::value_ptr(RenderSettings::fogColor));
        if (b.fogParams >= 0) {
            glUniform4f(b.fogParams, static_cast<float>(FogModeOfPass()), RenderSettings::fogStartDistance,
                        RenderSettings::fogEndDistance, RenderSettings::fogDensity);
        }
        if (b.lightDir >= 0) {
            // Normalising a vector of almost no length would give NaN or noise, so such a light
            // shines straight down instead.
            const Vector3 d = glm::length(RenderSettings::lightDirection) > 1e-6f
                                  ? glm::normalize(RenderSettings::lightDirection)
                                  : Vector3(0, -1, 0);
            glUniform3fv(b.lightDir, 1, glm::value_ptr(d));
        }
        if (b.ambient >= 0) glUniform4fv(b.ambient, 1, glm::value_ptr(RenderSettings::ambientLight));
    }
    // Materials are compared by address. Properties changed between two consecutive binds of the
    // same material therefore reach GL only after another bind comes between them or a new pass
    // begins.
    if (!newProgram && boundMaterial_ == &m && boundMain_ == mainTexture) return true;
    boundMaterial_ = &m;
    boundMain_ = mainTexture;
    ++GraphicsDevice::stats().materialBinds;

    for (const Shader::Uniform& u : s->uniforms()) {
        switch (u.kind) {
            case Shader::UniformKind::Color:
            case Shader::UniformKind::Vector2:
            case Shader::UniformKind::Vector3: {
                // Vectors are stored as colours too, and the shorter uniforms read just the first
                // two or three components. A missing property is sent as zeros, since the program
                // would otherwise keep the previous material's value.
                const Color* c = m.FindColor(u.property);
                const Color v = c ? *c : Color(0);
                if (u.kind == Shader::UniformKind::Color)
                    glUniform4fv(u.location, 1, glm::value_ptr(v));
                else if (u.kind == Shader::UniformKind::Vector3)
                    glUniform3fv(u.location, 1, glm::value_ptr(v));
                else
                    glUniform2fv(u.location, 1, glm::value_ptr(v));
                break;
            }
            case Shader::UniformKind::Float: {
                const float* f = m.FindFloat(u.property);
                glUniform1f(u.location, f ? *f : 0.0f);
                break;
            }
            case Shader::UniformKind::TextureST: {
                const Material::TextureSlot* t = m.FindTexture(u.property);
                // A missing slot gives scale 1 and offset 0, which leaves texture coordinates as
                // they are.
                const Vector2 scale = t ? t->scale : Vector2(1), offset = t ? t->offset : Vector2(0);
                glUniform4f(u.location, scale.x, scale.y, offset.x, offset.y);
                break;
            }
            case Shader::UniformKind::Texture: {
                Texture* tex = nullptr;
                // The caller's texture wins over the material's slot, and a built-in texture fills
                // in when both are empty, so the unit never keeps a texture from an earlier
                // material.
                if (mainTexture != nullptr && u.property == ShaderProperty::MainTex) tex = mainTexture;
                if (tex == nullptr) {
                    const Material::TextureSlot* t = m.FindTexture(u.property);
                    if (t != nullptr) tex = t->texture.get();
                }
                if (tex == nullptr)
                    tex = u.property == ShaderProperty::GlitchTex ? &BuiltinShaders::Noise() : &BuiltinShaders::White();
                tex->Bind(u.textureUnit);
                break;
            }
        }
    }
    ApplyBlend(m.blendMode);
    GraphicsDevice::SetEnabled(GL_DEPTH_TEST, m.depthTest);
    GraphicsDevice::SetDepthMask(m.depthWrite);
    // Any mode other than Back draws both sides.
    GraphicsDevice::SetEnabled(GL_CULL_FACE, m.cullMode == CullMode::Back);
    return true;
}

void RenderState::SetModel(const Matrix4& model) {
    if (boundShader_ == nullptr) return;
    const Shader::Builtins& b = boundShader_->builtins();
    if (b.model >= 0) glUniformMatrix4fv(b.model, 1, GL_FALSE, glm::value_ptr(model));
    // The upper 3x3 part drops the translation, which affects neither normals nor winding.
    const glm::mat3 m3(model);
    const float det = glm::determinant(m3);
    if (b.normalMatrix >= 0) {
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) becomes (0.5, 1, 1). A model flattened to almost no volume has no usable inverse and
        // gets the identity.
        const glm::mat3 nm = std::abs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : glm::mat3(1);
        glUniformMatrix3fv(b.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
    }
    // A mirroring model turns the winding around.
    const bool cw = det < 0;
    // A scale of (-1, 1, 1) has determinant -1 and switches to clockwise. The flag outlives the
    // draw, so the next unmirrored model switches back.
    if (cw != frontFaceCw_) {
        GraphicsDevice::SetFrontFace(cw ? GL_CW : GL_CCW);
        frontFaceCw_ = cw;
    }
}

}  // namespace kx
