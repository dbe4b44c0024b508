#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformListener.h"

#include <gtest/gtest.h>

namespace
{

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, PositiveYawTurnsForwardTowardRight)
{
    gh::Engine engine;
    auto& o = engine.activeScene().createObject("o");
    o.transform().rotate(glm::vec3(0, 90, 0));
    expectNear(o.transform().forward(), {1, 0, 0});
    expectNear(o.transform().right(), {0, 0, -1});
    EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360)
{
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 181, 5}, {80, 270, 359}, {0, 359.5f, 0}};
    for (const auto& euler : cases)
    {
        const glm::vec3 back = gh::Transform::toEuler(gh::Transform::fromEuler(euler));
        const glm::quat a = gh::Transform::fromEuler(euler);
        const glm::quat b = gh::Transform::fromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << euler.x << "," << euler.y << "," << euler.z;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPoseWhenReparented)
{
    gh::Engine engine;
    auto& parent = engine.activeScene().createObject("parent");
    auto& child = engine.activeScene().createObject("child");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    child.setParent(&parent, false);
    child.transform().setLocalPosition({0, 0, 2}); // two metres ahead of the parent
    expectNear(child.transform().position(), {12, 0, 0});
    child.transform().translate({0, 0, 1}); // own forward is the parent's forward (+x)
    expectNear(child.transform().position(), {13, 0, 0});

    child.setParent(nullptr, true);
    expectNear(child.transform().position(), {13, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().inverseTransformPoint({13, 0, 5}), {-5, 0, 0});
}

// A root with a middle object and a leaf under it, and another root beside them.
struct TransformChain : ::testing::Test
{
    gh::Engine engine;
    gh::SceneObject& root = engine.activeScene().createObject("root");
    gh::SceneObject& middle = engine.activeScene().createObject("middle");
    gh::SceneObject& leaf = engine.activeScene().createObject("leaf");
    gh::SceneObject& other = engine.activeScene().createObject("other");

    TransformChain()
    {
        middle.setParent(&root, false);
        leaf.setParent(&middle, false);
    }
};

// The world pose is kept between reads: every change of an ancestor, of the object itself or of its parent
// must show in the next read of a grandchild.
TEST_F(TransformChain, AGrandchildSeesEveryChangeAboveIt)
{
    leaf.transform().setLocalPosition({0, 0, 1});
    other.transform().setPosition({0, 5, 0});
    struct Step
    {
        std::function<void()> change;
        glm::vec3 leafAt;
    };
    const Step steps[] = {
        {[] {}, {0, 0, 1}}, // read once: the pose is kept
        {[&] {
             root.transform().setPosition({10, 0, 0});
         },
         {10, 0, 1}},                                                        // the root moves
        {[&] { root.transform().rotate(glm::vec3(0, 90, 0)); }, {11, 0, 0}}, // the root turns
        {[&] {
             middle.transform().setLocalScale({2, 2, 2});
         },
         {12, 0, 0}}, // the middle grows
        {[&] {
             middle.transform().setLocalEulerAngles({0, 180, 0});
         },
         {8, 0, 0}}, // the middle turns round
        {[&] {
             leaf.transform().setLocalPosition({0, 1, 0});
         },
         {10, 2, 0}},                                          // the leaf itself moves
        {[&] { middle.setParent(&other, false); }, {0, 7, 0}}, // the middle changes parent
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        steps[i].change();
        SCOPED_TRACE(i);
        expectNear(leaf.transform().position(), steps[i].leafAt);
    }
}

TEST(Transform, LookAtPointsForwardWithUpKeptUp)
{
    gh::Engine engine;
    auto& arrow = engine.activeScene().createObject("arrow");
    arrow.transform().setPosition({1, 1, 1});
    arrow.transform().lookAt({1, 1, -9});
    expectNear(arrow.transform().forward(), {0, 0, -1});
    expectNear(arrow.transform().up(), {0, 1, 0});
    arrow.transform().lookAt({1, 11, 1}); // straight up: still a valid rotation
    expectNear(arrow.transform().forward(), {0, 1, 0});
}

// The version of a transform moves on with every change of its world pose (from above or its own) and
// stays while nothing above it changes, so callers can skip work on an unchanged pose.
TEST_F(TransformChain, TheVersionMovesOnWithEveryChangeAboveAndOnlyThen)
{
    struct Step
    {
        const char* change;
        std::function<void()> act;
        bool moves;
    };
    const Step steps[] = {
        {"read only", [&] { (void)leaf.transform().position(); }, false},
        {"root moved",
         [&] {
             root.transform().setPosition({1, 0, 0});
         },
         true},
        {"root moved twice",
         [&]
         {
             root.transform().setPosition({2, 0, 0});
             root.transform().setPosition({3, 0, 0});
         },
         true},
        {"middle grown",
         [&] {
             middle.transform().setLocalScale({2, 2, 2});
         },
         true},
        {"leaf turned", [&] { leaf.transform().rotate(glm::vec3(0, 30, 0)); }, true},
        {"another object moved",
         [&] {
             other.transform().setPosition({0, 5, 0});
         },
         false},
        {"middle under another parent", [&] { middle.setParent(&other, false); }, true},
        {"old root moved",
         [&] {
             root.transform().setPosition({9, 0, 0});
         },
         false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.change);
        const std::uint64_t before = leaf.transform().version();
        step.act();
        EXPECT_EQ(leaf.transform().version() != before, step.moves);
    }
}

// A listener counting the times it is told of a move.
struct MoveCounter : gh::TransformListener
{
    void transformMoved() override { ++moves; }
    int moves = 0;
};

// A listener on the leaf is told of every change of the leaf's world pose, once until the pose is read again,
// and never of a change elsewhere; once removed it hears nothing.
TEST_F(TransformChain, AListenerIsToldOfEachMoveOnceUntilThePoseIsRead)
{
    MoveCounter counter;
    leaf.transform().addListener(counter);
    struct Step
    {
        const char* change;
        std::function<void()> act;
        int told; ///< times the listener is told
    };
    const Step steps[] = {
        {"nothing", [] {}, 0},
        {"leaf moved",
         [&] {
             leaf.transform().setLocalPosition({1, 0, 0});
         },
         1},
        {"root turned", [&] { root.transform().rotate(glm::vec3(0, 30, 0)); }, 1},
        {"middle grown",
         [&] {
             middle.transform().setLocalScale({2, 2, 2});
         },
         1},
        {"moved twice before a read",
         [&]
         {
             root.transform().setPosition({2, 0, 0});
             leaf.transform().setLocalPosition({0, 1, 0});
         },
         1},
        {"another object moved",
         [&] {
             other.transform().setPosition({0, 5, 0});
         },
         0},
        {"middle under another parent", [&] { middle.setParent(&other, false); }, 1},
        {"old root moved",
         [&] {
             root.transform().setPosition({9, 0, 0});
         },
         0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.change);
        static_cast<void>(leaf.transform().localToWorldMatrix());
        const int before = counter.moves;
        step.act();
        EXPECT_EQ(counter.moves - before, step.told);
    }
    leaf.transform().removeListener(counter);
    static_cast<void>(leaf.transform().localToWorldMatrix());
    other.transform().setPosition({0, 6, 0});
    EXPECT_EQ(counter.moves, 5) << "a removed listener is not told";
}

} // namespace
