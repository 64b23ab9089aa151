// The cached world pose must follow every change anywhere up the chain: each step below changes
// one thing, then every transform's cached values are checked against the chain composed by hand.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using kx::Matrix4;
using kx::Transform;
using kx::Vector3;

// Compares each transform's cached world values with the same values composed from local poses.
// This function walks up to the root and multiplies parent by local with no cache, and the checker
// sets the result against the matrix, position and rotation the engine returns. The tests change
// one transform at a time and read every transform after each change. Those reads fill the caches
// again, so a change that fails to mark something below it as stale shows up at the next check.
Matrix4 ByHand(const Transform& t) {
    const Matrix4 local = glm::translate(Matrix4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(Matrix4(1), t.localScale());
    return t.parent() ? ByHand(*t.parent()) * local : local;
}

::testing::AssertionResult MatchesChain(const Transform& t) {
    // Matrices are column-major, so the first index is the column and want[3] holds the
    // translation. Elements are compared with a tolerance because the two sides may multiply in a
    // different order.
    const Matrix4 want = ByHand(t), got = t.localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(want[c][r] - got[c][r]) > 1e-4f)
                return ::testing::AssertionFailure() << t.gameObject().name() << " matrix [" << c << "][" << r
                                                     << "] is " << got[c][r] << ", the chain gives " << want[c][r];
    // Position and rotation are read through their own accessors as well, since either could be
    // stale while the matrix is right.
    const Vector3 p = t.position(), wantP = Vector3(want[3]);
    if (glm::length(p - wantP) > 1e-4f)
        return ::testing::AssertionFailure() << t.gameObject().name() << " position is stale";
    kx::Quaternion wantRot = t.localRotation();
    // Each ancestor goes on the left, from the nearest parent to the root. Scale is left out, so
    // the result is the product of the local rotations alone.
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) wantRot = p->localRotation() * wantRot;
    // A quaternion and its negative are the same rotation. For unit quaternions the dot product is
    // then 1 or -1, so its absolute value is compared with 1.
    if (std::abs(std::abs(glm::dot(t.rotation(), wantRot)) - 1) > 1e-4f)
        return ::testing::AssertionFailure() << t.gameObject().name() << " rotation is stale";
    return ::testing::AssertionSuccess();
}

class TransformCache : public EngineTest {};

TEST_F(TransformCache, EveryChangeUpTheChainReachesTheCachedWorldPose) {
    Transform& a = kx::GameObject::Create("a")->transform();
    Transform& b = kx::GameObject::Create("b", &a)->transform();
    Transform& c = kx::GameObject::Create("c", &b)->transform();
    Transform& d = kx::GameObject::Create("d", &c)->transform();
    // A second root outside the chain: it must not move with a, and later becomes the new parent
    // of c and d.
    Transform& other = kx::GameObject::Create("other")->transform();
    b.SetLocalPosition({1, 0, 0});
    c.SetLocalPosition({0, 2, 0});
    d.SetLocalPosition({0, 0, 3});
    other.SetLocalPosition({-5, 1, 0});
    const std::vector<Transform*> all = {&a, &b, &c, &d, &other};

    // The steps build on one another, so their order matters: the later ones rely on the poses and
    // parents that the earlier ones left.
    const struct Step {
        std::string what;
        std::function<void()> change;
    } steps[] = {
        {"root moves",
         [&] {
             a.SetLocalPosition({4, -1, 2});
         }},
        {"root turns",
         [&] {
             a.SetLocalEulerAngles({0, 0, 90});
         }},
        {"root scales",
         [&] {
             // An uneven scale at the root shears the world matrices of turned children. Composing
             // whole matrices covers this case, which separate position, rotation and scale would
             // not.
             a.SetLocalScale({2, 1, 0.5f});
         }},
        {"middle turns",
         [&] {
             b.SetLocalEulerAngles({30, 45, 0});
         }},
        {"middle placed in world",
         [&] {
             // A world-space setter has to convert through the ancestors' pose, here a turned and
             // unevenly scaled root and a turned middle, before storing a local value.
             c.SetPosition({7, 7, 7});
         }},
        {"middle turned in world",
         [&] {
             c.SetRotation(kx::EulerToQuaternion({0, 90, 0}));
         }},
        {"root moves again after reads",
         [&] {
             // The checks after the earlier steps have already refreshed every cache, so this
             // change must mark the whole branch stale a second time.
             a.SetPosition({0, 3, 0});
         }},
        {"branch moves to another parent, pose kept", [&] { c.SetParent(&other, true); }},
        {"old parent moves (no longer above)",
         [&] {
             // c and d now hang under other, so only b may move here. A link left to the old
             // parent would carry them along.
             b.SetLocalPosition({9, 9, 9});
         }},
        {"new parent moves",
         [&] {
             other.SetLocalPosition({1, 1, 1});
         }},
        {"branch moves back, locals kept", [&] { c.SetParent(&b, false); }},
        {"leaf to the root level", [&] { d.SetParent(nullptr, true); }},
        {"leaf under the top root", [&] { d.SetParent(&a, false); }},
        {"top root turns",
         [&] {
             a.SetLocalEulerAngles({10, 20, 30});
         }},
    };
    // Confirms the starting pose and also fills the caches, so that the first step already has
    // something to make stale.
    for (Transform* t : all) ASSERT_TRUE(MatchesChain(*t)) << "before any change";
    for (const Step& step : steps) {
        step.change();
        // All five are read, not just the one that changed, which also catches transforms that
        // moved when they should not have.
        for (Transform* t : all) EXPECT_TRUE(MatchesChain(*t)) << "after: " << step.what;
    }
}

