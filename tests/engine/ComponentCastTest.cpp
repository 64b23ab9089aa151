// The remembered casts answer exactly as dynamic_cast does, first time and every time after.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"

namespace {

// Clickable does not derive from Component, so a cast to it succeeds only when the object's full
// type has both, as Leaf does.
class Clickable {
public:
    virtual ~Clickable() = default;
};
class Base : public kx::Component {};
class Middle : public Base {};
class Leaf final : public Middle, public Clickable {};
class Other final : public kx::Component {};

// Each N makes a separate class, so one template can supply as many component types as a test
// needs.
template <int N>
class Numbered final : public kx::Component {};

template <class T>
bool SameAsDynamicCast(kx::Component* c) {
    // Compares the pointers, not just whether they are null, so a wrong base offset fails too.
    return kx::ComponentCast<T>(c) == dynamic_cast<T*>(c);
}

TEST(ComponentCast, AnswersAsDynamicCastOnFirstAndLaterCalls) {
    Base base;
    Middle middle;
    Leaf leaf;
    Other other;
    const std::array<kx::Component*, 4> objects{&base, &middle, &leaf, &other};
    // Four objects against five targets give 20 pairs; the later rounds ask them all again, when
    // an answer may come from memory.
    for (int round = 0; round < 3; ++round) {
        for (kx::Component* c : objects) {
            EXPECT_TRUE(SameAsDynamicCast<Base>(c));
            EXPECT_TRUE(SameAsDynamicCast<Middle>(c));
            EXPECT_TRUE(SameAsDynamicCast<Leaf>(c));
            EXPECT_TRUE(SameAsDynamicCast<Other>(c));
            EXPECT_TRUE(SameAsDynamicCast<Clickable>(c)) << "a cross cast to an interface";
        }
    }
    // The pointer of a second base is adjusted, as the real cast does.
    EXPECT_EQ(kx::ComponentCast<Clickable>(static_cast<kx::Component*>(&leaf)), static_cast<Clickable*>(&leaf));
    const kx::Component* constant = &middle;
    EXPECT_EQ(kx::ComponentCast<const Base>(constant), static_cast<const Base*>(&middle));
    EXPECT_EQ(kx::ComponentCast<Base>(static_cast<kx::Component*>(nullptr)), nullptr);
}

// The comma fold runs left to right, so element i holds a Numbered<i>; the i == 7 check below
// relies on that.
template <int... N>
std::vector<std::unique_ptr<kx::Component>> MakeNumbered(std::integer_sequence<int, N...>) {
    std::vector<std::unique_ptr<kx::Component>> out;
    (out.push_back(std::make_unique<Numbered<N>>()), ...);
    return out;
}

TEST(ComponentCast, MoreTypesThanTheTableHoldsStillAnswerRight) {
    const auto many = MakeNumbered(std::make_integer_sequence<int, 90>());
    // The second round asks again after all 90 types have been through, hits and misses alike.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < many.size(); ++i) {
            kx::Component* c = many[i].get();
            EXPECT_EQ(kx::ComponentCast<Numbered<7>>(c) != nullptr, i == 7) << i;
            EXPECT_EQ(kx::ComponentCast<kx::Component>(c), c);
        }
    }
}

}  // namespace
