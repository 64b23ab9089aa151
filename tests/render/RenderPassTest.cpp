// Drawing through the real GL path into render textures, read back as pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "GlFixture.h"
#include "app/scenes/RenderTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteBatch.h"
#include "engine/window/Screen.h"
#include "support/TempDir.h"

namespace {

using kx::Color;

const Color kSky{0.2f, 0.4f, 0.8f, 1};

// A camera at z = -5 looking along +z at the origin.
kx::Camera* MakeCamera() {
    auto* cam = kx::GameObject::Create("camera")->AddComponent<kx::Camera>();
    cam->transform().SetPosition({0, 0, -5});
    cam->backgroundColor = kSky;
    cam->fieldOfView = 40;
    return cam;
}

kx::MeshRenderer* MakeQuad(std::shared_ptr<kx::Material> m, kx::Vector3 at, kx::Vector2 size = {1, 1}) {
    auto* go = kx::GameObject::Create("quad");
    go->transform().SetPosition(at);
    return go->AddComponent<kx::MeshRenderer>(kx::MeshBuilder::Quad(size), std::move(m));
}

std::shared_ptr<kx::Material> Unlit(Color c) {
    auto m = kx::Material::Create(kx::ShaderKind::Unlit);
    m->SetColor("_Color", c);
    return m;
}

class RenderPassTest : public GlTest {};

TEST_F(RenderPassTest, QuadAtCentreAndBackgroundInCornerSurvivePngRoundTrip) {
    kx::Camera* cam = MakeCamera();
    MakeQuad(Unlit({1, 0, 0, 1}), {0, 0, 0});
    auto shot = Snapshot(*cam);
    EXPECT_TRUE(Near(shot->GetPixel(32, 32), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(0, 0), kSky));
    EXPECT_TRUE(Near(shot->GetPixel(63, 63), kSky));

    const TempDir dir;  // per run: parallel suites must not share one file
    const std::string path = (dir / "pass.png").string();
    ASSERT_TRUE(shot->SavePng(path));
    kx::PngCodec::Image image;
    std::string error;
    ASSERT_TRUE(kx::PngCodec::Load(path, 3, image, error)) << error;
    std::remove(path.c_str());
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    auto px = [&](int x, int y) {
        const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 64 + static_cast<size_t>(x)) * 3];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    };
    EXPECT_TRUE(Near(px(32, 32), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(px(0, 63), kSky));
}

}  // namespace

namespace {

std::shared_ptr<kx::Material> ToonOf(Color c) {
    auto m = kx::Material::Create(kx::ShaderKind::Toon);
    m->SetColor("_Color", c);
    return m;
}

TEST_F(RenderPassTest, SharedMaterialChangeShowsOnEveryUserAndCloneStaysApart) {
    kx::Camera* cam = MakeCamera();
    auto shared = Unlit({0, 1, 0, 1});
    MakeQuad(shared, {-0.6f, 0, 0});
    MakeQuad(shared, {0.6f, 0, 0});
    auto* third = MakeQuad(shared, {0, 0.8f, 0}, {0.4f, 0.4f});
    third->material = shared->Clone();

    shared->SetColor("_Color", {1, 0, 1, 1});
    auto shot = Snapshot(*cam);
    // At 5 units with a 40 degree view, 1 world unit is about 17.6 pixels.
    const int left = 32 - 10, right = 32 + 10;
    EXPECT_TRUE(Near(shot->GetPixel(left, 32), {1, 0, 1, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(right, 32), {1, 0, 1, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(32, 32 + 14), {0, 1, 0, 1})) << "the clone kept the old colour";
}

TEST_F(RenderPassTest, FadeOneFlashesToWhiteAndZeroKeepsTheColour) {
    kx::Camera* cam = MakeCamera();
    auto m = ToonOf({1, 0, 0, 1});
    MakeQuad(m, {0, 0, 0}, {2, 2});
    m->SetFloat("_Fade", 1);
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(32, 32), {1, 1, 1, 1}));
    m->SetFloat("_Fade", 0);
    // A quad facing the camera faces the light's side: fully lit, the plain colour.
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(32, 32), {1, 0, 0, 1}));
}

