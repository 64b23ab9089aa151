// Waiting routines: their clocks, and how they end with their owner.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

// Counts how many routine frames are alive, so a stopped routine is seen to release its locals.
struct Alive {
    // One counter is shared by every routine frame in the test program, so SetUp must put it back
    // to zero.
    static inline int count = 0;
    Alive() { ++count; }
    ~Alive() { --count; }
    Alive(const Alive&) = delete;
};

class Waiter : public Component {
public:
    int steps = 0;
    // Negative means not finished. The clocks start at zero, so any time written here is told
    // apart from the initial -1.
    float doneAt = -1;
    bool flag = false;

    Routine Scaled(float s) {
        // Lives in the coroutine frame, so the count drops when the routine finishes and also when
        // its frame is destroyed while still waiting.
        Alive alive;
        co_await WaitForSeconds(s);
        doneAt = Time::time();
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        doneAt = static_cast<float>(Time::realtimeSinceStartup());
    }
    Routine Ticks() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    Routine UntilFlag() {
        // The lambda captures this and reads flag at each check, so a test can change flag between
        // frames and steer the routine.
        co_await WaitUntil([this] { return flag; });
        ++steps;
        co_await WaitWhile([this] { return flag; });
        ++steps;
    }
    Routine DeactivatesItself() {
        Alive alive;
        ++steps;
        // Called from inside the routine that the deactivation ends. The frame is still executing
        // here, so it can be released only once control reaches the next wait.
        gameObject().SetActive(false);
        ++steps;  // runs on to the next wait
        co_await NextFrame();
        ++steps;  // never reached
    }
    Routine Chain(RoutineHandle inner) {
        co_await WaitFor(inner);
        doneAt = Time::time();
    }
};

class Routines : public EngineTest {
protected:
    Waiter* w = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        // Zeroed before any routine starts, so a frame counted by an earlier test cannot shift the
        // checks.
        Alive::count = 0;
        w = GameObject::Create("w")->AddComponent<Waiter>();
    }
};

TEST_F(Routines, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    struct Case {
        float timeScale;
        bool realtime;
        int framesUntilDone;  // at 1/60 s per frame, waiting 0.5 s
    };
    // Half a second is 30 frames at 1/60 s. At half scale the scaled clock gains only 1/120 s a
    // frame, so 60 are needed, while the realtime waits stay at 30 even with the scale at zero.
    const Case cases[] = {{1.0f, false, 30}, {0.5f, false, 60}, {0.5f, true, 30}, {0.0f, true, 30}};
    for (const Case& c : cases) {
        // Each case needs a new Waiter, because the loop below stops on doneAt and the previous
        // case left it set.
        SetUp();
        Time::timeScale = c.timeScale;
        w->StartRoutine(c.realtime ? w->Realtime(0.5f) : w->Scaled(0.5f));
        int frames = 0;
        // The limit of 200 is well past the longest expected wait of 60, and turns a wait that
        // does not end into a failure instead of a hang.
        while (w->doneAt < 0 && frames < 200) {
            Frames(1);
            ++frames;
        }
        // Float steps of 1/60 may land a frame either side of the exact count.
        EXPECT_NEAR(frames, c.framesUntilDone, 1) << "scale " << c.timeScale << " realtime " << c.realtime;
    }
}

TEST_F(Routines, ARoutineRunsAtOnceToItsFirstWaitThenOncePerFrame) {
    w->StartRoutine(w->Ticks());
    // StartRoutine itself runs the body up to the first co_await, which gives one step before any
    // frame. The three frames then add one each, making four.
    EXPECT_EQ(w->steps, 1);
    Frames(3);
    EXPECT_EQ(w->steps, 4);
}

