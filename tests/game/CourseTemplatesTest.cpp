// The templates the course records name: every one builds, with its pick-up or block layer on
// every object, the colliders and bodies its kind needs, the sizes the maps were authored for,
// and materials from the Rooms lists (so a scheme recolours them) or fixed pick-up colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Balk.h"
#include "game/Bullet.h"
#include "game/Coin.h"
#include "game/CourseTemplates.h"
#include "game/Flipper.h"
#include "game/Jumper.h"
#include "game/JumperRotator.h"
#include "game/Mover.h"
#include "game/ObstacleTemplates.h"
#include "game/Rotator.h"
#include "game/Star.h"
#include "level/Layers.h"
#include "level/Rooms.h"
#include "support/EngineFixture.h"

namespace {

using kx::Vector3;
using Type = ObjectController::ObjectType;

// What a case expects of the object's rigidbodies: none at all, exactly one that is kinematic, or
// exactly one that is not.
enum class Body { None, Kinematic, Dynamic };

// Every test gets its own fixture object, so the rooms and the library are built afresh each time
// and a scheme change made by one test can't be carried into another through them.
class Templates : public EngineTest {
protected:
    // The order matters: the base fixture is set up first, then the rooms, because the library is
    // made from their materials.
    void SetUp() override {
        EngineTest::SetUp();
        rooms = std::make_unique<Rooms>(Rooms::Load(KESTRIX_ASSETS_DIR));
        library = CourseTemplates::Make(*rooms);
    }
    // An unknown name is recorded as a failure and gives null. EXPECT is used because ASSERT can't
    // return from a function that has a result, so it is up to the caller to stop on null.
    kx::GameObject* Build(const std::string& name) {
        const kx::Template* t = library.Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->Build() : nullptr;
    }
    // Held by pointer because it can only be loaded in SetUp. Declared before the library, so it
    // is destroyed after it.
    std::unique_ptr<Rooms> rooms;
    kx::TemplateLibrary library;
};

// Checks the object itself, then recurses into its children and stops at the first one on another
// layer. An object without children passes on its own layer alone.
bool AllOnLayer(kx::GameObject& go, int layer) {
    if (go.layer() != layer) return false;
    for (int i = 0; i < go.transform().childCount(); ++i)
        if (!AllOnLayer(go.transform().GetChild(i)->gameObject(), layer)) return false;
    return true;
}

TEST_F(Templates, EveryNameTheRecordsUseIsThere) {
    // Equal counts together with every listed name being found mean the library holds nothing
    // beyond the list; a name listed twice would break that reasoning.
    EXPECT_EQ(library.size(), static_cast<int>(CourseTemplates::Names().size()));
    for (const std::string_view name : CourseTemplates::Names()) EXPECT_TRUE(library.Has(name)) << name;
    // The names of the shipped records are among them (the content check says so too).
    for (const char* name : {"coin", "mover_2", "rotator2_6", "fliper", "balk", "exit", "wall_plain", "wall_ribbed",
                             "wall_pipes", "wall_panels", "front_cable", "front_pipe", "front_girder", "front_lamp"})
        EXPECT_TRUE(library.Has(name)) << name;
}

TEST_F(Templates, CourseObjectsHaveTheirLayerCollidersAndBodies) {
    struct Case {
        std::string name;
        int layer;
        Type type;
        bool trigger;
        Body body;
        // Measured on the collider's own size, before any transform scale; a circle of radius 0.36
        // would count as 0.72.
        float colliderWidth;  // x extent of the first collider (box size or circle diameter)
        // Counted over the object and its children together.
        int colliders;
    };
    std::vector<Case> cases = {
        {"coin", Layers::Coins, Type::Coin, true, Body::None, 0.72f, 1},
        {"bullet", Layers::Bullets, Type::Bullet, true, Body::None, 0.8f, 1},
        {"star", Layers::Star, Type::Star, true, Body::None, 1.0f, 1},
        {"jumper", Layers::Jumper, Type::Jumper, true, Body::None, 1.1f, 1},
        {"balk", Layers::Block, Type::Balk, false, Body::None, 3.0f, 1},
        {"fliper", Layers::Blocks, Type::Flipper, false, Body::Dynamic, 2.5f, 1},
        {"mover_2", Layers::Blocks, Type::Mover_2, false, Body::Kinematic, 3.0f, 1},
        {"mover_3", Layers::Blocks, Type::Mover_3, false, Body::Kinematic, 2.5f, 1},
        {"mover_4", Layers::Blocks, Type::Mover_4, false, Body::Kinematic, 2.0f, 1},
    };
    // Both arrays run from size 2 to size 6, so size d sits at index d - 2. A new size has to be
    // added to both, and to the loop's bounds.
    const Type singles[] = {Type::Rotator_2, Type::Rotator_3, Type::Rotator_4, Type::Rotator_5, Type::Rotator_6};
    const Type crosses[] = {Type::Rotator_2_2, Type::Rotator_2_3, Type::Rotator_2_4, Type::Rotator_2_5,
                            Type::Rotator_2_6};
    for (int d = 2; d <= 6; ++d) {
        // A rotator's bar is 2d - 1 long: size 2 gives 3, size 4 gives 7 and size 6 gives 11.
        const float bar = 2.0f * static_cast<float>(d) - 1.0f;
        cases.push_back(
            {"rotator_" + std::to_string(d), Layers::Blocks, singles[d - 2], false, Body::Kinematic, bar, 1});
        // The crossed kind has two bars of that same length, hence two colliders, but still a
        // single kinematic body.
        cases.push_back(
            {"rotator2_" + std::to_string(d), Layers::Blocks, crosses[d - 2], false, Body::Kinematic, bar, 2});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        kx::GameObject* go = Build(k.name);
        // A failed ASSERT leaves the whole test, so the cases after this one are not run; the
        // trace above names the one that stopped it.
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(AllOnLayer(*go, k.layer));
        auto* obj = go->GetComponent<ObjectController>();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->objType, k.type);
        // The controller must point at the transform of the root it sits on, not at that of a
        // child.
        EXPECT_EQ(obj->objTR, &go->transform());
        const std::vector<kx::Collider*> colliders = go->GetComponentsInChildren<kx::Collider>(true);
        // This must hold before the first collider is read below; no case expects zero, so passing
        // it means the list isn't empty.
        ASSERT_EQ(static_cast<int>(colliders.size()), k.colliders);
        for (kx::Collider* c : colliders) EXPECT_EQ(c->isTrigger(), k.trigger);
        // Stays 0 when the first collider is neither a box nor a circle, which then fails the
        // comparison, as the smallest expected width is 0.72.
        float width = 0;
        if (auto* box = dynamic_cast<kx::BoxCollider*>(colliders[0])) width = box->size().x;
        if (auto* circle = dynamic_cast<kx::CircleCollider*>(colliders[0])) width = 2 * circle->radius();
        EXPECT_NEAR(width, k.colliderWidth, 1e-4f);
        const std::vector<kx::Rigidbody*> bodies = go->GetComponentsInChildren<kx::Rigidbody>(true);
        if (k.body == Body::None) {
            EXPECT_TRUE(bodies.empty());
        } else {
            // Stops here unless there is exactly one body, so the index below is valid.
            ASSERT_EQ(bodies.size(), 1u);
            EXPECT_EQ(bodies[0]->isKinematic(), k.body == Body::Kinematic);
        }
        EXPECT_FALSE(go->GetComponentsInChildren<kx::MeshRenderer>(true).empty());
    }
}

