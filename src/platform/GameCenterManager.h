#pragma once
// The leaderboard service: decides whether the game-services platform can be used, signs the
// player in, reports scores to the leaderboards named by the game and opens the platform's
// leaderboard screen. One per process (Instance), kept across scene loads. Log lines start with
// "GCM: " and go through MyDebug. Main thread only.
//
// Availability is decided once per start (InitPlatform). A platform found unusable is still
// offered one sign-in: "PlayServiceChecked" in the protected store remembers that it was, so the
// next starts skip it until the platform is usable again.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CVSingleton.h"

namespace kx {
class IGameServices;
class ProtectedStore;
}  // namespace kx

namespace CV {

class GameCenterManager : public CVSingleton<GameCenterManager> {
public:
    struct Leaderboard {
        std::string name;       // the name the game uses ("HIGH_LEVEL")
        std::string iosID;      // identifiers issued by the platforms
        std::string androidID;  // the one this game reports to
    };
    using AuthenticateCallback = std::function<void(bool success, const std::string& message)>;

    static constexpr std::string_view kPlayServiceChecked = "PlayServiceChecked";
    static constexpr std::string_view kNoPlayService = "GCM: No Play service";
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif

    // _leaderboards starts with "HIGH_LEVEL", its identifier from the app setting
    // "leaderboard.highLevel".
    GameCenterManager();
    ~GameCenterManager() override;

    // Call before InitPlatform to choose the platform and the store (both must outlive the
    // manager; null keeps the default). Defaults: kx::LocalGameServices at its default file, and a
    // protected store at <data dir>/protected.db under the app setting "protected.secret" (the
    // time service's file). Without a store "PlayServiceChecked" is not kept.
    void Configure(kx::IGameServices* services, kx::ProtectedStore* store);

    void InitPlatform();
    // Signs in when the platform is usable; otherwise OnAuthenticate(false, "GCM: No Play service")
    // at once.
    void Authenticate(AuthenticateCallback OnAuthenticate);
    bool IsAuthenticated() const;
    // Empty while not signed in.
    std::optional<std::string> Username() const;
    // Only while signed in, and only to a listed leaderboard with an identifier.
    void ReportScore(const std::string& leaderboardName, long long score);
    void ShowLeaderboard();
    // The platform's own availability test.
    bool IsPlayServicesAvailable();

    std::vector<Leaderboard> _leaderboards;
    bool serviceAvailable() const { return _serviceAvailable; }

    // The platform and the store in use (made on first use if not configured); null store when
    // none could be opened.
    kx::IGameServices& services();
    kx::ProtectedStore* protectedStore();

private:
    static void Log(const std::string& text);

    bool _serviceAvailable = false;
    kx::IGameServices* services_ = nullptr;
    kx::ProtectedStore* store_ = nullptr;
    std::unique_ptr<kx::IGameServices> ownServices_;
    std::unique_ptr<kx::ProtectedStore> ownStore_;
    bool storeTried_ = false;
};

}  // namespace CV
