#pragma once
// The share snapshot of the gun screen: its own camera draws one gun model in front of its
// decoration (a card with the game's name and the gun's, see SnapshotCard) into an off-screen image, read back into an
// RGB24 texture and handed to the profile's share (on the desktop: a PNG in the pictures folder, never overwriting).
// Drawing needs a GL context; without one the capture fails and nothing is shared.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace kx {
class Camera;
class GameObject;
class Material;
class MeshRenderer;
class RenderTexture;
class Texture;
}  // namespace kx

struct GunSettings;

class ShopScreenShot : public kx::Component {
public:
    static constexpr int kDefaultSize = 512;  // pixels, square

    kx::Camera* gCamera = nullptr;
    std::shared_ptr<kx::RenderTexture> rt;
    kx::MeshRenderer* gunScreenshotMF = nullptr;
    std::shared_ptr<kx::Material> gunScreenshotMat;
    // The card behind the model (on the snapshot's layer, shown).
    kx::GameObject* decoration = nullptr;
    // Told where the last share went (empty: it failed).
    std::function<void(const std::string&)> onSaved;

    // A ready rig: camera, model and target of `size` pixels, drawn only on `layer`.
    static ShopScreenShot* Create(int size, int layer);

    // The model wears `skin` of `gun`.
    void Show(const GunSettings& gun, int skin);
    // Capture only; false without a context.
    bool OnlyTakeScreenShot();
    // Capture and encode (empty when the capture failed).
    std::vector<std::uint8_t> TakeScreenShot();
    // The last capture as PNG (before any capture: the texture's first content, black).
    std::vector<std::uint8_t> EncodedScreenShot() const;
    // Capture and share; returns where the file went ("" on failure) and tells onSaved.
    std::string SaveScreenShot();

    const std::shared_ptr<kx::Texture>& screenShot();
    const std::string& shownName() const { return shownName_; }

private:
    std::shared_ptr<kx::Texture> screenShot_;
    std::shared_ptr<kx::Texture> card_;
    std::string shownName_ = "Gun";
};
