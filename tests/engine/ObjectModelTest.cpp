// Hook order and activation rules of objects and components.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

// One list for all components of a test, so it shows the order of hooks across objects and not
// just within one.
std::vector<std::string> journal;

// Writes "tag.Hook" to the journal for each hook it gets, so a test can compare a whole sequence
// at once. It is not Cloneable, which the Instantiate test uses as its case of a component that is
// left behind.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "R") : tag(std::move(tag)) {}
    std::string tag;
    int configured = 0;
    // Stays -1 until Awake runs, then keeps the value that configured had at that moment.
    int configuredAtAwake = -1;
    // Silences only the per-frame hooks; Awake, OnEnable, Start, OnDisable and OnDestroy are still
    // written.
    bool logFrames = true;

protected:
    void Awake() override {
        configuredAtAwake = configured;
        journal.push_back(tag + ".Awake");
    }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void FixedUpdate() override {
        if (logFrames) journal.push_back(tag + ".FixedUpdate");
    }
    void Update() override {
        if (logFrames) journal.push_back(tag + ".Update");
    }
    void LateUpdate() override {
        if (logFrames) journal.push_back(tag + ".LateUpdate");
    }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

using Journal = std::vector<std::string>;

class ObjectModel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal is global and would otherwise carry entries over from an earlier test.
        journal.clear();
    }
    // Empties the journal as it reads it, so each expectation covers only what happened since the
    // last call. Calling it without using the result drops the setup entries.
    static Journal Take() {
        Journal j = journal;
        journal.clear();
        return j;
    }
};

TEST_F(ObjectModel, HooksRunInTheUsualOrderOverAFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Journal{"R.Awake", "R.OnEnable"}));
    // 1/60 s is less than one physics step: no FixedUpdate in the first frame.
    Frames(1);
    // Awake and OnEnable ran inside AddComponent, but Start waits for the first frame and comes
    // just before the first Update.
    EXPECT_EQ(Take(), (Journal{"R.Start", "R.Update", "R.LateUpdate"}));
    Frames(1);
    // Two frames make 2/60 s, enough for one physics step, which runs before Update.
    EXPECT_EQ(Take(), (Journal{"R.FixedUpdate", "R.Update", "R.LateUpdate"}));
    Destroy(go);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // The object still gets its whole last frame, and it is disabled before it is destroyed.
    EXPECT_EQ(Take(), (Journal{"R.FixedUpdate", "R.Update", "R.LateUpdate", "R.OnDisable", "R.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0);
}

TEST_F(ObjectModel, ActivationRules) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    // Must come before AddComponent, which would otherwise wake the component at once.
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>("C");
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(Take().empty()) << "no Awake on an inactive object";

    // Activating the parent wakes the child's component inside this call; no frame is needed,
    // unlike for Start.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"C.Awake", "C.OnEnable"}));
    r->logFrames = false;
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"C.Start"}));

    // The two pairs below switch the component off and on in different ways, through an ancestor
    // and through its own flag, and both must give the same pair of hooks.
    parent->SetActive(false);
    parent->SetActive(true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"C.OnDisable", "C.OnEnable", "C.OnDisable", "C.OnEnable"}))
        << "Awake and Start run once only";
}

TEST_F(ObjectModel, ADisabledComponentWakesButStartsOnlyWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Drops the Awake, OnEnable and OnDisable of the setup, so that the two frames below must add
    // nothing.
    Take();
    Frames(2);
    EXPECT_TRUE(Take().empty());
    r->logFrames = false;
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"R.OnEnable", "R.Start"}));
}

// Counts its Updates; on the first one it makes another counter.
class Spawner : public Component {
public:
    int updates = 0;
    Spawner* spawned = nullptr;
    bool spawn = true;

protected:
    void Update() override {
        ++updates;
        // The pointer check limits each counter to one child, and the flag stops that child from
        // making its own, so the test ends up with exactly two counters.
        if (spawn && !spawned) {
            spawned = GameObject::Create("spawned")->AddComponent<Spawner>();
            spawned->spawn = false;
        }
    }
};

TEST_F(ObjectModel, ObjectsAddedDuringAFrameFirstRunNextFrame) {
    auto* s = GameObject::Create("s")->AddComponent<Spawner>();
    Frames(1);
    ASSERT_NE(s->spawned, nullptr);
    // Its creator's Update made it in this very frame, so it must not join the pass that is
    // already running.
    EXPECT_EQ(s->spawned->updates, 0);
    Frames(1);
    EXPECT_EQ(s->spawned->updates, 1);
}

