#pragma once
// A factory for an object tree: each Build() makes a new, complete tree (a pooled coin, a wall
// piece, the exit marker). The builder runs inside a ConstructionScope, so Awake and OnEnable of
// the whole tree run once it is configured, when Build returns (or when an outer scope closes).
// Meshes and materials the builder captures are shared by every tree it makes.
//
// Trap: Build(parent, false) makes the tree active, lets the scope close (Awake runs), then
// deactivates it, like copying an active template: components see Awake, OnEnable and OnDisable.
// Inside an outer open scope, the tree is deactivated before its Awake can run.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace kx {

class GameObject;
class Transform;

class Template {
public:
    // Makes the tree's root under `parent` (null: a root object) and returns it; never null.
    using Builder = std::function<GameObject*(Transform* parent)>;

    Template() = default;
    Template(std::string name, Builder builder);

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

    // A new tree under `parent` at local (0, 0, 0), no turn, active or not. Null for an empty template.
    GameObject* Build(Transform* parent = nullptr, bool active = true) const;
    // The same, at a local position and Euler angles (degrees).
    GameObject* Build(Transform* parent, Vector3 localPosition, Vector3 localEulerAngles, bool active) const;

private:
    std::string name_;
    Builder builder_;
};

}  // namespace kx
