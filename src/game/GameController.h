#pragma once
// The hub of a run: one per "Game" scene, loaded afresh for every run. It sets the run up (gun,
// camera geometry, course, tutorial), drives it each frame (pips, time scale, run clock, camera
// follow, touches, screen wrap) and each physics step (fall test, course pieces, speed limits),
// and owns the run's counters and state. Its operations are spread over four sources:
// GameController.cpp (set-up, loops, input, camera, wrap, focus), Shooting.cpp (the gun, shots,
// effects, the stone thrower), CourseStreaming.cpp (the course) and RunOutcome.cpp (pick-ups,
// game over, revive, finish, leaving).
//
// Units: world units and seconds of run time (the sum of scaled frame times). The course plane is
// z = 0; the camera rig stands at z = -cameraOffsetZ.
//
// Traps:
// - Every configured reference must be set by the scene builder before the scene is complete.
// - The course set-up seeds the engine's global generator with curLevel + 1; the room colours are
//   drawn before that, so they vary from run to run while the course repeats.
// - Touches are skipped while kx::InputCapture::blocked() (an advert is up).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "level/Guns.h"

namespace kx {
class GameObject;
class Material;
class Rigidbody;
class Template;
class TemplateLibrary;
class Transform;
}  // namespace kx

class AudioController;
class Balk;
class Bullet;
class Coin;
class ContinueController;
class DataManager;
class Flipper;
class GameBulletsScript;
class GiraNotif;
class GlobalSplash;
class Gun;
class Jumper;
class LevelGenerator;
class Mover;
class ObjectController;
class Placement;
class Rooms;
class Rotator;
class Section;
struct Sections;
class TutorController;
class UIGameController;

class GameController : public kx::Component {
public:
    // The design's spelling of "Undefined" is kept on purpose.
    enum class GameState { Undefind = 0, Tutorial = 1, Playing = 2, Pause = 3, GameOver = 4 };
    enum class GameType { Undefind = 0, Maps = 1, Random = 2 };

    static constexpr int kFrameRate = 60;
    static constexpr float kJumperGuard = 0.1f;      // seconds of run time between two bounces
    static constexpr float kJumperImpulse = 20.0f;   // along the pad's up direction
    static constexpr float kSideSpeed = 2.0f;        // units/s; faster sideways motion is bled
    static constexpr float kSideBleed = 0.4f;        // per physics step
    static constexpr float kRiseBleed = 2.0f;        // per physics step, above shootForce
    static constexpr int kHidePips = 100;            // BulletsCountChanged value that hides the pips
    static constexpr float kStrandedSeconds = 2.0f;  // at rest with no bullets this long ends the run
    static constexpr float kRestSpeed = 0.05f;       // units/s
    static constexpr float kRestTurn = 3.0f;         // degrees/s

    // The controller of the current run (the first one made); null between runs.
    static GameController* instance();

    // --- Configured with the scene.
    TutorController* tutorController = nullptr;
    const Sections* sections = nullptr;
    Guns* guns = nullptr;
    Rooms* rooms = nullptr;
    LevelGenerator* lg = nullptr;
    ContinueController* cc = nullptr;
    const kx::TemplateLibrary* templates = nullptr;  // resolves wall and decoration names of `sections`
    kx::Transform* cameraTR = nullptr;               // camera rig; the main camera is its child
    float cameraShakeCoeff = 0.2f;
    kx::Transform* proj = nullptr;  // shadow projector
    std::shared_ptr<kx::Material> projMat;
    GameBulletsScript* gunBullets = nullptr;
    const kx::Template* stoneTemplate = nullptr;
    GiraNotif* giraNotif = nullptr;
    std::vector<kx::GameObject*> shells;  // children of the camera
    kx::GameObject* starFX = nullptr;
    std::vector<kx::GameObject*> bulletsFX;
    std::vector<kx::GameObject*> coinsFX;
    kx::GameObject* confettiFX = nullptr;
    Guns::GunType gunType = Guns::GunType::Undefined;  // debug: replaces the player's gun
    bool unlimitBullets = false;                       // debug
    bool makeWalls = true;
    float timeD = 1.0f;  // debug time scale, applied when it changes

    GameState gState = GameState::Undefind;
    GameType gType = GameType::Undefind;
    float maxOffsetX = 0;  // half the visible width at the course plane

    // --- Run state.
    DataManager* dm = nullptr;
    AudioController* ac = nullptr;
    GlobalSplash* gs = nullptr;
    UIGameController* gUI = nullptr;
    Gun* mGun = nullptr;
    kx::Transform* mGunTR = nullptr;
    Gun* mGunCopyL = nullptr;
    Gun* mGunCopyR = nullptr;
    kx::Transform* mGunCopyLTR = nullptr;
    kx::Transform* mGunCopyRTR = nullptr;
    kx::Transform* cameraMainTR = nullptr;
    float cameraOffsetZ = 0;
    float frustumHeight = 0;
    kx::Vector3 newCameraPos{0.0f};
    float cameraPosY = 0;
    float maxCameraPosY = 0;
    float globalGameTime = 0;
    float touchTime = -100.0f;
    bool firstTap = false;
    bool stoneActive = false;
    int bullets = 0;
    int coins = 0;
    int stars = 0;
    bool vibroMuted = false;
    kx::Vector3 gunVelocity{0.0f};
    float TimeD = 1.0f;

