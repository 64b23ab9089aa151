// Instantiate copies a component by its own defaulted copy: values come along, kx::Ref fields that
// point into the copied tree point into the copy (already at its Awake), references out of the tree
// stay, references to parts that were not copied become null, and kx::Fresh state starts empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fresh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

class Wheel : public Cloneable<Wheel> {};
class Note : public Component {};  // not Cloneable: a copy has none

// Stands for a component that grew a field without anyone writing copy code for it.
class Launcher : public Cloneable<Launcher> {
public:
    int shots = 0;
    Ref<Transform> muzzle{this};
    Ref<GameObject> self{this};
    Ref<Wheel> wheel{this};
    Ref<Note> note{this};
    Ref<Transform> target{this};  // outside the tree
    RefList<Transform> parts{this};
    Fresh<std::shared_ptr<int>> cache;  // run-time state of this object alone
    Transform* muzzleAtAwake = nullptr;

protected:
    void Awake() override { muzzleAtAwake = muzzle; }
};

class InstantiateReferences : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("launcher");
        GameObject* barrel = GameObject::Create("barrel", &root->transform());
        muzzle = &GameObject::Create("muzzle", &barrel->transform())->transform();
        outside = &GameObject::Create("target")->transform();
        launcher = root->AddComponent<Launcher>();
        launcher->shots = 7;
        launcher->muzzle = muzzle;
        launcher->self = root;
        launcher->wheel = barrel->AddComponent<Wheel>();
        launcher->note = barrel->AddComponent<Note>();
        launcher->target = outside;
        launcher->parts = {&barrel->transform(), muzzle, outside, nullptr};
        launcher->cache = std::make_shared<int>(1);
    }
    GameObject* root = nullptr;
    Transform* muzzle = nullptr;
    Transform* outside = nullptr;
    Launcher* launcher = nullptr;
};

TEST_F(InstantiateReferences, ACopyRefersToItsOwnTree) {
    GameObject* copy = Instantiate(*root);
    auto* twin = copy->GetComponent<Launcher>();
    ASSERT_NE(twin, nullptr);
    Transform* barrel = copy->transform().Find("barrel");
    ASSERT_NE(barrel, nullptr);
    Transform* twinMuzzle = barrel->Find("muzzle");

    EXPECT_EQ(twin->shots, 7);
    EXPECT_EQ(twin->muzzle, twinMuzzle);
    EXPECT_EQ(twin->muzzleAtAwake, twinMuzzle) << "rewritten before the copy wakes";
    EXPECT_EQ(twin->self, copy);
    EXPECT_EQ(twin->wheel, barrel->gameObject().GetComponent<Wheel>());
    EXPECT_NE(twin->wheel, nullptr);
    EXPECT_EQ(twin->note, nullptr) << "the note was not copied; the original's is not the copy's";
    EXPECT_EQ(twin->target, outside);
    EXPECT_EQ(twin->parts, (std::vector<Transform*>{barrel, twinMuzzle, outside, nullptr}));
    EXPECT_EQ(twin->cache, nullptr);

    // The original is untouched, and a copy of the copy refers to its own tree again.
    EXPECT_EQ(launcher->muzzle, muzzle);
    EXPECT_EQ(*launcher->cache, 1);
    GameObject* again = Instantiate(*copy);
    EXPECT_EQ(again->GetComponent<Launcher>()->muzzle, again->transform().Find("barrel")->Find("muzzle"));
    EXPECT_EQ(again->GetComponent<Launcher>()->target, outside);
}

TEST_F(InstantiateReferences, ReferencesAboveACopiedBranchStay) {
    // The branch is copied without the launcher's object: references to it lie outside.
    class Sight : public Cloneable<Sight> {
    public:
        Ref<Transform> dot{this};
        Ref<GameObject> owner{this};
    };
    auto* sight = muzzle->gameObject().AddComponent<Sight>();
    sight->dot = muzzle;
    sight->owner = root;
    GameObject* copy = Instantiate(muzzle->gameObject());
    auto* twin = copy->GetComponent<Sight>();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->dot, &copy->transform());
    EXPECT_EQ(twin->owner, root);
}

TEST_F(InstantiateReferences, ARefThatIsNotAMemberIsLeftAloneWithAnError) {
    class Stray : public Cloneable<Stray> {
    public:
        std::shared_ptr<Ref<Transform>> loose;  // given the component's `this`, lives elsewhere
    };
    auto* stray = root->AddComponent<Stray>();
    stray->loose = std::make_shared<Ref<Transform>>(stray);
    *stray->loose = muzzle;
    LogCapture log;
    GameObject* copy = Instantiate(*root);
    ASSERT_NE(copy->GetComponent<Stray>(), nullptr);
    EXPECT_EQ(*stray->loose, muzzle) << "nothing was written through the stray field";
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts()[0].find("not a member"), std::string::npos) << log.Texts()[0];
}

}  // namespace