TEST_F(Routines, PredicatesAreCheckedFromTheNextFrame) {
    w->StartRoutine(w->UntilFlag());
    Frames(2);
    EXPECT_EQ(w->steps, 0);
    w->flag = true;
    Frames(1);
    // The first wait has ended and the routine now stands at WaitWhile, which holds as long as
    // flag stays true, so the next frame adds nothing.
    EXPECT_EQ(w->steps, 1);
    Frames(1);
    EXPECT_EQ(w->steps, 1);
    w->flag = false;
    Frames(1);
    EXPECT_EQ(w->steps, 2);
    // Running off the end of the coroutine takes it out of the scheduler without a stop call.
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(Routines, DeactivationDestroyAndStopEndRoutinesAndReleaseTheirFrames) {
    // Deactivating the object.
    w->StartRoutine(w->Scaled(10));
    EXPECT_EQ(Alive::count, 1);
    w->gameObject().SetActive(false);
    EXPECT_EQ(Alive::count, 0);
    w->gameObject().SetActive(true);
    // 700 frames are about 11.7 s, past the 10 s wait, so a routine that had survived or been
    // revived by the reactivation would have written doneAt.
    Frames(700);
    EXPECT_LT(w->doneAt, 0);

    // Disabling the component alone does not stop it.
    w->StartRoutine(w->Scaled(0.1f));
    w->SetEnabled(false);
    // The 0.1 s wait takes about 6 frames, so 10 leave some slack.
    Frames(10);
    EXPECT_GT(w->doneAt, 0);
    w->SetEnabled(true);

    // StopRoutine and StopAllRoutines.
    RoutineHandle h = w->StartRoutine(w->Scaled(10));
    EXPECT_TRUE(h.IsRunning());
    w->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    w->StartRoutine(w->Scaled(10));
    // Two routines of different kinds are running, so the zero count below shows that the call
    // ends more than the latest one.
    w->StartRoutine(w->Ticks());
    w->StopAllRoutines();
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);

    // Destroying the owner.
    w->StartRoutine(w->Scaled(10));
    Destroy(&w->gameObject());
    // Destroy is deferred, so the owner and its routine go away during this frame and not at the
    // call.
    Frames(1);
    EXPECT_EQ(Alive::count, 0);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(Routines, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    RoutineHandle h = w->StartRoutine(w->DeactivatesItself());
    EXPECT_EQ(w->steps, 2);
    // The deactivation happened during the first run, so the routine has already ended when
    // StartRoutine returns its handle.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Alive::count, 0);
    w->gameObject().SetActive(true);
    Frames(2);
    // Reactivating the object does not resume the ended routine: the third increment stays
    // unreached.
    EXPECT_EQ(w->steps, 2);
}

TEST_F(Routines, AnInactiveObjectCannotStartARoutine) {
    w->gameObject().SetActive(false);
    // The handle converts to false, and steps stays 0 because the body does not run even to its
    // first wait.
    EXPECT_FALSE(w->StartRoutine(w->Ticks()));
    EXPECT_EQ(w->steps, 0);
    EXPECT_EQ(Alive::count, 0);
}

TEST_F(Routines, ARoutineCanWaitForAnotherAndForASceneLoad) {
    RoutineHandle inner = w->StartRoutine(w->Scaled(0.25f));
    auto* other = GameObject::Create("o")->AddComponent<Waiter>();
    // The waiting routine belongs to another object, so one owner's routine can wait on another's.
    other->StartRoutine(other->Chain(inner));
    // 0.25 s is 15 frames. The other five cover rounding and the frame in which the waiting
    // routine resumes.
    Frames(20);
    EXPECT_GT(other->doneAt, 0.24f);

    int loaded = 0;
    SceneManager::Register(1, "Next", [&](Scene&) { ++loaded; });
    struct Loader : Component {
        bool done = false;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync("Next");
            // Holds the loaded scene back until the flag is set again about 6 frames later, so
            // activation falls inside the ten frames run below.
            op->allowSceneActivation = false;
            co_await WaitForSeconds(0.1f);
            op->allowSceneActivation = true;
            co_await WaitFor(op);
            done = true;  // not reached: this object belonged to the old scene
        }
    };
    GameObject* keeper = GameObject::Create("keeper");
    // The load removes the objects of the old scene. Persistence keeps this one, so its routine
    // lives through the activation and can go on to set done.
    DontDestroyOnLoad(keeper);
    auto* loader = keeper->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    Frames(10);
    EXPECT_EQ(loaded, 1);
    // Gives the routine one more frame to notice that the operation has finished.
    Frames(1);
    EXPECT_TRUE(loader->done) << "a persistent loader sees the load finish";
}

}  // namespace
