#pragma once
// A launchable player profile on fakes: its own preference and protected stores in a temporary
// folder, a fake clock set in local time, fake reminders, game services, network and browser.
// The time service asks no server (ready within Init) unless a test lists servers.
// Relaunch() is a new start of the app: the world and the singletons go, the stores stay.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/config/RemoteConfig.h"
#include "engine/services/net/Reachability.h"
#include "engine/services/time/Clock.h"
#include "engine/store/ProtectedStore.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "profile/SPrefs.h"
#include "support/EngineFixture.h"
#include "support/FakeBrowser.h"
#include "support/FakeGameServices.h"
#include "support/FakeNotifications.h"
#include "support/TempDir.h"

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
inline std::int64_t DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A local wall-clock moment and the zone's offset from UTC at that moment.
struct LocalTime {
    int year, month, day, hour, minute;
    int offsetHours;
    std::int64_t UtcSeconds() const {
        return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 - offsetHours * 3600;
    }
};

// A listener for the length of a scope (the events are static: they outlive a test).
template <class... Args>
class Listening {
public:
    Listening(kx::Event<Args...>& event, std::function<void(Args...)> f)
        : event_(event), id_(event.Add(std::move(f))) {}
    ~Listening() { event_.Remove(id_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

private:
    kx::Event<Args...>& event_;
    kx::ListenerId id_;
};

class ProfileTest : public EngineTest {
protected:
    TempDir dir;
    kx::FakeClock clock;
    kx::FakeNotifications notes;
    kx::FakeGameServices games;
    kx::FakeReachability network;
    kx::FakeBrowser browser;
    std::unique_ptr<kx::ProtectedStore> store;
    kx::RemoteConfig remote;
    bool haptics = false;

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SPrefs::Open(dir / "prefs.db"));
        store = kx::ProtectedStore::Open(dir / "protected.db", "profile-test-secret");
        ASSERT_TRUE(store);
        UseRemote(R"({"tm.UseServerTime": 0})");
        SetLocal({2024, 3, 9, 12, 0, 1});
    }
    void TearDown() override {
        EngineTest::TearDown();
        RSettings::Reset();
        SPrefs::Close();
    }

    void UseRemote(const std::string& json) {
        remote = kx::RemoteConfig::FromString(json, "test remote");
        RSettings::Reset();
        RSettings::SetService(&remote);
    }
    void SetLocal(const LocalTime& t) {
        clock.SetUtcMillis(t.UtcSeconds() * 1000);
        clock.SetLocalOffsetSeconds(t.offsetHours * 3600);
    }
    ProfileServices Services() {
        ProfileServices s;
        s.clock = &clock;
        s.notifications = &notes;
        s.gameServices = &games;
        s.reachability = &network;
        s.browser = &browser;
        s.protectedStore = store.get();
        s.hapticsSupported = [this] { return haptics; };
        return s;
    }
    DataManager* Launch() {
        DataManager::SetServices(Services());
        return DataManager::Init();
    }
    DataManager* Relaunch() {
        kx::Engine::Reset();
        return Launch();
    }
    DataManager* LaunchAt(const LocalTime& t) {
        SetLocal(t);
        return Relaunch();
    }
};
