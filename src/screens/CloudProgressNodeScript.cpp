/*
 * Drives a three-page panel that compares the device's progress with a cloud copy and merges the
 * two. Ownership travels as text, guns parted by semicolons and skins by commas, which Groups and
 * CloudOwns read and MergeGuns writes. Leaving page 2 through Next runs the merge, then OpenNode
 * shows the following page. The data manager is fetched afresh for each operation and may be null.
 */
#include "screens/CloudProgressNodeScript.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "platform/CloudCopy.h"
#include "profile/DataManager.h"

namespace {

// Empty fields are kept so that positions still match skin numbers: "1,,0" gives three parts, and
// a trailing separator adds an empty one. Empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// The cloud's value for skin s of group g: 1 owned; missing, empty or anything else not.
bool CloudOwns(const std::vector<std::vector<std::string>>& groups, size_t g, size_t s) {
    if (g >= groups.size() || s >= groups[g].size()) return false;
    const std::string& v = groups[g][s];
    int n = 0;
    // The number must fill the whole field: "1" counts as owned, while "1x" leaves a character
    // over and does not.
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    return ec == std::errc() && end == v.data() + v.size() && n == 1;
}

std::vector<std::vector<std::string>> Groups(const std::string& server) {
    std::vector<std::vector<std::string>> groups;
    for (const std::string& g : Split(server, ';')) groups.push_back(Split(g, ','));
    return groups;
}

void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

}  // namespace

DataManager* CloudProgressNodeScript::Dm() { return DataManager::instance(); }

int CloudProgressNodeScript::CountGunsLocal(const DataManager& dm) {
    int n = 0;
    for (int g = 0; g < dm.gunsInGame; ++g)
        for (int s = 0; s < kSkinsPerGun; ++s) n += dm.GetGunSkin(g, s) == 1 ? 1 : 0;
    return n;
}

// Walks the device's guns and skins, not the copy's, so surplus groups or fields are ignored and
// absent ones count as not owned.
int CloudProgressNodeScript::CountGunsServer(const DataManager& dm, const std::string& server) {
    const auto groups = Groups(server);
    int n = 0;
    for (int g = 0; g < dm.gunsInGame; ++g)
        for (int s = 0; s < kSkinsPerGun; ++s)
            n += CloudOwns(groups, static_cast<size_t>(g), static_cast<size_t>(s)) ? 1 : 0;
    return n;
}

// Flags on the device are raised here, never cleared. For one gun, device 1,0,0,0,0 with copy 0,1
// stores skin 1 and returns "1,1,0,0,0".
std::string CloudProgressNodeScript::MergeGuns(DataManager& dm, const std::string& server) {
    const auto groups = Groups(server);
    std::string out;
    for (int g = 0; g < dm.gunsInGame; ++g) {
        if (g > 0) out += ';';
        for (int s = 0; s < kSkinsPerGun; ++s) {
            if (s > 0) out += ',';
            const bool owned =
                dm.GetGunSkin(g, s) == 1 || CloudOwns(groups, static_cast<size_t>(g), static_cast<size_t>(s));
            if (owned && dm.GetGunSkin(g, s) != 1) dm.SetGunSkin(g, s, 1);
            out += owned ? '1' : '0';
        }
    }
    return out;
}

void CloudProgressNodeScript::OpenNode(int i) {
    curIndex = i;
    Show(node1, i == 1);
    Show(node2, i == 2);
    Show(node3, i == 3);
    DataManager* dm = Dm();
    if (dm != nullptr && i >= 1 && i <= 3) dm->popupOpened = true;
    if (i != 2 || dm == nullptr) return;
    // Levels are shown one higher than stored: 0 reads as 1.
    if (levelCurText != nullptr) levelCurText->SetText(std::to_string(dm->curLevel() + 1));
    if (skinsCurText != nullptr) skinsCurText->SetText(std::to_string(CountGunsLocal(*dm)));
    const std::optional<CloudProgress> cloud = CloudCopy::Read();
    cloudFound = cloud.has_value();
    if (levelCloudText != nullptr) levelCloudText->SetText(cloud ? std::to_string(cloud->level + 1) : "-");
    if (skinsCloudText != nullptr)
        skinsCloudText->SetText(cloud ? std::to_string(CountGunsServer(*dm, cloud->guns)) : "-");
}

void CloudProgressNodeScript::Next() {
    // Must run before OpenNode, which overwrites curIndex.
    if (curIndex == 2) MergeData();
    OpenNode(curIndex + 1);
}

void CloudProgressNodeScript::CloseAll() {
    curIndex = 0;
    Show(node1, false);
    Show(node2, false);
    Show(node3, false);
    if (DataManager* dm = Dm()) dm->popupOpened = false;
}

bool CloudProgressNodeScript::MergeData() {
    DataManager* dm = Dm();
    if (dm == nullptr) return false;
    const std::optional<CloudProgress> cloud = CloudCopy::Read();
    CloudProgress merged;
    // Without a copy, no skin is taken from it and its level counts as 0, so the device's own
    // progress becomes the copy. The device's level is not changed here.
    merged.guns = MergeGuns(*dm, cloud ? cloud->guns : std::string());
    merged.level = std::max(dm->curLevel(), cloud ? cloud->level : 0);
    return CloudCopy::Write(merged);
}
