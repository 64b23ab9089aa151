// The persistent singleton bases and the logging fronts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "platform/CVSingleton.h"
#include "platform/Log.h"
#include "platform/MyDebug.h"
#include "platform/Singleton.h"
#include "support/EngineFixture.h"

// Each test uses its own type: the flags of a singleton class live for the whole process.
namespace CV {
// Each class passes itself as the template argument and so gets its own base class with its own
// flags. Destroying DoomedService therefore cannot spoil the test of FreshService.
class FreshService : public CVSingleton<FreshService> {};
class PlacedService : public CVSingleton<PlacedService> {};
class DoomedService : public CVSingleton<DoomedService> {};
class SelfAskingService : public CVSingleton<SelfAskingService> {
public:
    SelfAskingService* seenInAwake = nullptr;

protected:
    // Runs while the outer Instance() call is still creating the object. The nested call has to
    // find this instance; otherwise it would give null or start a second creation.
    void Awake() override { seenInAwake = Instance(); }
};
}  // namespace CV

class LoudFresh : public Singleton<LoudFresh> {};
class LoudTwice : public Singleton<LoudTwice> {};
class LoudDoomed : public Singleton<LoudDoomed> {};

using namespace kx;

namespace {

class Singletons : public EngineTest {};

// Looks in both scenes, because a placed instance sits in the active scene and a created one in
// the persistent scene. Each comparison adds 0 or 1.
int ObjectsNamed(const std::string& name) {
    int n = 0;
    for (Scene* s : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()})
        for (int i = 0; i < s->objectCount(); ++i) n += s->objectAt(i)->name() == name;
    return n;
}

TEST_F(Singletons, FirstUseCreatesOnePersistentNamedObject) {
    CV::FreshService* a = CV::FreshService::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject().name(), "(singleton) CV.FreshService");
    EXPECT_EQ(&a->gameObject().scene(), &SceneManager::PersistentScene());
    EXPECT_EQ(CV::FreshService::Instance(), a);
    EXPECT_EQ(ObjectsNamed("(singleton) CV.FreshService"), 1);
}

TEST_F(Singletons, AnInstancePlacedInTheSceneIsAdopted) {
    // Placed before the first Instance() call, which then has something to find. The zero count
    // below shows that no extra object was made beside it.
    auto* placed = GameObject::Create("time service")->AddComponent<CV::PlacedService>();
    EXPECT_EQ(CV::PlacedService::Instance(), placed);
    EXPECT_EQ(ObjectsNamed("(singleton) CV.PlacedService"), 0);
}

TEST_F(Singletons, AfterDestructionInstanceStaysNullForGood) {
    CV::DoomedService* s = CV::DoomedService::Instance();
    Destroy(&s->gameObject());
    // Destroy is deferred, so a frame has to run before the instance is really gone.
    Frames(1);
    EXPECT_EQ(CV::DoomedService::Instance(), nullptr);
    // PlacedService shows that a placed component is normally adopted; once an instance has been
    // destroyed, even that no longer brings the singleton back.
    GameObject::Create("late")->AddComponent<CV::DoomedService>();
    EXPECT_EQ(CV::DoomedService::Instance(), nullptr);
}

TEST_F(Singletons, AnInstanceAskedForDuringItsOwnAwakeIsTheOneBeingMade) {
    CV::SelfAskingService* s = CV::SelfAskingService::Instance();
    EXPECT_EQ(s->seenInAwake, s);
    EXPECT_EQ(ObjectsNamed("(singleton) CV.SelfAskingService"), 1);
}

TEST_F(Singletons, TheLoggingSingletonReportsWhatItDoes) {
    {
        // Each block has its own capture, so the line counts below cover that block alone.
        LogCapture log;
        LoudFresh* s = LoudFresh::Instance();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(
            log.Lines()[0].text,
            "[Singleton] An instance of LoudFresh is needed in the scene, so '(singleton) LoudFresh (GameObject)' "
            "was created with DontDestroyOnLoad.");
    }
    {
        GameObject::Create("one")->AddComponent<LoudTwice>();
        // A second instance is an error in the log but not a failure for the caller, who still
        // gets the first one created.
        GameObject::Create("two")->AddComponent<LoudTwice>();
        LogCapture log;
        LoudTwice* s = LoudTwice::Instance();
        EXPECT_EQ(s->gameObject().name(), "one");
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text,
                  "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning "
                  "the scene might fix it.");
    }
    {
        // Adopting a placed object logs its name, unlike the creation message in the first block.
        GameObject::Create("only")->AddComponent<LoudDoomed>();
        LogCapture log;
        LoudDoomed* s = LoudDoomed::Instance();
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[Singleton] Using instance already created: only"}));
        Destroy(&s->gameObject());
        Frames(1);
        // Removes the adoption message, so the single line counted next belongs to the call after
        // destruction.
        log.Clear();
        EXPECT_EQ(LoudDoomed::Instance(), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text,
                  "[Singleton] Instance 'LoudDoomed' already destroyed on application quit. Won't create again - "
                  "returning null.");
    }
}

TEST_F(Singletons, LoggingFronts) {
    LogCapture log;
    MyDebug::LogRed("red");
    MyDebug::LogBlue("blue");
    MyDebug::LogGreen("green");
    MyDebug::LogWhite("white");
    // With false the text goes out unchanged; with true, further down, a time is put in front of
    // it.
    MyDebug::LogGray("plain", false);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"red", "blue", "green", "white", "plain"}));
    log.Clear();

    // Loading a scene restarts the time that the timed message shows. Thirty frames of 1/60 s then
    // make 0.5 s.
    SceneManager::Register(0, "S", [](Scene&) {});
    SceneManager::LoadScene(0);
    Frames(30);  // half a second since the scene was loaded
    MyDebug::LogGray("timed", true);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    // Only the first three characters are compared, which leaves further digits of the summed
    // frame times open.
    EXPECT_EQ(log.Lines()[0].text.substr(0, 3), "0.5");
    // " timed" is six characters long. A text shorter than that would make substr throw, not just
    // fail the comparison.
    EXPECT_EQ(log.Lines()[0].text.substr(log.Lines()[0].text.size() - 6), " timed");
    log.Clear();

    // Unlike MyDebug, this front writes nothing, not even for Error. The capture was cleared just
    // above, so a single line from these calls would fail the test.
    Log::Info("x");
    Log::Warning("x");
    Log::Error("x");
    Log::Red("x");
    Log::Green("x");
    Log::Blue("x");
    Log::Yellow("x");
    Log::White("x");
    Log::Magenta("x");
    Log::Black("x");
    Log::WithSize("x", 12);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