TEST_F(RenderPassTest, ToonBandsTakeToonAndShadowColoursOnlyWhereTheMaskAllows) {
    kx::Camera* cam = MakeCamera();
    cam->transform().SetPosition({3, 0, -5});
    cam->transform().SetLocalEulerAngles({0, -31, 0});  // look back at the origin
    auto m = ToonOf({1, 1, 1, 1});
    m->SetColor("_ToonColor", {0.5f, 0.5f, 0.5f, 1});
    m->SetColor("_ShadowColor", {1, 0, 0, 1});
    kx::RenderSettings::lightDirection = {-1, 0, 0.3f};  // travels left: lights +x faces
    auto* go = kx::GameObject::Create("box");
    go->AddComponent<kx::MeshRenderer>(kx::MeshBuilder::Box({1.5f, 1.5f, 1.5f}), m);
    auto shot = Snapshot(*cam);
    // Seen from the front right: the -z face fills the left half of the view, the +x face the
    // right half. The light lights +x fully and meets -z at a grazing angle (the half-lit band).
    EXPECT_TRUE(Near(shot->GetPixel(40, 32), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(24, 32), {0.5f, 0.5f, 0.5f, 1}));

    kx::RenderSettings::lightDirection = {1, 0, 0.3f};  // now +x is the dark side
    shot = Snapshot(*cam);
    EXPECT_TRUE(Near(shot->GetPixel(40, 32), {0.5f, 0, 0, 1})) << "_ShadowColor on top of _ToonColor";
    EXPECT_TRUE(Near(shot->GetPixel(24, 32), {0.5f, 0.5f, 0.5f, 1}));
    // A black mask keeps _ToonColor off; _ShadowColor still applies.
    m->SetTexture("_ToonMask", kx::Texture::Solid(1, 1, {0, 0, 0, 1}));
    shot = Snapshot(*cam);
    EXPECT_TRUE(Near(shot->GetPixel(24, 32), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(40, 32), {1, 0, 0, 1}));
}

// Toon without textures takes a program that skips both reads; white textures set by hand take
// the full one. Every pixel must match, bands, fog and all.
TEST_F(RenderPassTest, ToonWithoutTexturesDrawsTheSamePixelsAsWithWhiteOnes) {
    kx::Camera* cam = MakeCamera();
    cam->transform().SetPosition({3, 0, -5});
    cam->transform().SetLocalEulerAngles({0, -31, 0});
    kx::RenderSettings::fog = true;
    kx::RenderSettings::fogColor = {0, 0, 1, 1};
    kx::RenderSettings::fogStartDistance = 4;
    kx::RenderSettings::fogEndDistance = 9;
    kx::RenderSettings::lightDirection = {-1, 0, 0.3f};
    auto m = ToonOf({0.9f, 0.6f, 0.3f, 1});
    m->SetColor("_ToonColor", {0.5f, 0.7f, 0.5f, 1});
    m->SetColor("_ShadowColor", {0.6f, 0.2f, 0.2f, 1});
    auto* go = kx::GameObject::Create("box");
    go->AddComponent<kx::MeshRenderer>(kx::MeshBuilder::Box({1.5f, 1.5f, 1.5f}), m);
    const auto plain = Snapshot(*cam);
    m->SetTexture("_MainTex", kx::Texture::Solid(1, 1, {1, 1, 1, 1}));
    m->SetTexture("_ToonMask", kx::Texture::Solid(1, 1, {1, 1, 1, 1}));
    const auto textured = Snapshot(*cam);
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_TRUE(Near(plain->GetPixel(x, y), textured->GetPixel(x, y), 1.0f / 255.0f)) << x << ", " << y;
            lit += plain->GetPixel(x, y).b < 0.5f;
        }
    EXPECT_GT(lit, 200) << "the box is in view";
}

TEST_F(RenderPassTest, FogTakesTheGlobalColourUnlessTheMaterialFogColourOverrides) {
    kx::Camera* cam = MakeCamera();
    kx::RenderSettings::fog = true;
    kx::RenderSettings::fogColor = {0, 0, 1, 1};
    kx::RenderSettings::fogStartDistance = 0.5f;
    kx::RenderSettings::fogEndDistance = 1;  // everything at 5 units is fully fogged
    auto toon = ToonOf({1, 0, 0, 1});
    MakeQuad(toon, {-0.6f, 0, 0});
    auto unlit = Unlit({1, 0, 0, 1});
    MakeQuad(unlit, {0.6f, 0, 0});
    auto shot = Snapshot(*cam);
    EXPECT_TRUE(Near(shot->GetPixel(18, 32), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(46, 32), {0, 0, 1, 1}));
    toon->SetColor("_ColorFog", {0, 1, 0, 1});  // alpha 1: the material's own fog colour
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(18, 32), {0, 1, 0, 1}));
    kx::RenderSettings::fog = false;
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(18, 32), {1, 0, 0, 1}));
}

