// The gun art: every record and skin gets its mesh, materials, textures and icon, once; and the
// gun content check accepts the shipped records and names what is wrong with broken ones.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "guns/GunArt.h"
#include "guns/GunCheck.h"
#include "guns/GunModels.h"
#include "guns/GunSkins.h"
#include "level/ContentCheck.h"
#include "level/Guns.h"
#include "support/EngineFixture.h"

namespace {

const std::filesystem::path kAssets = KESTRIX_ASSETS_DIR;

// Share of pixels with alpha above one half.
float Covered(const kx::Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += t.GetPixel(x, y).a > 0.5f;
    return static_cast<float>(n) / static_cast<float>(t.width() * t.height());
}

class GunArtTest : public EngineTest {};

TEST_F(GunArtTest, EveryRecordAndSkinGetsItsArtOnce) {
    Guns guns = Guns::Load(kAssets);
    GunArt::Make(guns);
    for (const GunSettings& g : guns.guns) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(g.mesh && g.gunMat && g.gunMatUI && g.shadow && g.materialMask);
        EXPECT_TRUE(g.mesh->Validate().empty()) << g.mesh->Validate();
        EXPECT_GT(g.mesh->triangleCount(), 50);
        EXPECT_EQ(g.gunMat->GetColor(kx::ShaderProperty::Color), kx::Color(1.0f));
        EXPECT_EQ(g.gunMat->GetColor(kx::ShaderProperty::ToonColor), kx::Color(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_EQ(g.gunMat->GetFloat(kx::ShaderProperty::Fade), 0.0f);
        EXPECT_EQ(g.gunMat->mainTexture(), g.skins[0].skin);
        EXPECT_NE(g.gunMat, g.gunMatUI);  // the carousel dims its copy without touching the run's
        EXPECT_EQ(g.gunMatUI->GetTexture(kx::ShaderProperty::ToonMask), g.materialMask);
        // The shadow is the gun's shape: something, and well inside its square.
        const float shadow = Covered(*g.shadow);
        EXPECT_GT(shadow, 0.05f);
        EXPECT_LT(shadow, 0.5f);
        for (const SkinSettings& s : g.skins) {
            ASSERT_TRUE(s.skin && s.icon) << s.look;
            EXPECT_EQ(s.skin, GunSkins::Texture(s.look)) << "one texture per look";
            EXPECT_GT(Covered(*s.icon->texture()), 0.07f) << s.look;
        }
        // Two skins of a gun look different (the icon follows the skin).
        EXPECT_NE(g.skins[0].icon->texture()->EncodeToPNG(), g.skins[5].icon->texture()->EncodeToPNG());
    }
    const auto mesh = guns.guns[0].mesh;
    const auto icon = guns.guns[0].skins[0].icon;
    GunArt::Make(guns);
    EXPECT_EQ(guns.guns[0].mesh, mesh);
    EXPECT_EQ(guns.guns[0].skins[0].icon, icon);
}

TEST_F(GunArtTest, EachModelHasItsOwnShapeAndItsUvsStayInTheirAreas) {
    Guns guns = Guns::Load(kAssets);
    GunArt::Make(guns);
    for (std::size_t i = 0; i < guns.guns.size(); ++i) {
        for (std::size_t k = i + 1; k < guns.guns.size(); ++k) EXPECT_NE(guns.guns[i].mesh, guns.guns[k].mesh);
        for (const kx::Vector2 uv : guns.guns[i].mesh->uvs) {
            const bool body = uv.x >= 0 && uv.x <= GunSkins::kBodyU && uv.y >= 0 && uv.y <= 1;
            ASSERT_TRUE(body || uv == GunSkins::kTrimUV) << guns.guns[i].name;
        }
    }
}

TEST_F(GunArtTest, TheShippedRecordsPassTheGunCheck) {
    for (const ContentCheck::Fault& f : GunCheck::Run(kAssets)) ADD_FAILURE() << f.file << ": " << f.problem;
}

TEST_F(GunArtTest, TheGunCheckNamesBrokenRecords) {
    struct Case {
        void (*edit)(Guns&);
        const char* problem;
    } cases[] = {
        {[](Guns& g) { g.guns[2].name = "Uzzi"; }, "guns[2] 'Uzzi' should be 'Uzi'"},
        {[](Guns& g) { g.guns[0].shootForce = 23; }, "but the remote default is 22,9,1"},
        {[](Guns& g) { g.guns[0].shootSpeed = 0.5f; }, "but the remote default is 22,9,1"},
        {[](Guns& g) { g.guns[1].skins[3].look = "plaid"; }, "unknown look 'plaid'"},
        {[](Guns& g) { g.guns[4].model = "laser"; }, "unknown model 'laser'"},
        {[](Guns& g) { g.guns.pop_back(); }, "15 gun records; the remote tuning has 16 rows"},
    };
    for (const Case& c : cases) {
        Guns guns = Guns::Load(kAssets);
        c.edit(guns);
        std::string all;
        for (const std::string& p : GunCheck::Problems(guns)) all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << "want: " << c.problem << "\ngot:\n" << all;
    }
}

TEST_F(GunArtTest, StartKickPointsUpForPointsBehindTheMuzzleOnly) {
    // Muzzle toward +x; Euler z = -90 turns it down, so a push toward the rear goes up.
    EXPECT_NEAR(GunCheck::StartKick({-0.1f, 0.2f}, {0.6f, 0.2f}).y, 0.7f, 1e-6f);
    EXPECT_NEAR(GunCheck::StartKick({0.6f, 0.2f}, {-0.1f, 0.2f}).y, -0.7f, 1e-6f);
    for (const GunModel& m : GunModels::All()) {
        const kx::Vector2 k = GunCheck::StartKick(m.gunPoint1, m.gunPoint2);
        EXPECT_GT(k.y, 0.3f) << m.kind;
        EXPECT_NEAR(k.x, 0.0f, 1e-6f) << m.kind;
    }
}

}  // namespace
