// Material properties and copies, without a GL context.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace {

// Takes one toon material through three stages: what the constructor put in, values written by
// name, and names nobody wrote. The order matters, because the defaults can only be checked before
// the setters run.
TEST(MaterialTest, NamedPropertiesReadBackAndMissingOnesGiveFallbacks) {
    kx::Material m(kx::ShaderKind::Toon);
    // Constructor defaults of the toon shader.
    EXPECT_EQ(m.GetColor("_Color"), kx::Color(1));
    EXPECT_EQ(m.GetColor("_ToonColor"), kx::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(m.GetColor("_ShadowColor"), kx::Color(1));
    EXPECT_EQ(m.GetFloat("_Fade"), 0.0f);

    m.SetColor("_ToonColor", {1, 0, 0, 1});
    m.SetFloat("_Fade", 0.25f);
    auto tex = std::make_shared<kx::Texture>(2, 2);
    m.SetTexture("_MainTex", tex);
    m.SetTextureOffset("_GlitchTex", {0, 0.5f});
    // Written by string and read by id, so both routes must reach the same stored entry.
    EXPECT_EQ(m.GetColor(kx::ShaderProperty::ToonColor), kx::Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetFloat("_Fade"), 0.25f);
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.GetTextureOffset("_GlitchTex"), kx::Vector2(0, 0.5f));
    EXPECT_EQ(m.GetTexture("_GlitchTex"), nullptr);  // an offset alone makes no texture

    EXPECT_FALSE(m.HasColor("_NeverSet"));
    EXPECT_EQ(m.GetColor("_NeverSet"), kx::Color(0));
    EXPECT_EQ(m.GetFloat("_NeverSet"), 0.0f);
    // An unset texture transform reads as offset 0 and scale 1, which leaves texture coordinates
    // unchanged. A zero scale would collapse them to a single texel.
    EXPECT_EQ(m.GetTextureOffset("_NeverSet"), kx::Vector2(0));
    EXPECT_EQ(m.GetTextureScale("_NeverSet"), kx::Vector2(1));
    EXPECT_EQ(kx::ShaderProperty::Find("_AlsoNeverSet"), -1) << "reading does not intern names";
}

TEST(MaterialTest, CloneIsIndependentAndNewWhileSharingIsOneObject) {
    auto shared = kx::Material::Create(kx::ShaderKind::Unlit);
    shared->SetColor({0, 1, 0, 1});
    // Copies the pointer, not the material, so a later write through shared must show here but not
    // in the clone.
    auto sameUser = shared;
    auto copy = shared->Clone();
    EXPECT_NE(copy->instanceId(), shared->instanceId());
    EXPECT_EQ(copy->color(), kx::Color(0, 1, 0, 1));

    shared->SetColor({1, 0, 1, 1});
    EXPECT_EQ(sameUser->color(), kx::Color(1, 0, 1, 1));
    EXPECT_EQ(copy->color(), kx::Color(0, 1, 0, 1));
    // Checks the other direction: a property added to the clone must not turn up in the original.
    copy->SetFloat("_Fade", 1);
    EXPECT_FALSE(shared->HasFloat("_Fade"));
}

TEST(MaterialTest, ShaderKindsStartWithTheirBlendingAndDepthState) {
    struct Case {
        kx::ShaderKind kind;
        bool transparent;
        bool depthWrite;
    };
    // In these rows blending and depth writing are opposites. A blended surface that wrote depth
    // would hide anything behind it that is drawn later.
    const Case cases[] = {{kx::ShaderKind::Toon, false, true},   {kx::ShaderKind::Unlit, false, true},
                          {kx::ShaderKind::Sprite, true, false}, {kx::ShaderKind::Shadow, true, false},
                          {kx::ShaderKind::Glitch, true, false}, {kx::ShaderKind::Cover, true, false}};
    for (const Case& c : cases) {
        kx::Material m(c.kind);
        EXPECT_EQ(m.isTransparent(), c.transparent) << m.name;
        EXPECT_EQ(m.depthWrite, c.depthWrite) << m.name;
    }
    // Zero is the open state of the cover, so a new one hides nothing until it is told to close.
    EXPECT_EQ(kx::Material(kx::ShaderKind::Cover).GetFloat("_Close"), 0.0f);
}

}  // namespace
