#pragma once
// Scenes are made by registered builder functions, by build index or name. One scene is active at
// a time; objects passed to DontDestroyOnLoad live in a persistent scene beside it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kx {

class Scene;

// A background scene load. It reaches progress 0.9 after its first frame; while
// allowSceneActivation is false it waits there. Activation happens at the end of a frame: the old
// scene is unloaded (its hooks run), the new one built; then isDone is true.
class AsyncOperation {
public:
    bool allowSceneActivation = true;
    bool isDone() const { return done_; }
    float progress() const { return progress_; }

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0;
    int buildIndex_ = -1;
    long long startFrame_ = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers (or replaces) the builder of a scene. The builder runs inside a ConstructionScope,
    // so every object it makes gets Awake/OnEnable only when the whole scene is built.
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool Has(std::string_view name);
    // The registered name that matches `name` ignoring ASCII case ("game" finds "Game"); empty if none.
    static std::string NameIgnoringCase(std::string_view name);
    static int sceneCountInBuildSettings();

    // Loads a scene, replacing the active one: at the end of the current frame, or at once when
    // called between frames. An unknown scene logs an error and changes nothing.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Null (with an error logged) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    static Scene& PersistentScene();
    // A load was asked for and has not happened yet (at once or in the background).
    static bool loading();

private:
    friend class Engine;
    friend class GameObject;
    static void EndOfFrame();
    static void Reset();
    static Scene& CreationScene();
    static void Activate(int buildIndex);
    static int IndexOf(std::string_view name);
};

}  // namespace kx
