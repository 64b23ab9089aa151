/*
 * Builds a small scene apart from the game, dresses it with one gun and skin, and turns its camera
 * image into pixels that can be encoded or saved. Create wires the rig, Show must run before a
 * capture for the gun and its card to appear, and OnlyTakeScreenShot is the single capture step
 * behind both TakeScreenShot and SaveScreenShot. The capture texture is made once and reused, so
 * each successful capture replaces the one before.
 */
#include "guns/ShopScreenShot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "guns/SnapshotCard.h"
#include "level/Guns.h"
#include "profile/DataManager.h"

ShopScreenShot* ShopScreenShot::Create(int size, int layer) {
    kx::GameObject* rig = kx::GameObject::Create("GunSnapshotRig");
    rig->transform().SetPosition({-500, 0, 0});  // away from every other camera's view
    auto* shot = rig->AddComponent<ShopScreenShot>();
    shot->rt = std::make_shared<kx::RenderTexture>(size, size);
    auto* cam = kx::GameObject::Create("GunSnapshotCamera")->AddComponent<kx::Camera>();
    cam->transform().SetParent(&rig->transform(), false);
    cam->transform().SetLocalPosition({0, 0, -5.2f});
    cam->fieldOfView = 30;
    // One bit per layer, so the model and the card must both be put on this same layer to be
    // drawn.
    cam->cullingMask = 1u << layer;
    cam->backgroundColor = kx::Color(0.73f, 0.66f, 1.0f, 1.0f);  // the menu sky
    cam->targetTexture = shot->rt;
    cam->SetEnabled(false);  // drawn on request only
    shot->gCamera = cam;
    kx::GameObject* model = kx::GameObject::Create("GunSnapshotModel");
    model->transform().SetParent(&rig->transform(), false);
    model->transform().SetLocalEulerAngles({12, -28, 0});
    model->SetLayer(layer);
    shot->gunScreenshotMF = model->AddComponent<kx::MeshRenderer>();
    // The card fills the camera's view behind the model: at kCardDistance in front of a 30 degree
    // camera the view is 2 tan(15) 8.2 = 4.39 units high.
    constexpr float kCardDistance = 8.2f, kCardUnits = 4.5f;
    kx::GameObject* card = kx::GameObject::Create("GunSnapshotCard");
    card->transform().SetParent(&rig->transform(), false);
    card->transform().SetLocalPosition({0, 0, kCardDistance - 5.2f});
    card->SetLayer(layer);
    shot->card_ = std::make_shared<kx::Texture>(size, size, kx::TextureFormat::RGBA32, false);  // painted by Show
    // The second argument is pixels per unit: 512 / 4.5 is about 113.8, which makes the card 4.5
    // units high, just over the 4.39 in view, so no background shows at its edges.
    card->AddComponent<kx::SpriteRenderer>(kx::Sprite::Create(shot->card_, static_cast<float>(size) / kCardUnits));
    shot->decoration = card;
    return shot;
}

void ShopScreenShot::Show(const GunSettings& gun, int skin) {
    shownName_ = gun.name + "-skin" + std::to_string(skin);
    if (card_) {
        const std::vector<std::uint8_t>& back = SnapshotCard::Back(card_->width());
        // Copying the whole background first wipes the name painted for the previous gun. The
        // card's pixel buffer must be at least as large as the background made for its width.
        std::copy(back.begin(), back.end(), card_->pixels().begin());
        SnapshotCard::PaintName(*card_, gun.name,
                                skin >= 0 && skin < static_cast<int>(gun.skins.size()) ? gun.skins[skin].look : "");
    }
    if (gunScreenshotMF == nullptr) return;
    // Cloned once, from the first gun shown that has a material, and then reused for later guns.
    // The lines below therefore have to set whatever differs between guns; a skin index out of
    // range keeps the previous main texture.
    if (!gunScreenshotMat && gun.gunMatUI) gunScreenshotMat = gun.gunMatUI->Clone();
    if (gunScreenshotMat) {
        gunScreenshotMat->SetColor(kx::ShaderProperty::Color, kx::Color(1.0f));
        gunScreenshotMat->SetColor(kx::ShaderProperty::ToonColor, kx::Color(1.0f));
        gunScreenshotMat->SetFloat(kx::ShaderProperty::Fade, 0);
        if (skin >= 0 && skin < static_cast<int>(gun.skins.size()))
            gunScreenshotMat->SetTexture(kx::ShaderProperty::MainTex, gun.skins[skin].skin);
        gunScreenshotMat->SetTexture(kx::ShaderProperty::ToonMask, gun.materialMask);
    }
    gunScreenshotMF->mesh = gun.mesh;
    gunScreenshotMF->material = gunScreenshotMat;
}

// Takes its size from rt on the first call and keeps it; a later change of rt does not resize it.
const std::shared_ptr<kx::Texture>& ShopScreenShot::screenShot() {
    if (!screenShot_) {
        const int w = rt ? rt->width() : kDefaultSize, h = rt ? rt->height() : kDefaultSize;
        screenShot_ = std::make_shared<kx::Texture>(w, h, kx::TextureFormat::RGB24, false);
    }
    return screenShot_;
}

bool ShopScreenShot::OnlyTakeScreenShot() {
    if (gCamera == nullptr || !rt) return false;
    const std::shared_ptr<kx::Texture>& tex = screenShot();
    if (!gCamera->Render()) return false;
    // ReadPixels reads from the active render target, so rt is made active for the read and the
    // earlier target is put back afterwards, whether or not the read worked.
    kx::RenderTexture* before = kx::RenderTexture::active();
    kx::RenderTexture::SetActive(rt.get());
    const bool ok = tex->ReadPixels(0, 0, rt->width(), rt->height(), 0, 0);
    kx::RenderTexture::SetActive(before);
    tex->Apply();
    return ok;
}

std::vector<std::uint8_t> ShopScreenShot::TakeScreenShot() {
    if (!OnlyTakeScreenShot()) return {};
    return EncodedScreenShot();
}

std::vector<std::uint8_t> ShopScreenShot::EncodedScreenShot() const {
    if (!screenShot_) return const_cast<ShopScreenShot*>(this)->screenShot()->EncodeToPNG();
    return screenShot_->EncodeToPNG();
}

std::string ShopScreenShot::SaveScreenShot() {
    std::string where;
    DataManager* dm = DataManager::instance();
    // The capture is tested first because its success guarantees that screenShot_ exists before it
    // is dereferenced. On failure where stays empty, and onSaved is still called with it.
    if (OnlyTakeScreenShot() && dm != nullptr) where = dm->SaveSnapshot(*screenShot_, shownName_);
    if (onSaved) onSaved(where);
    return where;
}