TEST_F(Templates, PartsAreWiredTheWayTheComponentsNeed) {
    auto* mover = Build("mover_3")->GetComponent<Mover>();
    ASSERT_TRUE(mover->tr && mover->rail);
    EXPECT_EQ(mover->tr->gameObject().GetComponent<kx::Rigidbody>()->isKinematic(), true)
        << "the moving part carries the kinematic body, so it pushes the gun";
    mover->Setup(0.5f, 1.0f, 3.0f, 1);
    // The expected 6 is twice the third argument of Setup: a travel of 3 to either side, plus the
    // mover's own extra length.
    EXPECT_NEAR(mover->rail->localScale().x, 6.0f + mover->railExtra, 1e-5f) << "the rail shows the travel";

    auto* rotator = Build("rotator2_4")->GetComponent<Rotator>();
    EXPECT_NE(rotator->gameObject().GetComponent<kx::Rigidbody>(), nullptr) << "the bars turn with the root's body";

    auto* flipper = Build("fliper")->GetComponent<Flipper>();
    ASSERT_NE(flipper->rb, nullptr);
    // Compared for equality rather than tested for one flag, so freezing the rotation as well
    // would fail.
    EXPECT_EQ(flipper->rb->constraints(), kx::Rigidbody::FreezePosition) << "held on its centre, free to turn";
    EXPECT_GT(flipper->rb->mass(), 0.0f);

    auto* jumper = Build("jumper")->GetComponent<Jumper>();
    ASSERT_TRUE(jumper->tr && jumper->mesh && jumper->bc);
    EXPECT_EQ(jumper->tr->localScale(), Vector3(1, -1, 1));
    EXPECT_TRUE(jumper->mesh->material->HasFloat("_Fade") || jumper->mesh->material->GetFloat("_Fade") == 0.0f);

    EXPECT_NE(Build("coin")->GetComponent<Coin>()->tr, nullptr);
    EXPECT_NE(Build("bullet")->GetComponent<Bullet>()->tr, nullptr);
    EXPECT_NE(Build("star")->GetComponent<Star>()->tr, nullptr);

    // The exit has no row in the table of cases, so its layer and trigger are checked here.
    kx::GameObject* exit = Build("exit");
    auto* sprite = exit->GetComponent<kx::SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    EXPECT_EQ(exit->layer(), Layers::Exit);
    EXPECT_TRUE(exit->GetComponent<kx::BoxCollider>()->isTrigger());
}

