// The course: wall pieces stacked ahead of the gun and dropped behind it, a section (a room of
// pooled obstacles and pick-ups) per floor, front decorations, the exit and the stars, and the
// room colours of the run.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateLibrary.h"
#include "game/Balk.h"
#include "game/Bullet.h"
#include "game/Coin.h"
#include "game/Flipper.h"
#include "game/GameController.h"
#include "game/Jumper.h"
#include "game/Mover.h"
#include "game/Rotator.h"
#include "level/ContentError.h"
#include "level/CoursePools.h"
#include "level/LevelGenerator.h"
#include "level/Rooms.h"
#include "level/Section.h"
#include "level/Sections.h"
#include "profile/DataManager.h"

namespace {

// Copies built of each wall and front template. They are reused in turn, so this limits how many
// can stand at once.
constexpr int kPiecesPerTemplate = 5;
constexpr float kFrontZ = -5.0f;
constexpr float kAboveLastSection = 2.0f;  // the exit and the confetti stand this far above it
const kx::Vector3 kPoolTurn{0.0f, 180.0f, 0.0f};

// The first idle object of a pool; null when every one is placed.
template <class T>
T* FirstIdle(const std::vector<T*>& pool) {
    // The object is not claimed here: the caller must set `busy`, or the next search returns the
    // same one.
    for (T* o : pool)
        if (!o->busy) return o;
    return nullptr;
}

}  // namespace

float GameController::pieceHeight() const { return sections->pieceHeight(); }

// Draws a colour setup and stores it as r + 1, so a stored index of 0 means that none has been
// chosen yet.
void GameController::ChooseArenaSetup() {
    if (!rooms || !dm) return;
    int r = kx::Random::Range(0, rooms->sceneSetups);
    if (dm->curArenaTheSame && dm->curArenaIndex == r) {
        static constexpr int kReplace[] = {0, 3, 4, 2, 1, 3};
        // Reached when the previous call recorded a match and this draw matches again. No entry
        // from 1 to 5 maps to itself: 2 becomes 4, for example.
        if (r >= 1 && r <= 5) r = kReplace[r];
    }
    dm->curArenaTheSame = dm->curArenaIndex == r;
    // The first choice is preset 1 whatever was drawn.
    if (dm->curArenaIndex == 0) {
        dm->curArenaIndex = 1;
        rooms->ColorPreset1();
        return;
    }
    dm->curArenaIndex = r + 1;
    using Preset = void (Rooms::*)();
    static constexpr Preset kPresets[] = {&Rooms::ColorPreset1, &Rooms::ColorPreset2, &Rooms::ColorPreset3,
                                          &Rooms::ColorPreset4, &Rooms::ColorPreset5};
    // A draw outside the regular schemes applies no preset here, although its index is already
    // stored.
    if (r >= 0 && r < Rooms::kRegularSchemes) (rooms->*kPresets[r])();
}

// Prepares the whole run: builds the wall and front pools, settles the floors, exit and stars,
// fills the obstacle pools, then stacks the opening pieces. The later steps rely on the earlier
// ones, and AddOneWall needs all of them.
void GameController::MakeWalls() {
    const float piece = pieceHeight();
    // Counts up to 0 at the fifth piece. The pieces stand at -2, -1, 0, 1 and 2 piece heights, and
    // only the one at 2 may carry a section, which keeps the start clear.
    curWallIndex = -4;
    maxHeight = sections->maxHeight;
    minHeight = sections->minHeight;
    wallsMax = wallsMin = -2.0f * piece;

    const std::size_t wallCount = sections->walls.size() * kPiecesPerTemplate;
    const std::size_t frontCount = sections->fronts.frontTemplates.size() * kPiecesPerTemplate;
    wallsInWait.reserve(wallCount);
    wallsInUse.reserve(wallCount);
    frontsInWait.reserve(frontCount);
    frontsInUse.reserve(frontCount);
    for (const std::string& name : sections->walls)
        for (int k = 0; k < kPiecesPerTemplate; ++k)
            if (kx::GameObject* go = CreateNewObject(name)) wallsInWait.push_back(&go->transform());
    for (const std::string& name : sections->fronts.frontTemplates)
        for (int k = 0; k < kPiecesPerTemplate; ++k)
            if (kx::GameObject* go = CreateNewObject(name)) frontsInWait.push_back(&go->transform());

    if (gType == GameType::Random) {
        // Seeded from the level before the band, floor rolls and pieces are drawn, so these draws
        // start from the same state each time a level is played.
        kx::Random::InitState(static_cast<std::uint32_t>((dm ? dm->curLevel() : 0) + 1));
        const Sections::BandChoice band = sections->ChooseBand(dm ? dm->curLevel() : 0);
        curLevel = band.level;
        curLevelIndex = band.bandIndex;
        maxFloors = band.floors;
        // A first estimate: with curFloor 0 and 10 floors it is 11 pieces up, level with the last
        // floor's wall. AddOneSection corrects it once the top of the last room is known.
        lg->CreateExit(piece * static_cast<float>(maxFloors - curFloor + 1));
        sectionPercents = Sections::DrawFloorRolls(maxFloors);
        lg->CreateStars();
        // Spaces the three stars evenly by floor. For 20 floors: 23 less 2 * 2 is 19, a third of
        // that is 6, so the stars fall on floors 6, 12 and 18.
        const int m = (maxFloors + 3 - 2 * static_cast<int>(0.1f * static_cast<float>(maxFloors + 3))) / 3;
        starSections = {m, 2 * m, 3 * m};
        ParseSections();
        FillPools();
        sections->CheckBands();
    }
    // Must follow the pool filling, because the fifth call may already place a room.
    for (int k = 0; k < 5; ++k) AddOneWall();
}

