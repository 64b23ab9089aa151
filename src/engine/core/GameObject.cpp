/*
 * Builds object trees, keeps their active state, moves them between scenes and copies them. live_
 * caches whether an object and its ancestors are active; SetActive and a change of parent both go
 * through RefreshLiveness, which runs the component hooks and passes the change down. While
 * constructing_ is set, Attach and RefreshLiveness run no hooks, and FinishConstruction later
 * activates what is live. Instantiate relies on this: CloneTree copies the tree and remaps its
 * references before the hooks run.
 */
#include "engine/core/GameObject.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace kx {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components go first: their destructors may still look at the transform.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->gameObject().scene() : SceneManager::CreationScene();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* o = owned.get();
    scene.Adopt(std::move(owned));
    if (World::Constructing()) World::AddConstructed(*o);
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
    }
    o->InitLiveness();
    return o;
}

// Sets the flag without running hooks, since a new object has no components yet; under an inactive
// parent it starts out not live.
void GameObject::InitLiveness() {
    const Transform* p = transform_.parent_;
    live_ = activeSelf_ && (!p || p->gameObject_->live_);
}

std::string GameObject::ToString() const { return name_ + " (GameObject)"; }

void GameObject::SetLayer(int layer) {
    // Layer 40 becomes 31, and the counter moves only if the object was not already on 31.
    const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
    if (clamped != layer_) ++layerChanges_;
    layer_ = clamped;
}

bool GameObject::IsDoomed(const Component& c) { return c.destroyed_; }

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // Stored before any hook runs, so an Awake that looks up components on this object finds this
    // one too.
    components_.push_back(std::move(component));
    if (constructing_ || !live_) return;
    c->DoAwake();
    // Awake may have deactivated the object, or enabled, disabled or destroyed the component, so
    // each flag is read again.
    if (live_ && c->enabled_ && !c->on_ && !c->destroyed_) c->DoEnable();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshLiveness();
}

void GameObject::RefreshLiveness() {
    const Transform* p = transform_.parent_;
    const bool now = activeSelf_ && (!p || p->gameObject_->live_);
    // A child depends on its ancestors only through its parent's live_, so when this value stays
    // the same the walk can stop here.
    if (now == live_) return;
    // Set before the hooks, which then see the new state, and before the children, which compute
    // theirs from it.
    live_ = now;
    if (!constructing_) {
        if (now)
            ActivateComponents();
        else
            DeactivateComponents();
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->gameObject_->RefreshLiveness();
}

void GameObject::ActivateComponents() {
    // Indexed because a hook may add components and reallocate the vector; a hook that deactivates
    // the object ends the loop.
    for (size_t i = 0; i < components_.size() && live_; ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) c->DoAwake();
        if (live_ && c->enabled_ && !c->on_) c->DoEnable();
    }
}

void GameObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->on_) c->DoDisable();
        // Checked apart from on_, so a component that was already disabled has its routines
        // stopped too.
        if (c->routineCount_ != 0) RoutineScheduler::StopAll(*c);
    }
}

void GameObject::FinishConstruction() {
    if (live_) ActivateComponents();
}

// The list serves as its own queue: children are appended while it is walked, so a parent comes
// before its descendants.
std::vector<GameObject*> GameObject::Subtree() {
    std::vector<GameObject*> out{this};
    for (size_t i = 0; i < out.size(); ++i)
        for (Transform* child : out[i]->transform_.children_) out.push_back(child->gameObject_);
    return out;
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.parent_;
    if (p && p->gameObject_->scene_ != scene_) {
        Scene& from = *scene_;
        Scene& to = *p->gameObject_->scene_;
        // The scene owns its objects, so each one in the subtree is handed over separately; the
        // list is complete before the first move.
        for (GameObject* o : Subtree()) to.Adopt(from.Release(o));
    }
    RefreshLiveness();
}

void Destroy(Object* object, float delay) {
    if (object) World::QueueDestroy(*object, delay);
}

// Null, or an Object that is neither a game object nor a component, matches no cast and is left
// alone.
void DestroyImmediate(Object* object) {
    if (auto* g = dynamic_cast<GameObject*>(object))
        World::DestroyNow(*g);
    else if (auto* c = dynamic_cast<Component*>(object))
        World::DestroyNow(*c);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject& root = object->transform().root().gameObject();
    Scene& persistent = SceneManager::PersistentScene();
    if (root.scene_ == &persistent) return;
    Scene& from = *root.scene_;
    for (GameObject* o : root.Subtree()) persistent.Adopt(from.Release(o));
}

GameObject* GameObject::CopyTree(const GameObject& src, Transform* parent, bool isRoot, CloneMap& map,
                                 std::vector<Component*>& copies) {
    GameObject* copy = GameObject::Create(isRoot ? src.name() + "(Clone)" : src.name(), parent);
    map.copies_[&src] = copy;
    map.copies_[&src.transform()] = &copy->transform();
    copy->SetActive(src.activeSelf());
    copy->SetLayer(src.layer());
    const Transform& st = src.transform();
    copy->transform().SetLocalPosition(st.localPosition());
    copy->transform().SetLocalRotation(st.localRotation());
    copy->transform().SetLocalScale(st.localScale());
    for (int i = 0; i < src.componentCount(); ++i) {
        const Component* original = src.GetComponentAt(i);
        std::unique_ptr<Component> c = original->Clone();
        map.copies_[original] = c.get();  // null: not copied, so a reference to it is dropped
        if (!c) continue;
        copies.push_back(c.get());
        copy->Attach(std::move(c));
    }
    for (int i = 0; i < st.childCount(); ++i)
        CopyTree(st.GetChild(i)->gameObject(), &copy->transform(), false, map, copies);
    return copy;
}

GameObject* GameObject::CloneTree(const GameObject& src, Transform* parent) {
    CloneMap map;
    std::vector<Component*> copies;
    GameObject* copy = CopyTree(src, parent, true, map, copies);
    // Waits for the whole tree, because a component may refer to a part copied after it, which has
    // no map entry until then.
    for (Component* c : copies) c->RemapReferences(map);
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    ConstructionScope scope;
    return GameObject::CloneTree(original, parent);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    ConstructionScope scope;
    GameObject* copy = GameObject::CloneTree(original, parent);
    // The pose is set while the scope is still open, so Awake and OnEnable find the copy already
    // in place.
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotation);
    return copy;
}

ConstructionScope::ConstructionScope() { World::BeginConstruction(); }
ConstructionScope::~ConstructionScope() { World::EndConstruction(); }
bool ConstructionScope::Open() { return World::Constructing(); }

}  // namespace kx
