#pragma once
// A loaded scene: the objects it owns, in creation order.
#include <memory>
#include <string>
#include <vector>

namespace kx {

class GameObject;
void DontDestroyOnLoad(GameObject* object);

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Build index in the scene registry; -1 for the start-up scene and the persistent one.
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int objectCount() const { return static_cast<int>(objects_.size()); }
    GameObject* objectAt(int index) const { return objects_[static_cast<size_t>(index)].get(); }

private:
    friend class GameObject;
    friend class World;
    friend void DontDestroyOnLoad(GameObject* object);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace kx