void GameController::ParseSections() {
    for (const SectionsSettings& group : sections->AllSections) {
        // Every group gets a list, even if it stays empty, so that list g always belongs to group
        // g + 1.
        std::vector<Section*>& list = sectionsInWait.emplace_back();
        list.reserve(group.sectionsType.size());
        for (const TextAsset& asset : group.sectionsType) {
            try {
                // sectionRecords_ owns the sections and the lists hold plain pointers. These stay
                // valid as the vector grows, since each section is allocated separately. A
                // constructor that throws adds no record.
                auto& s = sectionRecords_.emplace_back(std::make_unique<Section>(asset));
                // Room for every object and bullet the section can place, so filling it during
                // play does not reallocate.
                s->activeObjects.reserve(s->sectionObjects.size() + s->bulletPos.size());
                list.push_back(s.get());
            } catch (const ContentError& e) {
                kx::Logger::Error(e.what());  // the run goes on without that room
            }
        }
    }
    sectionsInUse.reserve(sectionRecords_.size());
}

void GameController::FillPools() {
    const Maps& maps = lg->maps;
    FillPool(coinsObj, maps.coin, CoursePools::coins);
    FillPool(bulletsObj, maps.bullet, CoursePools::bullets);
    FillPool(movers2Obj, maps.mover_2, CoursePools::moversEach);
    FillPool(movers3Obj, maps.mover_3, CoursePools::moversEach);
    FillPool(movers4Obj, maps.mover_4, CoursePools::moversEach);
    // Done once per pool through its first mover, with the number of movers actually built;
    // front() may not be called on an empty pool.
    for (const std::vector<Mover*>* pool : {&movers2Obj, &movers3Obj, &movers4Obj})
        if (!pool->empty()) pool->front()->ReserveMotions(static_cast<int>(pool->size()));
    FillPool(rotators2Obj, maps.rotator_2, CoursePools::rotatorsEach);
    FillPool(rotators3Obj, maps.rotator_3, CoursePools::rotatorsEach);
    FillPool(rotators4Obj, maps.rotator_4, CoursePools::rotatorsEach);
    FillPool(rotatorsTwo2Obj, maps.rotator2_2, CoursePools::rotatorsEach);
    FillPool(rotatorsTwo3Obj, maps.rotator2_3, CoursePools::rotatorsEach);
    FillPool(rotatorsTwo4Obj, maps.rotator2_4, CoursePools::rotatorsEach);
    FillPool(jumpersObj, maps.jumper, CoursePools::jumpers);
    FillPool(flipersObj, maps.fliper, CoursePools::flippers);
    FillPool(balksObj, maps.balk, CoursePools::balks);
}

template <class T>
void GameController::FillPool(std::vector<T*>& pool, const std::string& templateName, int count) {
    pool.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        kx::GameObject* go = CreateNewObject(templateName);
        // A missing template stops the filling, so it is logged once and not `count` times.
        if (!go) return;
        // An object lacking the expected component is left out of the pool.
        if (T* o = go->GetComponent<T>()) pool.push_back(o);
    }
}