// Where each reference a course object keeps to its parts lies (null for a part it lacks).
std::vector<const kx::Transform*> PartsOf(kx::GameObject& root) {
    // The component types are visited in a fixed order and a missing part is kept as null, so
    // index i means the same field in the lists of two objects with the same structure.
    std::vector<const kx::Transform*> out;
    // For references held as components rather than transforms: stores the transform of the object
    // they sit on.
    const auto at = [&](const kx::Component* c) { out.push_back(c ? &c->transform() : nullptr); };
    for (auto* c : root.GetComponentsInChildren<Coin>(true)) out.push_back(c->tr);
    for (auto* c : root.GetComponentsInChildren<Bullet>(true)) out.push_back(c->tr);
    for (auto* c : root.GetComponentsInChildren<Star>(true)) out.push_back(c->tr);
    for (auto* c : root.GetComponentsInChildren<JumperRotator>(true)) out.push_back(c->tr);
    // Two entries for each mover, its moving part and its rail.
    for (auto* c : root.GetComponentsInChildren<Mover>(true)) out.insert(out.end(), {c->tr, c->rail});
    for (auto* c : root.GetComponentsInChildren<Flipper>(true)) at(c->rb);
    for (auto* c : root.GetComponentsInChildren<Jumper>(true)) {
        out.push_back(c->tr);
        at(c->mesh);
        at(c->bc);
    }
    return out;
}

// Climbs the parents from t until it meets the root. The root counts as under itself, and a null t
// gives false.
bool Under(const kx::Transform* t, const kx::GameObject& root) {
    for (; t; t = t->parent())
        if (t == &root.transform()) return true;
    return false;
}

TEST_F(Templates, CopiesOfEveryCourseObjectReferToTheirOwnParts) {
    for (const std::string_view name : CourseTemplates::Names()) {
        kx::GameObject* original = Build(std::string(name));
        ASSERT_NE(original, nullptr);
        // The original stays in the scene, so a reference still pointing at it would look valid;
        // only the walk up the parents below tells the two apart.
        kx::GameObject* copy = kx::Instantiate(*original);
        const std::vector<const kx::Transform*> before = PartsOf(*original);
        const std::vector<const kx::Transform*> after = PartsOf(*copy);
        // Guards the index used on both lists. An object with none of the listed components gives
        // two empty lists and passes.
        ASSERT_EQ(before.size(), after.size()) << name;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // A part the original lacks must be missing in the copy too, and a part it has must
            // not be lost.
            EXPECT_EQ(before[i] == nullptr, after[i] == nullptr) << name << " part " << i;
            if (after[i]) {
                EXPECT_TRUE(Under(after[i], *copy)) << name << " part " << i << " is not the copy's";
            }
        }
    }
}

TEST_F(Templates, SchemesRecolourTheCourseButNotThePickUps) {
    kx::GameObject* balk = Build("balk");
    kx::GameObject* wall = Build("wall_pipes");
    kx::GameObject* coin = Build("coin");
    // Called after the objects are built, so the new colour must reach materials that renderers
    // already use.
    rooms->ColorPreset2();
    for (kx::GameObject* go : {balk, wall}) {
        for (kx::MeshRenderer* r : go->GetComponentsInChildren<kx::MeshRenderer>(true)) {
            // The same pointer, not just an equal material: a private copy would miss later scheme
            // changes.
            EXPECT_EQ(rooms->FindMaterial(r->material->name), r->material) << r->material->name;
            // The second preset reads its colour at index 1.
            EXPECT_EQ(r->material->GetColor("_Color"), rooms->mainColor[1]);
        }
    }
    for (kx::MeshRenderer* r : coin->GetComponentsInChildren<kx::MeshRenderer>(true)) {
        // A material the rooms don't know by name is out of reach of the schemes.
        EXPECT_EQ(rooms->FindMaterial(r->material->name), nullptr) << "a coin keeps its gold";
    }
}