    // Shots and effects.
    std::vector<float> shellsTime;
    int shellsCount = 0;
    std::vector<float> bulletsFXTime;
    int bulletsFXCount = 0;
    std::vector<float> coinsFXTime;
    int coinsFXCount = 0;
    std::array<kx::Vector3, 3> shellPath{};
    kx::Vector3 shellRot{0.0f};
    kx::Vector3 shootVec{0.0f};

    // Outcome.
    float jumpTouchTime = 0;
    Jumper* tempJumper = nullptr;

    // Course.
    std::vector<kx::Transform*> wallsInWait, wallsInUse;
    std::vector<kx::Transform*> frontsInWait, frontsInUse;
    std::vector<std::vector<Section*>> sectionsInWait;
    std::vector<Section*> sectionsInUse;
    std::vector<Coin*> coinsObj;
    std::vector<Bullet*> bulletsObj;
    std::vector<Mover*> movers2Obj, movers3Obj, movers4Obj;
    std::vector<Rotator*> rotators2Obj, rotators3Obj, rotators4Obj;
    std::vector<Rotator*> rotatorsTwo2Obj, rotatorsTwo3Obj, rotatorsTwo4Obj;
    std::vector<Jumper*> jumpersObj;
    std::vector<Flipper*> flipersObj;
    std::vector<Balk*> balksObj;
    float wallsMax = 0;
    float wallsMin = 0;
    int maxHeight = 0;
    int minHeight = 0;
    int curWallIndex = -4;
    float sectionsMax = 0;
    int curLevel = 0;
    int curLevelIndex = -1;
    int maxFloors = 0;
    int curFloor = 0;
    std::vector<int> sectionPercents;
    std::array<int, 3> starSections{};
    int bulletIndex = 0;
    int curBulletIndex = 0;

    GameController();
    ~GameController() override;

    // --- Session (GameController.cpp).
    void EndTutor();
    void TutorShoot();
    // The camera jolts against `vec` by cameraShakeCoeff and settles over 0.1 s.
    void ShakeCamera(kx::Vector3 vec);
    // Part of set-up: effect timers, gameWin cleared, room colours.
    void Vars();

    // --- Gun and shooting (Shooting.cpp).
    void CreateGun();
    void Shoot();
    void AfterShoot(kx::Vector3 vec);
    void MakeShell(kx::Vector3 pos);
    void MakeBulletFX(kx::Vector3 pos);
    void MakeCoinFX(kx::Vector3 pos);
    void MakeStarFX(kx::Vector3 pos);
    void AddBullets(kx::GameObject& bullet);
    // The HUD's "left/magazine" label, for shots, refills and revives.
    void UpdateBulletsLabel();
    void PrepareForStone();

    // --- Course (CourseStreaming.cpp).
    void ChooseArenaSetup();
    void MakeWalls();
    void AddOneWall();
    void RemoveOneWall();
    float pieceHeight() const;

    // --- Outcome (RunOutcome.cpp).
    void PickCoin(kx::GameObject& coin);
    void PickStar(kx::GameObject& star);
    void PickJump(kx::GameObject& jump);
    void PickBlock(kx::GameObject& block);
    void MakeContact();
    void GameOver();
    void Revive(bool forCoins);
    void NextLvl();
    void CloseGameToStart();
    void ReloadScene();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void CorrectCamera();
    void CheckTouches();
    void UpdCopies();
    void CheckGun();
    void LimitSpeed();
    void CheckStranded();

    Gun* MakeGunCopy();
    kx::Routine StoneThrower();
    void MakeStones();
    kx::Routine ThrowStone(float rPosX);
    void RestartBurst(kx::GameObject& fx, kx::Vector3 pos);

    void AddOneSection();
    void AddOneFront();
    void RemoveOneSection();
    void RemoveOneFront();
    kx::GameObject* CreateNewObject(const std::string& templateName);
    template <class T>
    void FillPool(std::vector<T*>& pool, const std::string& templateName, int count);
    void ParseSections();
    void FillPools();
    void PlaceObjects(Section& s);
    void PlaceBullets(Section& s);
    void PlaceStar(float x, float y);
    void PlaceCoinInSection(kx::Vector3 p, kx::Vector3 r, Section& s);
    void PlaceBalkInSection(kx::Vector3 p, Section& s);
    void PlaceJumperInSection(kx::Vector3 p, kx::Vector3 r, Section& s);
    void PlaceFliperInSection(kx::Vector3 p, Section& s);
    void PlaceMoverInSection(std::vector<Mover*>& pool, kx::Vector3 p, const Placement& at, Section& s);
    void PlaceRotatorInSection(std::vector<Rotator*>& pool, kx::Vector3 p, float speed, Section& s);

    kx::Routine Settle();
    kx::Routine ToStart();
    kx::Routine FinishFog();
    kx::Routine ZeroPatronsFog();
    kx::Routine HideLater(kx::GameObject* block);

    std::vector<std::unique_ptr<Section>> sectionRecords_;  // every parsed section, owned for the run
    bool leaving_ = false;                                  // the way back to the menu has begun
    float strandedTime_ = 0;                                // seconds at rest with an empty magazine
    kx::ListenerId closedListener_ = 0;
    kx::ListenerId reviveListener_ = 0;
    // Stones fall for a few seconds, one every five or more: two made at set-up always suffice.
    static constexpr int kStonePool = 2;
    std::vector<kx::GameObject*> stones_;
};
