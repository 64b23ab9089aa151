/*
 * Draws one small picture per entry of kMapTiles and writes the tile set that refers to them. For
 * each entry, ArtFor picks a template and its framing, the template is built in an otherwise empty
 * scene, a camera renders it into an oversized target, and Shrink averages that down before
 * saving. PictureName is shared by the saving step and TileSetJson, which keeps the file names and
 * the references in agreement. Content is loaded before anything is written, and the window must
 * be open before the renderer is made.
 */
#include "app/cli/TilesCommand.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/window/Window.h"
#include "game/CourseTemplates.h"
#include "game/Flipper.h"
#include "game/Jumper.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/MapTiles.h"
#include "level/Maps.h"
#include "level/Rooms.h"

namespace kestrix {
namespace {

constexpr const char* kUsage = "usage: kestrix tiles DIR [--assets DIR]";
constexpr int kTile = 32;        // pixels, the maps' tile size
constexpr int kSupersample = 4;  // drawn 4 x larger, then averaged: smooth edges at 32 pixels

// What a painted code stands for: the template, how it stands and how much of the world one
// picture shows (half its height in world units; one tile is one unit).
struct TileArt {
    // Only a view: the text is owned elsewhere and has to stay alive until the template has been
    // looked up.
    std::string_view templateName;
    kx::Vector3 turn;
    // Goes straight into the camera's orthographicSize. 1.6 shows 3.2 units across 32 pixels, so a
    // tile is 10 pixels wide there, while 0.5 would show exactly one tile.
    float halfView;
};

// The three jumper codes share one template and differ only in their turn about z: 0, 45 or -45
// degrees. A code without a case gets an empty template name. A new painted code needs its own
// case here to get a picture.
TileArt ArtFor(int code, const Maps& maps) {
    const kx::Vector3 pool{0.0f, 180.0f, 0.0f};  // pooled copies stand turned like this
    switch (code) {
        case MapLayers::Coin:
            return {maps.TemplateFor(ObjectIndex::coin), pool, 0.6f};
        case MapLayers::Balk:
            return {maps.TemplateFor(ObjectIndex::balk), pool, 1.6f};  // the beam spans three columns
        case MapLayers::JumperToUp:
            return {maps.TemplateFor(ObjectIndex::jumper), {0, 0, 0}, 0.8f};
        case MapLayers::JumperToLeft:
            return {maps.TemplateFor(ObjectIndex::jumper), {0, 0, 45}, 0.8f};
        case MapLayers::JumperToRight:
            return {maps.TemplateFor(ObjectIndex::jumper), {0, 0, -45}, 0.8f};
        case MapLayers::Flipper:
            return {maps.TemplateFor(ObjectIndex::fliper), pool, 1.2f};
        case MapLayers::BulletPos:
            return {maps.bullet, pool, 0.6f};
        case MapLayers::Star:
            return {maps.star, pool, 0.7f};
        default:
            return {{}, pool, 0.5f};
    }
}

// Pads the code to two digits: code 7 named "X" becomes "07_X.png", and 12 stays "12". Changing
// the pattern changes both the saved files and the references in the tile set.
std::string PictureName(const MapTile& tile) {
    std::string code = std::to_string(tile.code);
    if (code.size() < 2) code.insert(0, "0");
    return code + "_" + std::string(tile.name) + ".png";
}

// The tile set byte for byte as the editor writes it (an image collection, "/" escaped), so saving
// it there changes nothing.
std::string TileSetJson() {
    std::string out =
        "{ \"columns\":0,\n \"grid\":\n    {\n     \"height\":1,\n     \"orientation\":\"orthogonal\",\n"
        "     \"width\":1\n    },\n \"margin\":0,\n \"name\":\"kestrix\",\n \"spacing\":0,\n";
    out += " \"tilecount\":" + std::to_string(kMapTiles.size()) + ",\n \"tiledversion\":\"1.8.2\",\n";
    out += " \"tileheight\":" + std::to_string(kTile) + ",\n \"tiles\":[\n";
    // The separator is put before each entry but the first, so none trails the list. Code 5 is
    // written with id 4, value 5 and an image name starting with "05_". Names go in unescaped, so
    // they must hold no quotes or backslashes.
    for (std::size_t i = 0; i < kMapTiles.size(); ++i) {
        const MapTile& t = kMapTiles[i];
        out += std::string(i ? ", \n" : "") + "        {\n         \"id\":" + std::to_string(t.code - 1) +
               ",\n         \"image\":\"tiles\\/" + PictureName(t) +
               "\",\n         \"imageheight\":" + std::to_string(kTile) +
               ",\n         \"imagewidth\":" + std::to_string(kTile) +
               ",\n         \"properties\":[\n                {\n                 \"name\":\"code\",\n"
               "                 \"type\":\"int\",\n                 \"value\":" +
               std::to_string(t.code) + "\n                }],\n         \"type\":\"" + std::string(t.name) +
               "\"\n        }";
    }
    out += "],\n \"tilewidth\":" + std::to_string(kTile) + ",\n \"type\":\"tileset\",\n \"version\":\"1.8\"\n}";
    return out;
}

// Averages kSupersample x kSupersample blocks of `big` (straight alpha: colours weighted by it).
std::shared_ptr<kx::Texture> Shrink(const kx::Texture& big) {
    auto small = std::make_shared<kx::Texture>(kTile, kTile);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            kx::Color sum(0.0f);
            for (int j = 0; j < kSupersample; ++j) {
                for (int i = 0; i < kSupersample; ++i) {
                    const kx::Color c = big.GetPixel(x * kSupersample + i, y * kSupersample + j);
                    // Weighting by alpha keeps clear pixels from darkening the edges. With 8
                    // opaque red and 8 clear samples, red and alpha both sum to 8.
                    sum += kx::Color(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
                }
            }
            const float n = kSupersample * kSupersample;
            const float a = sum.a / n;
            // Colour is divided by the summed alpha and alpha by the sample count. In that case
            // red is 8 / 8 = 1 and alpha is 8 / 16 = 0.5, where a plain average would give red
            // 0.5. A block with no alpha at all would divide by zero, so it is written as fully
            // clear.
            small->SetPixel(x, y, a > 0 ? kx::Color(sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a) : kx::Color(0.0f));
        }
    }
    return small;
}

}  // namespace

int RunTilesCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const auto fail = [&](const std::string& what) {
        err << "kestrix tiles: " << what << "\n";
        return 2;
    };
    std::filesystem::path dir;
    std::filesystem::path assets = ContentFiles::DefaultAssetsDir();
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size()) {
            assets = std::filesystem::path(std::string(args[++i]));
        } else if (!args[i].starts_with("-") && dir.empty()) {
            // Only the first plain word is taken as the folder. A second one, an unknown option or
            // --assets without a value ends in the usage error.
            dir = std::filesystem::path(std::string(args[i]));
        } else {
            return fail(kUsage);
        }
    }
    if (dir.empty()) return fail(kUsage);
    // Optional, so that they can be filled inside the try block and still be used after it. Both
    // loads finish before the folder is made, so broken content leaves nothing on disk.
    std::optional<Maps> maps;
    std::optional<Rooms> rooms;
    try {
        maps.emplace(Maps::Load(assets));
        rooms.emplace(Rooms::Load(assets));
    } catch (const ContentError& e) {
        return fail(e.what());
    }
    std::error_code ec;
    std::filesystem::create_directories(dir / "tiles", ec);
    if (ec) {
        err << "kestrix tiles: cannot make " << (dir / "tiles").string() << ": " << ec.message() << "\n";
        return 1;
    }

    kx::WindowSettings ws;
    ws.hidden = true;
    std::string error;
    std::unique_ptr<kx::Window> window = kx::Window::Open(ws, error);
    if (!window) {
        err << "kestrix tiles: " << error << "\n";
        return 1;
    }
    int code = 0;
    {
        // The renderer lives in this inner block so that it is gone before the window closes. The
        // engine is reset at the end of the block, while both still exist.
        kx::RenderSystem renderer;
        const kx::TemplateLibrary templates = CourseTemplates::Make(*rooms);
        rooms->ApplyColorPreset(0);
        kx::RenderSettings::ambientLight = {0.06f, 0.05f, 0.08f, 1};
        const int size = kTile * kSupersample;
        auto target = std::make_shared<kx::RenderTexture>(size, size);
        auto* cam = kx::GameObject::Create("TileCamera")->AddComponent<kx::Camera>();
        cam->transform().SetPosition({0.0f, 0.0f, -20.0f});
        cam->orthographic = true;
        // Alpha 0 in the background marks the pixels the object does not cover, which Shrink needs
        // for soft, transparent edges.
        cam->backgroundColor = kx::Color(0.0f, 0.0f, 0.0f, 0.0f);
        cam->targetTexture = target;
        // The camera draws only through the explicit Render call in the loop, once per tile.
        cam->SetEnabled(false);
        // One buffer of 128 x 128 pixels serves all tiles, overwritten by each successful read.
        kx::Texture big(size, size);
        for (const MapTile& tile : kMapTiles) {
            const TileArt art = ArtFor(tile.code, *maps);
            const kx::Template* t = templates.Find(art.templateName);
            if (!t) {
                // A missing template costs only its own picture. The loop goes on, and `code`
                // remembers the failure for the exit.
                err << "kestrix tiles: no template '" << art.templateName << "' for tile code " << tile.code << "\n";
                code = 2;
                continue;
            }
            kx::GameObject* go = t->Build(nullptr, kx::Vector3(0.0f), art.turn, true);
            // No frames are run here, so jumpers and flippers are put into the state to be
            // pictured by direct calls.
            if (auto* j = go->GetComponent<Jumper>()) j->Activate();
            if (auto* f = go->GetComponent<Flipper>()) f->ResetObj();
            cam->orthographicSize = art.halfView;
            kx::RenderTexture* before = kx::RenderTexture::active();
            // ReadPixels takes its pixels from the active render texture, so the target must be
            // active around the read. The previous one is put back afterwards.
            kx::RenderTexture::SetActive(target.get());
            // Pixels are read only if the render worked. Otherwise `big` still holds the tile
            // before, and `drawn` being false keeps that from being saved under this tile's name.
            const bool drawn = cam->Render() && big.ReadPixels(0, 0, size, size);
            kx::RenderTexture::SetActive(before);
            // Removed at once rather than later, because the next tile is built at the same origin
            // and would otherwise be drawn together with this one.
            kx::DestroyImmediate(go);
            const std::filesystem::path file = dir / "tiles" / PictureName(tile);
            if (!drawn) {
                err << "kestrix tiles: tile code " << tile.code << " could not be drawn\n";
                code = 1;
            } else if (!Shrink(big)->SavePng(file.string())) {
                code = 1;
            } else {
                out << file.string() << ": code " << tile.code << " " << tile.name << "\n";
            }
        }
        kx::Engine::Reset();
    }
    // The tile set is written even if some pictures failed, and it lists all of kMapTiles. The
    // exit code still carries the failure.
    const std::filesystem::path set = dir / std::string(kMapTileSet);
    // Binary mode stops Windows from turning "\n" into "\r\n", which would break the byte for byte
    // match.
    std::ofstream file(set, std::ios::binary);
    file << TileSetJson();
    // The one check covers opening, writing and flushing: a stream that failed to open ignores the
    // output and still tests false here.
    if (!file.flush()) {
        err << "kestrix tiles: cannot write " << set.string() << "\n";
        return 1;
    }
    out << set.string() << ": " << kMapTiles.size() << " tiles\n";
    return code;
}

}  // namespace kestrix