TEST_F(ObjectModel, AConstructionScopeWakesTheTreeOnlyWhenItIsConfigured) {
    // Declared outside the block because they are read after the scope has ended.
    Recorder* a;
    Recorder* b;
    {
        // While the scope lives, new components do not wake; its end wakes them. The inner braces
        // therefore decide when Awake runs.
        ConstructionScope scope;
        GameObject* root = GameObject::Create("root");
        a = root->AddComponent<Recorder>("A");
        a->configured = 7;
        GameObject* hidden = GameObject::Create("hidden", &root->transform());
        hidden->SetActive(false);
        // Its object is still inactive when the scope ends, so no entry from H may appear below.
        hidden->AddComponent<Recorder>("H");
        b = GameObject::Create("b", &root->transform())->AddComponent<Recorder>("B");
        b->configured = 3;
        EXPECT_TRUE(Take().empty());
    }
    // The parent comes before its child, and each component is enabled right after its own Awake,
    // not after all of them have woken.
    EXPECT_EQ(Take(), (Journal{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    // The values were set after AddComponent returned; without the scope Awake would have run
    // first and seen 0.
    EXPECT_EQ(a->configuredAtAwake, 7);
    EXPECT_EQ(b->configuredAtAwake, 3);
}

TEST_F(ObjectModel, DestroyAfterADelayCountsScaledTime) {
    GameObject* go = GameObject::Create("temp");
    go->AddComponent<Recorder>()->logFrames = false;
    Take();
    Time::timeScale = 0.5f;
    Destroy(go, 0.5f);  // one second of real time at half speed
    // A frame is 1/60 s, or 1/120 s at half speed: 59 frames make about 0.492 s, short of the
    // delay, and 61 make about 0.508 s, past it. Leaving out the 60th frame keeps rounding from
    // deciding the result.
    Frames(59);
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 1);
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0);
    EXPECT_EQ(Take(), (Journal{"R.Start", "R.OnDisable", "R.OnDestroy"}));
}

TEST_F(ObjectModel, DestroyingAParentTakesItsChildrenAndAQueuedChildIsNotFreedTwice) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("C")->logFrames = false;
    Take();
    // Queued for later than its parent, so the child dies with the parent in the first frame while
    // its own request is still waiting.
    Destroy(child, 1.0f);
    Destroy(parent);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"C.Start", "C.OnDisable", "C.OnDestroy"}));
    // 90 frames are 1.5 s, well past the child's delay of 1 s.
    Frames(90);  // the child's delayed destruction must not touch freed memory
    EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), 0);
}

// The Cloneable counterpart of Recorder: it has to turn up in the copy with its speed.
class Spin : public Cloneable<Spin> {
public:
    float speed = 1;
};

TEST_F(ObjectModel, InstantiateCopiesTheTreeAndItsCloneableComponents) {
    GameObject* gun = GameObject::Create("gun");
    gun->transform().SetLocalPosition({1, 2, 0});
    gun->AddComponent<Spin>()->speed = 4;
    gun->AddComponent<Recorder>("G")->logFrames = false;
    GameObject* barrel = GameObject::Create("barrel", &gun->transform());
    barrel->transform().SetLocalPosition({0, 1, 0});
    Take();

    GameObject* copy = Instantiate(*gun);
    ASSERT_NE(copy->GetComponent<Spin>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Spin>()->speed, 4);
    EXPECT_EQ(copy->GetComponent<Recorder>(), nullptr) << "not cloneable, not copied";
    ASSERT_NE(copy->transform().Find("barrel"), nullptr);
    // The copy keeps the local positions, so the world height is 2 from the gun plus 1 from the
    // barrel.
    EXPECT_FLOAT_EQ(copy->transform().Find("barrel")->position().y, 3.0f);
    EXPECT_NE(copy->GetComponent<Spin>(), gun->GetComponent<Spin>());
}

TEST_F(ObjectModel, TransformsComposeThroughTheHierarchy) {
    GameObject* rig = GameObject::Create("rig");
    GameObject* cam = GameObject::Create("cam", &rig->transform());
    rig->transform().SetPosition({0, 10, -7});
    rig->transform().SetLocalEulerAngles({0, 0, 90});
    cam->transform().SetLocalPosition({1, 0, 0});
    // The turn of 90 about z takes the local (1, 0, 0) to (0, 1, 0); adding the rig's position
    // gives (0, 11, -7).
    const Vector3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 11, 1e-5);
    EXPECT_NEAR(p.z, -7, 1e-5);

    cam->transform().SetParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(cam->transform().localPosition().y, 11, 1e-5);
    EXPECT_NEAR(cam->transform().localEulerAngles().z, 90, 1e-3);

    EXPECT_FALSE(rig->transform().IsChildOf(cam->transform()));
    // Puts the camera back under the rig, so that the next call would close a loop.
    cam->transform().SetParent(&rig->transform());
    rig->transform().SetParent(&cam->transform());  // a cycle is refused
    // The refused call leaves the rig as it was, a root without a parent.
    EXPECT_EQ(rig->transform().parent(), nullptr);
}