TEST_F(RenderPassTest, ARendererIsVisibleOnlyAfterAFrameThatDrewIt) {
    MakeCamera();
    kx::MeshRenderer* inView = MakeQuad(Unlit({1, 0, 0, 1}), {0, 0, 0});
    kx::MeshRenderer* aside = MakeQuad(Unlit({0, 1, 0, 1}), {40, 0, 0});
    EXPECT_FALSE(inView->isVisible()) << "not drawn yet";
    renderer_->Render();
    EXPECT_TRUE(inView->isVisible());
    EXPECT_FALSE(aside->isVisible()) << "outside the view it is culled";
    inView->transform().SetPosition({-40, 0, 0});
    EXPECT_TRUE(inView->isVisible()) << "until the next frame is drawn";
    renderer_->Render();
    EXPECT_FALSE(inView->isVisible());
}

TEST_F(RenderPassTest, TransparentThingsDrawAfterOpaqueOnesAndFarToNear) {
    kx::Camera* cam = MakeCamera();
    // Created first and nearest: still drawn last, over everything behind it.
    auto glass = kx::Material::Create(kx::ShaderKind::Sprite);
    glass->SetColor("_Color", {1, 1, 1, 0.5f});
    MakeQuad(glass, {0, 0, -1});
    auto tint = kx::Material::Create(kx::ShaderKind::Sprite);
    tint->SetColor("_Color", {0, 1, 0, 0.5f});
    MakeQuad(tint, {0, 0, -0.5f});
    MakeQuad(Unlit({1, 0, 0, 1}), {0, 0, 0}, {3, 3});
    auto shot = Snapshot(*cam);
    // red, then half green over it, then half white over that.
    const Color afterGreen = Color(0.5f, 0.5f, 0, 1);
    const Color expected = afterGreen * 0.5f + Color(0.5f, 0.5f, 0.5f, 0);
    EXPECT_TRUE(Near(shot->GetPixel(32, 32), expected, 4.0f / 255.0f));
}

TEST_F(RenderPassTest, ProjectorCastsItsShadowTextureOnlyWhereItsRayMeetsThePlane) {
    kx::Camera* cam = MakeCamera();
    MakeQuad(Unlit({1, 1, 1, 1}), {0, 0, 2}, {10, 10});  // the wall
    auto shadow = kx::Material::Create(kx::ShaderKind::Shadow);
    shadow->SetColor("_Color", {0, 0, 0, 0.5f});
    shadow->SetTexture("_ShadowTex", kx::Texture::Solid(4, 4, {1, 1, 1, 1}));
    auto* go = kx::GameObject::Create("projector");
    go->transform().SetPosition({0.8f, 0, 0});  // looks along +z at the wall
    auto* p = go->AddComponent<kx::Projector>();
    p->material = shadow;
    p->orthographicSize = 0.3f;
    p->planePoint = {0, 0, 2};
    auto shot = Snapshot(*cam);
    // x = 0.8 at depth 7 sits right of centre; the left side stays lit.
    int darkX = -1;
    for (int x = 32; x < 64 && darkX < 0; ++x)
        if (Near(shot->GetPixel(x, 32), {0.5f, 0.5f, 0.5f, 1})) darkX = x;
    EXPECT_GT(darkX, 32) << "no shadow right of centre";
    EXPECT_TRUE(Near(shot->GetPixel(20, 32), {1, 1, 1, 1}));
    go->transform().SetLocalEulerAngles({0, 180, 0});  // facing away: nothing cast
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(darkX, 32), {1, 1, 1, 1}));
}

