// Templates: every Build makes a new, complete tree whose components wake once the tree is
// configured, placed where asked, active or idle; the library finds them by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace {

// Records, at Awake, whether its object already had the child the template adds after it.
class Probe : public kx::Component {
public:
    bool sawChild = false;
    int awakes = 0, enables = 0, disables = 0;

protected:
    void Awake() override {
        ++awakes;
        // One child means the whole template body had run before this call. An Awake fired
        // directly from AddComponent would find none.
        sawChild = transform().childCount() == 1;
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

kx::Template ProbeTemplate() {
    return kx::Template("probe", [](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("probe", parent);
        // Probe is added before the child exists, so the order of these two lines is what gives
        // sawChild its meaning.
        root->AddComponent<Probe>();
        kx::GameObject::Create("part", &root->transform());
        return root;
    });
}

class TemplateTest : public EngineTest {};

TEST_F(TemplateTest, BuildsAWholeTreeBeforeItWakes) {
    const kx::Template t = ProbeTemplate();
    kx::GameObject* parent = kx::GameObject::Create("parent");
    // Parent, local position, local Euler angles and the active flag are all given here; the call
    // below leaves out the pose and gets a zero position.
    kx::GameObject* a = t.Build(&parent->transform(), {1, 2, 3}, {0, 180, 0}, true);
    kx::GameObject* b = t.Build(&parent->transform());
    ASSERT_NE(a, b);
    auto* p = a->GetComponent<Probe>();
    EXPECT_TRUE(p->sawChild) << "Awake sees the finished tree";
    EXPECT_EQ(p->awakes, 1);
    EXPECT_EQ(a->transform().parent(), &parent->transform());
    EXPECT_EQ(a->transform().localPosition(), kx::Vector3(1, 2, 3));
    // The angle is stored as a rotation and converted back, so it is compared with a tolerance,
    // unlike the position.
    EXPECT_NEAR(a->transform().localEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(b->transform().localPosition(), kx::Vector3(0, 0, 0));
}

TEST_F(TemplateTest, AnIdleCopyHasWokenAndWaitsInactive) {
    // The second argument asks for an inactive result. The object is still woken and enabled once
    // and then disabled, hence one count of each below.
    kx::GameObject* go = ProbeTemplate().Build(nullptr, false);
    auto* p = go->GetComponent<Probe>();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(p->awakes, 1) << "like a copy of an active template, set up before it is parked";
    EXPECT_EQ(p->enables, 1);
    EXPECT_EQ(p->disables, 1);
    go->SetActive(true);
    EXPECT_EQ(p->awakes, 1);
    // Activating it later adds an enable but no second Awake, so one-time set-up belongs in Awake
    // and per-use set-up in OnEnable.
    EXPECT_EQ(p->enables, 2);
}

TEST_F(TemplateTest, LibraryFindsByNameAndReplaces) {
    kx::TemplateLibrary lib;
    EXPECT_EQ(lib.Find("probe"), nullptr);
    lib.Add(ProbeTemplate());
    lib.Add(kx::Template("other", [](kx::Transform* p) { return kx::GameObject::Create("other", p); }));
    // Adding a template under a name already present replaces the earlier one, so three adds leave
    // two entries and "other" now builds an object called "second".
    lib.Add(kx::Template("other", [](kx::Transform* p) { return kx::GameObject::Create("second", p); }));
    EXPECT_EQ(lib.size(), 2);
    // The names come back in alphabetical order and not in the order of adding: "probe" went in
    // first.
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"other", "probe"}));
    EXPECT_EQ(lib.Find("other")->Build()->name(), "second");
    // A template made without a build function can still be built, and returns null instead of
    // calling anything.
    EXPECT_EQ(kx::Template().Build(), nullptr) << "an empty template builds nothing";
}

}  // namespace