kx::GameObject* GameController::CreateNewObject(const std::string& templateName) {
    const kx::Template* t = templates ? templates->Find(templateName) : nullptr;
    if (!t) {
        kx::Logger::Error("GameController: no template '" + templateName + "'");
        return nullptr;
    }
    // Everything is parented to this controller and built at the origin; the placing functions
    // move and activate it later.
    return t->Build(&transform(), kx::Vector3(0.0f), kPoolTurn, false);
}

// Adds one piece at the top. The wall, section and front all read the same wallsMax, so it
// advances only after the three are placed. With no idle wall the course still grows, just without
// that piece.
void GameController::AddOneWall() {
    const float piece = pieceHeight();
    if (!wallsInWait.empty()) {
        const std::size_t i = static_cast<std::size_t>(kx::Random::Range(0, static_cast<int>(wallsInWait.size())));
        const int k = kx::Random::Range(0, 2);
        kx::Transform* wall = wallsInWait[i];
        const float s = sections->wallScale;
        // A negative x scale mirrors the piece, so each template gives two looks.
        wall->SetLocalScale({k == 1 ? s : -s, s, s});
        wall->SetPosition({0.0f, wallsMax, static_cast<float>(sections->wallOffsetZ)});
        wall->gameObject().SetActive(true);
        wallsInWait.erase(wallsInWait.begin() + static_cast<std::ptrdiff_t>(i));
        // Appended at the back, which keeps the list ordered from lowest to highest; RemoveOneWall
        // relies on that.
        wallsInUse.push_back(wall);
    }
    AddOneSection();
    AddOneFront();
    wallsMax += piece;
    curWallIndex += 1;
}

// Handles one floor: decides whether a room starts here, picks one from its group and fills it
// from the pools. A floor without a room still counts.
void GameController::AddOneSection() {
    // Past the last floor sectionsMax no longer changes, so repeated calls put the exit and
    // confetti at the same height.
    if (curFloor >= maxFloors) {
        lg->CorrectExit(sectionsMax + kAboveLastSection);
        if (confettiFX) confettiFX->transform().SetPosition({0.0f, sectionsMax + kAboveLastSection, 0.0f});
        return;
    }
    if (curWallIndex < 0) return;
    const SectionSettings* band =
        curLevelIndex >= 0 ? &sections->sectionSettings[static_cast<std::size_t>(curLevelIndex)] : nullptr;
    const int roll = sectionPercents[static_cast<std::size_t>(curFloor)];
    std::optional<int> group;
    // A room taller than one piece covers the floors above it. With pieces of 10, a room of height
    // 15 placed at 20 reaches 35: the floor at 30 gets no room, the one at 40 may.
    if (band && wallsMax > sectionsMax) group = band->ChooseGroup(roll);
    // Advances after the roll was read by its zero-based index and before PlaceStar compares it,
    // so star floors count from 1.
    curFloor += 1;
    curBulletIndex += 1;
    const int g = group ? *group - 1 : -1;
    if (g < 0 || g >= static_cast<int>(sectionsInWait.size()) || sectionsInWait[static_cast<std::size_t>(g)].empty()) {
        // A star due on a floor without a room stands in the middle, just above the wall piece's
        // position.
        PlaceStar(0.0f, wallsMax + kAboveLastSection);
        return;
    }
    std::vector<Section*>& list = sectionsInWait[static_cast<std::size_t>(g)];
    // `band` cannot be null here: a group is only chosen when there is a band.
    bulletIndex = band->bulletRow;
    const int n = static_cast<int>(list.size());
    // Keeps the index valid should value() return 1: with 4 rooms that gives 4, cut to 3.
    const int j = std::min(static_cast<int>(kx::Random::value() * static_cast<float>(n)), n - 1);
    Section& s = *list[static_cast<std::size_t>(j)];
    sectionsMax = wallsMax + static_cast<float>(s.sectionHeight);
    // The whole-number height that RemoveOneSection compares with wallsMin; a top at 57.6 is kept
    // as 57.
    s.posY = std::trunc(sectionsMax);
    PlaceStar(s.starPos.x, wallsMax + s.starPos.y);
    PlaceObjects(s);
    PlaceBullets(s);
    sectionsInUse.push_back(&s);
    // Taken out of its list while in use, so a room cannot be drawn twice at once;
    // RemoveOneSection puts it back.
    list.erase(list.begin() + j);
}

// Moves the star due on the current floor, if there is one. It stops at the first match, so a
// floor gets at most one star.
void GameController::PlaceStar(float x, float y) {
    for (int t = 0; t < 3; ++t) {
        if (starSections[static_cast<std::size_t>(t)] == curFloor) {
            lg->CorrectStar(x, y, t);
            return;
        }
    }
}