TEST_F(RenderPassTest, GlitchShiftsRowsByTheGlitchAmountThroughItsNoiseTexture) {
    kx::Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 0.5f;  // the unit quad fills the 64x64 view
    auto tex = std::make_shared<kx::Texture>(64, 1);
    for (int x = 0; x < 64; ++x) tex->SetPixel(x, 0, x < 32 ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1));
    tex->SetFilterMode(kx::FilterMode::Point);
    auto m = kx::Material::Create(kx::ShaderKind::Glitch);
    m->SetMainTexture(tex);
    m->SetTexture("_GlitchTex", kx::Texture::Solid(1, 1, {1, 1, 1, 1}));  // every row shifts by +_Glitch
    MakeQuad(m, {0, 0, 0});
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(28, 32), {0, 0, 0, 1}));
    m->SetFloat("_Glitch", 0.125f);  // 8 of 64 pixels; red is torn further, blue less
    auto shot = Snapshot(*cam);
    EXPECT_TRUE(Near(shot->GetPixel(28, 32), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(20, 32), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(shot->GetPixel(12, 32), {0, 0, 0, 1}));
}

TEST_F(RenderPassTest, ParticleBurstDrawsWhilePlayingAndNothingOnceDone) {
    kx::Camera* cam = MakeCamera();
    cam->backgroundColor = {0, 0, 0, 1};
    auto* fx = kx::GameObject::Create("fx")->AddComponent<kx::ParticleBurst>();
    fx->speed = {0, 0};
    fx->gravity = {0, 0, 0};
    fx->startSize = {1, 1};
    fx->lifetime = {0.5f, 0.5f};
    fx->Play();  // the burst that started on enable had the default settings
    auto lit = [](const kx::Texture& t) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).r > 0.1f ? 1 : 0;
        return n;
    };
    EXPECT_GT(lit(*Snapshot(*cam)), 20);
    Frames(40);  // 0.67 s: past every lifetime
    EXPECT_EQ(lit(*Snapshot(*cam)), 0);
}

TEST_F(RenderPassTest, CoverOverlayOpensAndClosesTheViewLikeAnIris) {
    // Through the screen overlay hook, into the hidden window's back buffer.
    struct Cover : kx::ScreenOverlay {
        std::shared_ptr<kx::Material> material = kx::Material::Create(kx::ShaderKind::Cover);
        void DrawOverlay(kx::SpriteBatch& batch, int w, int h) override {
            batch.SetMaterial(material.get());
            batch.DrawRect(nullptr, 0, 0, static_cast<float>(w), static_cast<float>(h));
        }
    } cover;
    cover.material->SetColor("_Color", {0, 0, 0, 1});
    kx::Camera* cam = MakeCamera();
    cam->backgroundColor = {1, 1, 1, 1};
    kx::RenderSystem::AddOverlay(&cover);
    auto frame = [] {
        kx::Engine::Step(1.0f / 60.0f);
        const kx::PixelRect v = kx::Screen::viewport();
        auto t = std::make_unique<kx::Texture>(v.width, v.height, kx::TextureFormat::RGB24);
        t->ReadPixels(v.x, v.y, v.width, v.height);
        return t;
    };
    struct Case {
        float close;
        Color centre, corner;
    };
    const Case cases[] = {
        {0, Color(1), Color(1)}, {0.5f, Color(1), Color(0, 0, 0, 1)}, {1, Color(0, 0, 0, 1), Color(0, 0, 0, 1)}};
    int draws[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        cover.material->SetFloat("_Close", c.close);
        auto t = frame();
        draws[i] = kx::RenderSystem::current()->lastFrame().drawCalls;
        EXPECT_TRUE(Near(t->GetPixel(t->width() / 2, t->height() / 2), c.centre)) << "_Close " << c.close;
        EXPECT_TRUE(Near(t->GetPixel(2, 2), c.corner)) << "_Close " << c.close;
    }
    EXPECT_EQ(draws[0] + 1, draws[1]) << "the open iris changes no pixel and is not drawn";
    kx::RenderSystem::RemoveOverlay(&cover);
}

