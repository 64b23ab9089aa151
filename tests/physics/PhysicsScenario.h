/*
 * Builds boxes and balls as game objects, advances the engine one physics step per frame and
 * records the contact callbacks an object receives. A test derives from PhysicsTest, makes its
 * objects, adjusts them through Body, calls Steps and then reads transforms or a Recorder. A
 * Recorder holds only what happens after it is added, so add it before the steps that make the
 * contact.
 */
#pragma once
// A small headless world: make bodies and shapes, step the physics, look at the result.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace scenario {

using namespace kx;

enum class Kind { Dynamic, Kinematic, Static };

// Counts what an object is told about its contacts; `onEnter` lets a test act inside the callback.
class Recorder : public Component {
public:
    // The layer is copied during the callback, so it stays readable if the collider is later
    // destroyed; the pointer does not.
    struct Hit {
        Collider* other;
        int otherLayer;
    };
    std::vector<Hit> enters, exits;
    std::vector<Collision> collisions;
    std::vector<Vector3> collisionNormals;
    std::function<void(Collider&)> onEnter;
    std::function<void(Collision&)> onCollision;

    void OnTriggerEnter(Collider& other) override {
        // Recorded before the hook runs, because the hook may disable or destroy the collider.
        enters.push_back({&other, other.gameObject().layer()});
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { exits.push_back({&other, other.gameObject().layer()}); }
    void OnCollisionEnter(Collision& c) override {
        collisions.push_back(c);
        // A zero normal stands in when there is no contact point, keeping both lists aligned by
        // index.
        collisionNormals.push_back(c.contactCount() > 0 ? c.GetContact(0).normal : Vector3(0));
        if (onCollision) onCollision(c);
    }
};

class PhysicsTest : public EngineTest {
protected:
    // One physics step per frame (the default 0.02 s step at time scale 1).
    static void Steps(int n) {
        // A failed assert leaves only this helper, not the calling test.
        ASSERT_EQ(Time::timeScale, 1.0f);
        ASSERT_EQ(Time::fixedDeltaTime, 0.02f);
        Frames(n, 0.02f);
    }

    static GameObject* Box(const char* name, Vector3 position, Kind kind, Vector3 size = {1, 1, 0},
                           bool trigger = false, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->SetLayer(layer);
        o->transform().SetPosition(position);
        // Static means no Rigidbody, so Body must not be called on such a box.
        if (kind != Kind::Static) o->AddComponent<Rigidbody>()->SetKinematic(kind == Kind::Kinematic);
        o->AddComponent<BoxCollider>(size, Vector3(0), trigger);
        return o;
    }
    static GameObject* Ball(const char* name, Vector3 position, float radius = 0.5f) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<Rigidbody>();
        o->AddComponent<CircleCollider>(radius);
        return o;
    }
    static Rigidbody& Body(GameObject* o) { return *o->GetComponent<Rigidbody>(); }
};

}  // namespace scenario