// Placements are stored relative to their room, so wallsMax is added to the height. When a pool
// has no idle object, that placement is dropped and the rest of the room is still built.
void GameController::PlaceObjects(Section& s) {
    for (const Placement& p : s.sectionObjects) {
        const int kind = static_cast<int>(p.index());
        if (kind < 1 || kind > 15) continue;
        const kx::Vector3 at(p.posXYZ().x, p.posXYZ().y + wallsMax, p.posXYZ().z);
        switch (p.index()) {
            case ObjectIndex::coin:
                PlaceCoinInSection(at, p.rotation(), s);
                break;
            case ObjectIndex::mover_2:
                PlaceMoverInSection(movers2Obj, at, p, s);
                break;
            case ObjectIndex::mover_3:
                PlaceMoverInSection(movers3Obj, at, p, s);
                break;
            case ObjectIndex::mover_4:
                PlaceMoverInSection(movers4Obj, at, p, s);
                break;
            case ObjectIndex::rotator_2:
                PlaceRotatorInSection(rotators2Obj, at, p.speed(), s);
                break;
            case ObjectIndex::rotator_3:
                PlaceRotatorInSection(rotators3Obj, at, p.speed(), s);
                break;
            case ObjectIndex::rotator_4:
                PlaceRotatorInSection(rotators4Obj, at, p.speed(), s);
                break;
            case ObjectIndex::rotator2_2:
                PlaceRotatorInSection(rotatorsTwo2Obj, at, p.speed(), s);
                break;
            case ObjectIndex::rotator2_3:
                PlaceRotatorInSection(rotatorsTwo3Obj, at, p.speed(), s);
                break;
            case ObjectIndex::rotator2_4:
                PlaceRotatorInSection(rotatorsTwo4Obj, at, p.speed(), s);
                break;
            case ObjectIndex::jumper:
                PlaceJumperInSection(at, p.rotation(), s);
                break;
            case ObjectIndex::fliper:
                PlaceFliperInSection(at, s);
                break;
            case ObjectIndex::balk:
                PlaceBalkInSection(at, s);
                break;
            case ObjectIndex::bullet:
            // Nothing to do: bullets are placed from bulletPos and the star from starPos.
            case ObjectIndex::star:
                break;
        }
    }
}

void GameController::PlaceBullets(Section& s) {
    // curBulletIndex counts floors since bullets were last placed, including floors without a
    // room. With a bulletRow of 3, a room on the first or second floor after them gets none; if
    // the third has no room, the next room gets them.
    if (curBulletIndex < bulletIndex) return;
    curBulletIndex = 0;
    for (const kx::Vector3& b : s.bulletPos) {
        Bullet* bullet = FirstIdle(bulletsObj);
        if (!bullet) continue;
        s.curBulletPos.x = b.x;
        s.curBulletPos.y = wallsMax + b.y;
        bullet->objTR->SetPosition(s.curBulletPos);
        bullet->gameObject().SetActive(true);
        bullet->busy = true;
        s.activeObjects.push_back(bullet);
    }
}

void GameController::PlaceCoinInSection(kx::Vector3 p, kx::Vector3 r, Section& s) {
    Coin* coin = FirstIdle(coinsObj);
    if (!coin) return;
    coin->objTR->SetPosition(p);
    // Only the y angle of the record is used for a coin.
    coin->SetRot(r.y);
    coin->gameObject().SetActive(true);
    coin->busy = true;
    s.activeObjects.push_back(coin);
}

void GameController::PlaceBalkInSection(kx::Vector3 p, Section& s) {
    Balk* balk = FirstIdle(balksObj);
    if (!balk) return;
    balk->objTR->SetPosition(p);
    balk->gameObject().SetActive(true);
    balk->busy = true;
    s.activeObjects.push_back(balk);
}

void GameController::PlaceJumperInSection(kx::Vector3 p, kx::Vector3 r, Section& s) {
    Jumper* jumper = FirstIdle(jumpersObj);
    if (!jumper) return;
    jumper->objTR->SetPosition(p);
    jumper->objTR->SetEulerAngles(r);
    jumper->gameObject().SetActive(true);
    jumper->busy = true;
    jumper->Activate();
    s.activeObjects.push_back(jumper);
}

