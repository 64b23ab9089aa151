/*
 * Keeps a registry of scene builders and swaps the active scene by destroying the old one's
 * objects, making an empty Scene and running the builder on it. Loads asked for during a frame
 * wait in shared state, either as one pending index or as a list of operations, and EndOfFrame
 * carries them out; outside a frame LoadScene activates at once. Activate leaves the persistent
 * scene alone, while Reset empties that one too.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/TextCase.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace kx {
namespace {

struct Entry {
    int buildIndex;
    std::string name;
    SceneManager::Builder builder;
};

struct State {
    std::vector<Entry> registry;
    std::unique_ptr<Scene> active = std::make_unique<Scene>("Untitled", -1);
    std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    // Non-null from the making of a new scene until its builder returns.
    Scene* building = nullptr;
    // Build index waiting for the end of the frame, or -1 for none. A later LoadScene in the same
    // frame overwrites it, so the last request wins.
    int pendingLoad = -1;
    std::vector<std::shared_ptr<AsyncOperation>> operations;
};

State& S() {
    static State s;
    return s;
}

const Entry* Find(int buildIndex) {
    for (auto& e : S().registry)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

// Walks a copy of the root list, since destroying an object takes it out of the scene's own list.
void Unload(Scene& scene) { World::UnloadObjects(scene.GetRootGameObjects()); }

}  // namespace

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    auto& r = S().registry;
    // Matching on index or name keeps both unique, so one call can drop two entries: with 1 "A"
    // and 2 "B" present, registering 2 "A" removes both.
    std::erase_if(r, [&](const Entry& e) { return e.buildIndex == buildIndex || e.name == name; });
    r.push_back({buildIndex, std::move(name), std::move(builder)});
}

int SceneManager::IndexOf(std::string_view name) {
    for (auto& e : S().registry)
        if (e.name == name) return e.buildIndex;
    return -1;
}

bool SceneManager::Has(std::string_view name) { return IndexOf(name) >= 0; }

std::string SceneManager::NameIgnoringCase(std::string_view name) {
    for (auto& e : S().registry)
        if (EqualsIgnoreCase(e.name, name)) return e.name;
    return {};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registry.size()); }

void SceneManager::LoadScene(int buildIndex) {
    if (!Find(buildIndex)) {
        Logger::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // Activate destroys the active scene's objects, possibly the caller among them, so within a
    // frame the switch has to wait.
    if (Engine::inFrame())
        S().pendingLoad = buildIndex;
    else
        Activate(buildIndex);
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Logger::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Find(buildIndex)) {
        Logger::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    // EndOfFrame skips the operation until the frame count has passed this value: one asked for in
    // frame 10 is first considered at the end of frame 11.
    op->startFrame_ = Time::frameCount();
    S().operations.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Logger::Error("Scene '" + std::string(name) + "' is not registered");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

Scene& SceneManager::GetActiveScene() { return *S().active; }
Scene& SceneManager::PersistentScene() { return *S().persistent; }
Scene& SceneManager::CreationScene() { return S().building ? *S().building : *S().active; }

void SceneManager::Activate(int buildIndex) {
    const Entry* entry = Find(buildIndex);
    if (!entry) return;
    // Done before the new Scene replaces the old, so the disable and destroy hooks still find the
    // old scene active.
    Unload(*S().active);
    S().active = std::make_unique<Scene>(entry->name, entry->buildIndex);
    Time::levelLoadTime_ = Time::time_;
    S().building = S().active.get();
    {
        ConstructionScope scope;
        Builder builder = entry->builder;  // the builder may register scenes
        builder(*S().active);
        // Cleared while the scope is still open, so hooks held back until it closes find no scene
        // marked as building.
        S().building = nullptr;
    }
}

void SceneManager::EndOfFrame() {
    State& s = S();
    // One background activation per frame, in the order they were asked for.
    for (size_t i = 0; i < s.operations.size(); ++i) {
        auto op = s.operations[i];
        if (Time::frameCount() <= op->startFrame_) continue;
        op->progress_ = 0.9f;
        // A held operation is passed over, not waited for, so a later one that allows activation
        // can go ahead of it.
        if (!op->allowSceneActivation) continue;
        // Taken out before Activate, whose hooks and builder may append to the list. The local op
        // keeps the operation alive for the writes below.
        s.operations.erase(s.operations.begin() + static_cast<long>(i));
        Activate(op->buildIndex_);
        op->progress_ = 1.0f;
        op->done_ = true;
        break;
    }
    // Comes after the background activation, so when both are due in one frame the scene from
    // LoadScene ends up active.
    if (s.pendingLoad >= 0) {
        const int index = s.pendingLoad;
        // Cleared first, or a request stored during Activate would be wiped.
        s.pendingLoad = -1;
        Activate(index);
    }
}

bool SceneManager::loading() {
    const State& s = S();
    return s.pendingLoad >= 0 || !s.operations.empty();
}

void SceneManager::Reset() {
    State& s = S();
    // Unloading comes first, so a load that its hooks leave pending is dropped by the clearing
    // below.
    Unload(*s.active);
    Unload(*s.persistent);
    s.registry.clear();
    s.active = std::make_unique<Scene>("Untitled", -1);
    s.building = nullptr;
    s.pendingLoad = -1;
    s.operations.clear();
}

}  // namespace kx