TEST_F(TransformCache, RotationsReadWithoutTheMatricesFollowTheChain) {
    // The physics reads rotations alone: no matrix up the chain is ever made fresh.
    Transform& root = kx::GameObject::Create("root")->transform();
    Transform& mid = kx::GameObject::Create("mid", &root)->transform();
    Transform& leaf = kx::GameObject::Create("leaf", &mid)->transform();
    // Calls rotation() and nothing that needs a matrix. All turns in this test are about z, so the
    // z angle alone describes the result.
    const auto turnOf = [](const Transform& t) { return kx::QuaternionToEuler(t.rotation()).z; };
    // Repeated on purpose: after the first read the rotation is fresh while the matrices are still
    // stale. If marking stopped at a transform whose matrix was already stale, the second angle
    // would not reach the leaf.
    for (const float angle : {30.0f, 75.0f, 120.0f}) {
        root.SetLocalEulerAngles({0, 0, angle});
        EXPECT_NEAR(turnOf(leaf), angle, 1e-3f) << "the root turned";
    }
    mid.SetLocalEulerAngles({0, 0, 10});
    // The root's last angle of 120 plus 10 from the middle gives 130, below 180, so the Euler
    // reading does not wrap.
    EXPECT_NEAR(turnOf(leaf), 130.0f, 1e-3f) << "the middle turned";
}

TEST_F(TransformCache, APoseKeptThroughReparentingStaysWhereItWas) {
    Transform& a = kx::GameObject::Create("a")->transform();
    Transform& b = kx::GameObject::Create("b")->transform();
    Transform& child = kx::GameObject::Create("child", &a)->transform();
    a.SetLocalPosition({1, 2, 3});
    a.SetLocalEulerAngles({0, 0, 45});
    child.SetLocalPosition({1, 0, 0});
    const Vector3 before = child.position();  // cached under a
    b.SetLocalPosition({-4, 0, 0});
    b.SetLocalScale({2, 2, 2});
    // The local pose has to be recomputed for the new parent. The child stands at about (1.71,
    // 2.71, 3); under b at x = -4 with scale 2 its local position becomes about (2.85, 1.35, 1.5).
    child.SetParent(&b, true);
    EXPECT_LT(glm::length(child.position() - before), 1e-4f);
    b.SetLocalPosition({0, 0, 0});
    // The new parent moves from x = -4 to 0. Its own scale does not affect its own translation, so
    // the child moves by exactly 4 along x.
    EXPECT_LT(glm::length(child.position() - (before + Vector3(4, 0, 0))), 1e-4f) << "the new parent's move shows";
}

}  // namespace