void GameController::PlaceFliperInSection(kx::Vector3 p, Section& s) {
    Flipper* flipper = FirstIdle(flipersObj);
    if (!flipper) return;
    flipper->objTR->SetPosition(p);
    flipper->gameObject().SetActive(true);
    flipper->busy = true;
    flipper->ResetObj();
    s.activeObjects.push_back(flipper);
}

void GameController::PlaceMoverInSection(std::vector<Mover*>& pool, kx::Vector3 p, const Placement& at, Section& s) {
    Mover* mover = FirstIdle(pool);
    if (!mover) return;
    mover->objTR->SetPosition(p);
    mover->objTR->SetEulerAngles(at.rotation());
    mover->busy = true;
    mover->gameObject().SetActive(true);
    // The last argument is the starting sign: a speed of 2 gives 1, while -2 and 0 both give -1.
    mover->Setup(at.speed(), at.sleep(), at.range(), at.speed() > 0.0f ? 1 : -1);
    s.activeObjects.push_back(mover);
}

void GameController::PlaceRotatorInSection(std::vector<Rotator*>& pool, kx::Vector3 p, float speed, Section& s) {
    Rotator* rotator = FirstIdle(pool);
    if (!rotator) return;
    rotator->objTR->SetPosition(p);
    // Written before activation, so whatever runs on activation already sees this room's speed and
    // not the last one's.
    rotator->speed = speed;
    rotator->busy = true;
    rotator->gameObject().SetActive(true);
    s.activeObjects.push_back(rotator);
}

void GameController::AddOneFront() {
    const int a = kx::Random::Range(1, 101);
    // The roll runs from 1 to 100: a percent of 30 lets 30 of the 100 values through, 0 none and
    // 100 all. It is drawn before the other conditions, so each call uses up at least one random
    // number.
    if (sections->fronts.percent < a) return;
    if (frontsInWait.empty() || !(wallsMax > 0.0f) || curFloor >= maxFloors) return;
    const std::size_t i = static_cast<std::size_t>(kx::Random::Range(0, static_cast<int>(frontsInWait.size())));
    kx::Transform* front = frontsInWait[i];
    // The upper bound is excluded: the height offset is -2 to 1, and the tilts are whole degrees
    // from -20 to 19.
    const int d = kx::Random::Range(-2, 2);
    const float x = static_cast<float>(kx::Random::Range(-20, 20));
    const float y = static_cast<float>(kx::Random::Range(-20, 20));
    const float z = static_cast<float>(kx::Random::Range(-20, 20));
    front->SetPosition({0.0f, wallsMax + static_cast<float>(d), kFrontZ});
    front->SetEulerAngles({x, y, z});
    front->gameObject().SetActive(true);
    frontsInWait.erase(frontsInWait.begin() + static_cast<std::ptrdiff_t>(i));
    frontsInUse.push_back(front);
}

// The counterpart of AddOneWall: retires the lowest piece to the waiting list. The section and
// front are tested against wallsMin before it rises by one piece.
void GameController::RemoveOneWall() {
    if (!wallsInUse.empty()) {
        kx::Transform* wall = wallsInUse.front();
        wall->gameObject().SetActive(false);
        wall->SetPosition(kx::Vector3(0.0f));
        wallsInWait.push_back(wall);
        wallsInUse.erase(wallsInUse.begin());
    }
    RemoveOneSection();
    RemoveOneFront();
    wallsMin += pieceHeight();
}

void GameController::RemoveOneSection() {
    // A room stays until wallsMin reaches its stored top, so a tall one outlasts several wall
    // pieces. The list runs from lowest to highest, so checking the first is enough.
    if (sectionsInUse.empty() || wallsMin < sectionsInUse.front()->posY) return;
    Section* s = sectionsInUse.front();
    s->DisactivateSection();
    // Group numbers start at 1. A section numbered 0 would wrap to a huge index, which the bounds
    // test refuses.
    const std::size_t g = static_cast<std::size_t>(s->sectionIndex - 1);
    if (g < sectionsInWait.size()) sectionsInWait[g].push_back(s);
    sectionsInUse.erase(sectionsInUse.begin());
}

void GameController::RemoveOneFront() {
    // At most one front leaves per call, once wallsMin has reached its own height.
    if (frontsInUse.empty() || wallsMin < frontsInUse.front()->position().y) return;
    kx::Transform* front = frontsInUse.front();
    front->gameObject().SetActive(false);
    front->SetPosition(kx::Vector3(0.0f));
    frontsInWait.push_back(front);
    frontsInUse.erase(frontsInUse.begin());
}