TEST_F(ObjectModel, EulerAnglesUseZThenXThenYAndReadBackInRange) {
    struct Case {
        Vector3 euler;
    };
    // Includes a negative angle, which must read back as a non-negative one, and angles above 180.
    const Case cases[] = {{{0, 0, 0}}, {{30, 45, 60}}, {{10, 200, 350}}, {{0, 180, 0}}, {{-20, 0, 0}}};
    for (const Case& c : cases) {
        const Quaternion q = EulerToQuaternion(c.euler);
        const Vector3 back = QuaternionToEuler(q);
        const Quaternion again = EulerToQuaternion(back);
        // Compares turns, not angles, because different angle triples can describe the same turn.
        // The absolute value is needed as q and -q are the same rotation too.
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // z applied first: a point on x turned 90 about z lands on y, then 90 about y leaves it on y.
    const Vector3 p = EulerToQuaternion({0, 90, 90}) * Vector3(1, 0, 0);
    // With y applied first the point would go to the z axis, where the turn about z leaves it, and
    // p.y would be 0.
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

// The same turn the long way: all three sines and cosines, whatever the angles.
Quaternion EulerByTrig(Vector3 e) {
    const Quaternion qx = glm::angleAxis(e.x * Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(e.y * Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(e.z * Deg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first, so this is z, then x, then y, the order that
    // EulerToQuaternion must match.
    return qy * qx * qz;
}

TEST_F(ObjectModel, EulerTurnsAboutOneAxisKeepEveryBitOfTheFullFormula) {
    // Physics reads these rotations, so the short way for zero angles must not move a bit; -0 has
    // its own sign in the product.
    const Vector3 cases[] = {{0, 0, 0},      {0, 0, 37.5f}, {0, 123.4f, 0},    {271.3f, 0, 0},  {-0.0f, 0, 45},
                             {0, -0.0f, 90}, {0, 0, -0.0f}, {-0.0f, -0.0f, 0}, {12, 0, 359.9f}, {30, 45, 60}};
    for (const Vector3& e : cases) {
        const Quaternion got = EulerToQuaternion(e);
        const Quaternion want = EulerByTrig(e);
        // Compares the bits because == on floats takes 0 and -0 as equal and would miss a lost
        // sign.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got[i]), std::bit_cast<std::uint32_t>(want[i]))
                << "(" << e.x << ", " << e.y << ", " << e.z << ") component " << i;
    }
}

// Leaves Update and LateUpdate empty; counts its physics steps.
class StepCounter : public Component {
public:
    int steps = 0;

protected:
    void FixedUpdate() override { ++steps; }
};

// Counts its Updates and writes its tag to the journal.
class Ticker : public Component {
public:
    explicit Ticker(std::string tag) : tag(std::move(tag)) {}
    std::string tag;

protected:
    void Update() override { journal.push_back(tag); }
};

TEST_F(ObjectModel, ComponentsWithEmptyHooksStayOutOfTheWayOfTheirNeighbours) {
    // Empty hooks are passed over after their first call; the busy neighbours must keep their
    // hooks and their order while the lists are compacted around removed entries.
    GameObject* go = GameObject::Create("a");
    // The idle components stand before and between the tickers, so passing over them shifts the
    // places of their busy neighbours.
    auto* idleA = go->AddComponent<StepCounter>();
    go->AddComponent<Ticker>("t1");
    auto* idleB = go->AddComponent<StepCounter>();
    auto* t2 = go->AddComponent<Ticker>("t2");
    go->AddComponent<Ticker>("t3");
    Frames(3);
    EXPECT_EQ(Take(), (Journal{"t1", "t2", "t3", "t1", "t2", "t3", "t1", "t2", "t3"}));
    EXPECT_GT(idleA->steps, 0) << "an empty Update does not stop FixedUpdate";
    // Both were enabled over the same frames, so they must have had the same steps.
    EXPECT_EQ(idleA->steps, idleB->steps);

    idleA->SetEnabled(false);  // removed: the next compaction moves every entry behind it
    t2->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Take(), (Journal{"t1", "t3"}));
    t2->SetEnabled(true);
    idleA->SetEnabled(true);
    const int before = idleA->steps;
    Frames(3);
    // A component that is enabled again joins at the end, so t2 now runs after t3 although it was
    // added before it.
    EXPECT_EQ(Take(), (Journal{"t1", "t3", "t2", "t1", "t3", "t2", "t1", "t3", "t2"}));
    // Three frames are long enough for at least one physics step, so the count must have grown.
    EXPECT_GT(idleA->steps, before) << "re-enabled, it steps again";
}

TEST_F(ObjectModel, FocusAndPauseReachEveryActiveComponent) {
    struct Listener : Component {
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    };
    auto* on = GameObject::Create("on")->AddComponent<Listener>();
    GameObject* off = GameObject::Create("off");
    auto* sleeping = off->AddComponent<Listener>();
    // Deactivated only after its component was added, so the component has already woken and is
    // kept out only by being inactive now.
    off->SetActive(false);
    Engine::SetFocus(false);
    Engine::SetPause(true);
    Engine::SetPause(false);
    Engine::SetFocus(true);
    // No frame runs between the calls and this check, so the hooks must be called directly from
    // SetFocus and SetPause, in call order.
    EXPECT_EQ(on->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(sleeping->seen.empty());
}

}  // namespace