TEST_F(Templates, ShaftPiecesHaveTheAuthoredSizesAndNoColliders) {
    for (const char* name : {"wall_plain", "wall_ribbed", "wall_pipes", "wall_panels"}) {
        kx::GameObject* go = Build(name);
        EXPECT_TRUE(go->GetComponentsInChildren<kx::Collider>(true).empty()) << name;
        const auto* shell = go->transform().Find("Shell")->gameObject().GetComponent<kx::MeshRenderer>();
        // These are the mesh's own bounds, before scaling: the shell starts at its origin and
        // rises to 3.
        EXPECT_NEAR(shell->mesh->bounds().min.y, 0.0f, 1e-4f) << name;
        EXPECT_NEAR(shell->mesh->bounds().max.y, 3.0f, 1e-4f) << name << ": 3 units high at scale 1";
    }
    for (const char* name : {"front_cable", "front_pipe", "front_girder", "front_lamp"}) {
        kx::GameObject* go = Build(name);
        EXPECT_TRUE(go->GetComponentsInChildren<kx::Collider>(true).empty()) << name;
        EXPECT_FALSE(go->GetComponentsInChildren<kx::MeshRenderer>(true).empty()) << name;
    }
}

TEST_F(Templates, FlipperSwingsOnItsHingeWhenHit) {
    // The paddle lies at depth 3 and the ball at depth 0, so the hit relies on collisions ignoring
    // z.
    kx::GameObject* go = library.Find("fliper")->Build(nullptr, {0, 0, 3}, {0, 180, 0}, true);
    auto* flipper = go->GetComponent<Flipper>();
    flipper->ResetObj();
    // A ball dropped onto one end.
    kx::GameObject* ball = kx::GameObject::Create("ball");
    // The paddle's collider is 2.5 wide, so it reaches 1.25 to each side; landing at x = 1 is well
    // off the hinge and makes it turn.
    ball->transform().SetPosition({1.0f, 1.5f, 0});
    ball->AddComponent<kx::Rigidbody>()->SetMass(1.0f);
    ball->AddComponent<kx::CircleCollider>(0.2f);
    Frames(60);
    // The position is frozen, so the blow may turn the paddle but not shift it.
    const Vector3 pivot = flipper->rb->transform().position();
    EXPECT_NEAR(pivot.x, 0.0f, 1e-3f);
    EXPECT_NEAR(pivot.y, 0.0f, 1e-3f);
    // Euler (0, 180, 0) reads as z 0; the paddle is the same after half a turn.
    const float turned = std::fabs(std::remainder(flipper->rb->rotationZDegrees(), 180.0f));
    EXPECT_GT(turned, 10.0f) << "the hit end went down";
    flipper->ResetObj();
    // The velocity is cleared by the reset itself, before another frame runs; the angle is read
    // one frame later.
    EXPECT_EQ(flipper->rb->velocity(), Vector3(0.0f));
    Frames(1);
    // A full turn is used here instead of half a turn, so a paddle left upside down at 180 would
    // fail.
    EXPECT_NEAR(std::remainder(flipper->rb->rotationZDegrees(), 360.0f), 0.0f, 1.0f) << "straightened";
}

TEST(TemplatesWithoutRooms, MissingMaterialsAreLoggedAndDrawnMagenta) {
    // This test has no fixture, so it resets the engine itself, here and again at its end.
    kx::Engine::Reset();
    // Eight identical grey schemes, one listed material and no fixed colours: enough to load,
    // while the block material and the coin colour are both missing.
    const kx::JsonDocument doc = kx::JsonDocument::Parse(R"({
      "sceneSetups": 1, "fog": {"start": 1, "end": 2},
      "schemes": [
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"},
        {"name": "a", "mainColor": "#808080", "toonColor": "#808080", "shadowColor": "#808080", "fogColor": "#808080", "globalFogColor": "#808080", "globalCameraColor": "#808080"}],
      "materialsWithShadow": ["course_wall"], "materialsWithoutShadow": [], "fixedColors": {}})",
                                                         "rooms");
    const Rooms rooms = Rooms::FromJson(doc.root(), "rooms");
    // Must exist before the library is made, since the messages are expected from Make, before
    // anything is built.
    kx::LogCapture log;
    const kx::TemplateLibrary library = CourseTemplates::Make(rooms);
    EXPECT_TRUE(log.Contains("no material 'course_block'"));
    EXPECT_TRUE(log.Contains("no fixed colour 'coin'"));
    // The missing material doesn't prevent building: the balk still gets a renderer, with magenta
    // standing in.
    kx::GameObject* balk = library.Find("balk")->Build();
    const auto* r = balk->GetComponentInChildren<kx::MeshRenderer>();
    EXPECT_EQ(r->material->GetColor("_Color"), kx::Color(1, 0, 1, 1));
    kx::Engine::Reset();
}

}  // namespace
