#pragma once
// A scene object: name, active flag, layer, a Transform and components. Objects are owned by
// their scene; destroy them with kx::Destroy. Creating one inside a ConstructionScope (a scene
// builder or a Template) defers Awake/OnEnable until the whole tree is configured.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kx {

class CloneMap;
class Component;
class Scene;
class GameObject;
void DontDestroyOnLoad(GameObject* object);
GameObject* Instantiate(const GameObject& original, Transform* parent);
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent);

class GameObject final : public Object {
public:
    // Creates an active object in the scene being built, or else the active scene; under `parent`
    // when given (keeping its local pose at the origin).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "name (GameObject)", the engine's text form of an object.
    std::string ToString() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return live_; }
    void SetActive(bool value);

    // Physics layer 0..31; values outside are clamped.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts the layer changes of all objects, so that whoever caches a layer need not read it
    // back every step while no layer changed anywhere.
    static std::uint32_t layerChanges() { return layerChanges_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Adds a component; when the object is active (and not under construction) its Awake and
    // OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsDoomed(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsDoomed(*c)) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !live_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (int i = 0; i < transform_.childCount(); ++i)
            if (T* t = transform_.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const { return components_[static_cast<size_t>(index)].get(); }
    bool isDestroyed() const { return pendingDestroy_; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class World;
    friend class ConstructionScope;
    friend void DontDestroyOnLoad(GameObject* object);
    friend GameObject* Instantiate(const GameObject& original, Transform* parent);
    friend GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                   Transform* parent);
    // Copies the tree, then rewrites the copies' reference fields through the map of what was copied.
    static GameObject* CloneTree(const GameObject& src, Transform* parent);
    static GameObject* CopyTree(const GameObject& src, Transform* parent, bool isRoot, CloneMap& map,
                                std::vector<Component*>& copies);

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    static bool IsDoomed(const Component& c);
    void OnParentChanged();
    void InitLiveness();
    std::vector<GameObject*> Subtree();
    void RefreshLiveness();
    void ActivateComponents();
    void DeactivateComponents();
    void FinishConstruction();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !live_) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !IsDoomed(*c)) out.push_back(t);
        for (int i = 0; i < transform_.childCount(); ++i)
            transform_.GetChild(i)->gameObject().CollectInChildren(out, includeInactive);
    }

    std::string name_;
    bool activeSelf_ = true;
    bool live_ = true;           // active in the hierarchy
    bool constructing_ = false;  // inside a ConstructionScope: hooks wait for its end
    bool pendingDestroy_ = false;
    int layer_ = 0;
    static inline std::uint32_t layerChanges_ = 0;
    Scene* scene_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object (with its children) or a component at the end of the frame, or `delay`
// seconds of scaled time later. Null is ignored.
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once, with the hooks. Not for use from a hook of the object itself.
void DestroyImmediate(Object* object);
// Keeps a root object (and its children) alive across scene loads; a child keeps its root.
void DontDestroyOnLoad(GameObject* object);
// Copies an object tree with every component that supports Clone. The copy is made as one
// construction: its Awake/OnEnable run after the whole tree is copied, and after every kx::Ref
// field of the copies that pointed into the original tree points into the copy.
GameObject* Instantiate(const GameObject& original, Transform* parent);
inline GameObject* Instantiate(const GameObject& original) { return Instantiate(original, nullptr); }
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent);
inline GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation) {
    return Instantiate(original, position, rotation, nullptr);
}

// Defers Awake/OnEnable of every object created while any scope is open until the last one
// closes; then they run in creation order for the objects that are active.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
    static bool Open();
};

}  // namespace kx
