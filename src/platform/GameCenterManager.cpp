/*
 * Stands between the game and a game-services platform, which it is either given or creates on
 * first use. The expected order is Configure, InitPlatform, Authenticate, then scores and the
 * leaderboard screen. InitPlatform settles _serviceAvailable, which Authenticate obeys; reporting
 * and showing depend instead on whether the player is signed in. A mark in the protected store
 * carries the outcome of an unusable platform from one start to the next.
 */
#include "platform/GameCenterManager.h"

#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"
#include "engine/services/gameservices/GameServices.h"
#include "engine/services/gameservices/LocalGameServices.h"
#include "engine/store/ProtectedStore.h"
#include "platform/MyDebug.h"

namespace CV {

GameCenterManager::GameCenterManager() {
    // One identifier fills both platform fields. If the setting is empty, the entry still exists
    // but ReportScore skips it.
    const std::string id = kx::AppSettings::Get().GetString("leaderboard.highLevel");
    _leaderboards.push_back({"HIGH_LEVEL", id, id});
}

GameCenterManager::~GameCenterManager() = default;

void GameCenterManager::Log(const std::string& text) { MyDebug::Log(text); }

// Null leaves the current choice alone; it does not clear it.
void GameCenterManager::Configure(kx::IGameServices* services, kx::ProtectedStore* store) {
    if (services != nullptr) services_ = services;
    if (store != nullptr) store_ = store;
}

// services_ may point to a configured platform or to the one owned here; only the latter is
// destroyed with the manager.
kx::IGameServices& GameCenterManager::services() {
    if (services_ == nullptr) {
        ownServices_ = std::make_unique<kx::LocalGameServices>(kx::LocalGameServices::DefaultFile());
        services_ = ownServices_.get();
    }
    return *services_;
}

kx::ProtectedStore* GameCenterManager::protectedStore() {
    // storeTried_ limits opening to one attempt. Without it, a failed open would leave store_ null
    // and be repeated on every call.
    if (store_ == nullptr && !storeTried_) {
        storeTried_ = true;
        ownStore_ = kx::ProtectedStore::Open(kx::Paths::dataDir() / "protected.db",
                                             kx::AppSettings::Get().GetString("protected.secret"));
        store_ = ownStore_.get();
    }
    return store_;
}

bool GameCenterManager::IsPlayServicesAvailable() { return services().IsAvailable(); }

void GameCenterManager::InitPlatform() {
    Log("GCM: Init platform");
    kx::ProtectedStore* store = protectedStore();
    if (IsPlayServicesAvailable()) {
        Log("GCM: Play service is available");
        _serviceAvailable = true;
        if (store != nullptr && store->Has(kPlayServiceChecked)) store->Remove(kPlayServiceChecked);
    } else {
        Log("GCM: Play service is NOT available");
        // On a first start with an unusable platform the mark is missing, so it is written and
        // activation goes ahead. On the next such start the mark is found and the method returns
        // before Activate, so Authenticate refuses. With no store there is no mark, and each start
        // gets its attempt.
        if (store != nullptr && store->Has(kPlayServiceChecked)) {
            _serviceAvailable = false;
            return;
        }
        // One attempt is allowed even so; a failed write is logged by the store.
        if (store != nullptr) store->SetInt(kPlayServiceChecked, 1);
        _serviceAvailable = true;
    }
    if (kDevelopmentBuild) services().SetDebugLog(true);
    services().Activate();
}

void GameCenterManager::Authenticate(AuthenticateCallback OnAuthenticate) {
    // Calling an empty std::function throws, so a do-nothing callback takes its place and both
    // paths below can call it freely.
    if (!OnAuthenticate) OnAuthenticate = [](bool, const std::string&) {};
    if (!_serviceAvailable) {
        OnAuthenticate(false, std::string(kNoPlayService));
        return;
    }
    services().Authenticate(std::move(OnAuthenticate));
}

// Looks at the pointer instead of calling services(), so merely asking does not create the default
// platform.
bool GameCenterManager::IsAuthenticated() const { return services_ != nullptr && services_->IsAuthenticated(); }

std::optional<std::string> GameCenterManager::Username() const {
    if (services_ == nullptr) return std::nullopt;
    return services_->UserName();
}

void GameCenterManager::ReportScore(const std::string& leaderboardName, long long score) {
    if (!IsAuthenticated()) return;
    const Leaderboard* board = nullptr;
    for (const Leaderboard& b : _leaderboards)
        if (b.name == leaderboardName) {
            board = &b;
            break;
        }
    // An unknown name or an empty identifier ends the report silently; the callback runs only for
    // scores really sent.
    if (board == nullptr || board->androidID.empty()) return;
    Log("GCM: Reporting to LB with ID: " + board->androidID);
    // The answer may come after this manager is gone: the completion keeps what it needs.
    services().ReportScore(score, board->androidID, [leaderboardName](bool success) {
        Log((success ? "GCM: Score reported to " : "GCM: Score NOT reported to ") + leaderboardName);
    });
}

void GameCenterManager::ShowLeaderboard() {
    if (!IsAuthenticated()) return;
    services().ShowLeaderboard();
}

}  // namespace CV
