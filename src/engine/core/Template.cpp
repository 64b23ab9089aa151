/*
 * Makes an object tree by running the stored builder and then placing the root it returns; the
 * short Build forwards to the long one.
 */
#include "engine/core/Template.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace kx {

Template::Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

GameObject* Template::Build(Transform* parent, bool active) const {
    return Build(parent, Vector3(0.0f), Vector3(0.0f), active);
}

GameObject* Template::Build(Transform* parent, Vector3 localPosition, Vector3 localEulerAngles, bool active) const {
    if (!builder_) return nullptr;
    GameObject* root = nullptr;
    {
        ConstructionScope scope;
        root = builder_(parent);
        // Set inside the scope, so Awake already sees the final position and rotation, which
        // replace those the builder gave the root.
        root->transform().SetLocalPosition(localPosition);
        root->transform().SetLocalEulerAngles(localEulerAngles);
    }
    if (!active) root->SetActive(false);
    return root;
}

}  // namespace kx
