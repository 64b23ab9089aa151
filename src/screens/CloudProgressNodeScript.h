#pragma once
// The menu's three-page panel about keeping progress in the cloud copy (platform/CloudCopy):
// page 1 the offer, page 2 this device against the cloud copy, page 3 done. Going on from page 2
// merges: a skin (0 to 4 of each gun) is owned when the device or the copy owns it; the device
// takes the union and the copy is written back with it and the higher of the two levels.
#include <string>

#include "engine/core/Component.h"

namespace kx {
class GameObject;
class Text;
}  // namespace kx

class DataManager;
class StartCanvasController;

class CloudProgressNodeScript : public kx::Component {
public:
    static constexpr int kSkinsPerGun = 5;

    StartCanvasController* sc = nullptr;
    kx::GameObject* node1 = nullptr;
    kx::GameObject* node2 = nullptr;
    kx::GameObject* node3 = nullptr;
    kx::Text* levelCurText = nullptr;
    kx::Text* skinsCurText = nullptr;
    kx::Text* levelCloudText = nullptr;
    kx::Text* skinsCloudText = nullptr;
    int curIndex = 0;
    bool cloudFound = false;  // page 2 found a readable copy

    void OpenNode(int i);
    void Next();
    void CloseAll();
    // Reads the copy, merges and writes it back. False when the copy could not be written.
    bool MergeData();

    static int CountGunsLocal(const DataManager& dm);
    static int CountGunsServer(const DataManager& dm, const std::string& server);
    // Stores the union on the device and returns it in the gun-progress form.
    static std::string MergeGuns(DataManager& dm, const std::string& server);

private:
    DataManager* Dm();
};