TEST_F(RenderPassTest, SnapshotCameraRendersOnDemandWhileDisabledIntoRgb24) {
    kx::Camera* cam = MakeCamera();
    MakeQuad(Unlit({1, 0.5f, 0, 1}), {0, 0, 0});
    cam->SetEnabled(false);  // a snapshot camera draws only when asked
    auto rt = std::make_shared<kx::RenderTexture>(48, 32);
    cam->targetTexture = rt;
    ASSERT_TRUE(cam->Render());
    kx::Texture shot(48, 32, kx::TextureFormat::RGB24);
    kx::RenderTexture::SetActive(rt.get());
    ASSERT_TRUE(shot.ReadPixels(0, 0, 48, 32));
    kx::RenderTexture::SetActive(nullptr);
    EXPECT_EQ(shot.pixels().size(), 48u * 32u * 3u);
    EXPECT_TRUE(Near(shot.GetPixel(24, 16), {1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(shot.GetPixel(0, 0), kSky));
    // The PNG of the capture decodes to the same picture (top row first in the file).
    kx::PngCodec::Image image;
    std::string error;
    ASSERT_TRUE(kx::PngCodec::Decode(shot.EncodeToPNG(), 3, image, error)) << error;
    EXPECT_EQ(image.pixels, std::vector<std::uint8_t>(shot.pixels().begin(), shot.pixels().end()));
}

TEST_F(RenderPassTest, BrokenShaderReportsItsNameAndStageAndDrawsNothing) {
    kx::LogCapture log;
    auto broken = std::make_shared<kx::Shader>("Wobbly", kx::BuiltinShaders::VertexSource(),
                                               "#version 330 core\nout vec4 c; void main() { c = nope; }\n");
    EXPECT_FALSE(broken->Prepare());
    EXPECT_NE(broken->error().find("'Wobbly'"), std::string::npos) << broken->error();
    EXPECT_NE(broken->error().find("fragment"), std::string::npos) << broken->error();
    EXPECT_TRUE(log.Contains("Wobbly"));

    kx::Camera* cam = MakeCamera();
    MakeQuad(std::make_shared<kx::Material>(broken, kx::BlendMode::Opaque), {0, 0, 0});
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(32, 32), kSky));
    for (kx::ShaderKind k : {kx::ShaderKind::Toon, kx::ShaderKind::Unlit, kx::ShaderKind::Sprite,
                             kx::ShaderKind::Shadow, kx::ShaderKind::Glitch, kx::ShaderKind::Cover})
        EXPECT_EQ(kx::Shader::CheckSources("builtin", kx::BuiltinShaders::VertexSource(),
                                           kx::BuiltinShaders::FragmentSource(k)),
                  "");
}

TEST_F(RenderPassTest, MirroredAndInvalidMeshes) {
    kx::Camera* cam = MakeCamera();
    // A negative scale turns the winding around; the renderer must still show the front.
    auto* q = MakeQuad(Unlit({0, 1, 0, 1}), {0, 0, 0});
    q->transform().SetLocalScale({-1, 1, 1});
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(32, 32), {0, 1, 0, 1}));
    // An index past the end is refused with a message, not drawn.
    kx::LogCapture log;
    auto bad = std::make_shared<kx::Mesh>(*kx::MeshBuilder::Quad({1, 1}));
    bad->name = "bad";
    bad->indices.push_back(99);
    bad->indices.push_back(0);
    bad->indices.push_back(1);
    bad->MarkChanged();
    q->mesh = bad;
    EXPECT_TRUE(Near(Snapshot(*cam)->GetPixel(32, 32), kSky));
    EXPECT_TRUE(log.Contains("mesh 'bad'"));
}

}  // namespace

namespace {

TEST_F(RenderPassTest, RenderTestSceneDrawsEveryKindOfThing) {
    kestrix::RegisterRenderTestScene();
    kx::SceneManager::LoadScene(kestrix::kRenderTestSceneName);
    Frames(30);
    ASSERT_NE(kx::Camera::main(), nullptr);
    const kx::GraphicsDevice::Stats& s = renderer_->lastFrame();
    // Two dozen meshes, pips, sparkles, the decal, the sign: batched, but many draws.
    EXPECT_GT(s.drawCalls, 20);
    EXPECT_GT(s.triangles, 1000);
    kx::Camera* cam = kx::Camera::main();
    auto shot = Snapshot(*cam, 90, 160);
    // The gun sits in the middle, in its steel colour, not the wall's.
    const kx::Color centre = shot->GetPixel(45, 78);
    EXPECT_LT(centre.b, 0.6f) << centre.r << " " << centre.g << " " << centre.b;
}

}  // namespace
