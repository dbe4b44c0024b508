/*
 * Checks which trigger and collision callbacks reach an object, how often and in what order.
 * EventLog components attached by watch() write into the fixture's shared log as "receiver: event
 * other", and the tests run steps and then count lines or compare the whole log. An object that is
 * not watched writes nothing, so an expected log lists only what the watched ones heard. Some
 * tests clear the log midway to look at a single change.
 */
#include "PhysicsFixture.h"
#include "platform/core/internal/SceneManagerAccess.h"

#include <algorithm>

namespace
{

int count(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

using ContactEvents = PhysicsFixture;

TEST_F(ContactEvents, BallFallingThroughTriggerEntersOnceAndExitsOnce)
{
    gh::SceneObject& gate = box("Gate", {0, 5, 0}, {4, 1, 4}, true);
    watch(gate);
    gh::SceneObject& b = ball("Ball", {0, 8, 0});
    watch(b);
    // 150 steps are 3 seconds of free fall, far more than the ball needs to pass the gate between
    // heights 5.5 and 4.5.
    steps(150);
    EXPECT_EQ(count(log, "Gate: enter Ball"), 1);
    EXPECT_EQ(count(log, "Ball: enter Gate"), 1);
    EXPECT_EQ(count(log, "Gate: exit Ball"), 1);
    EXPECT_EQ(count(log, "Ball: exit Gate"), 1);
    // A trigger pushes nothing back: the ball fell on through it.
    EXPECT_LT(b.transform().position().y, 3.0f);
    const auto enter = std::find(log.begin(), log.end(), "Gate: enter Ball");
    const auto exit = std::find(log.begin(), log.end(), "Gate: exit Ball");
    EXPECT_LT(enter, exit);
}

TEST_F(ContactEvents, OverlappingTriggersReportInCreationOrder)
{
    // The triggers span heights 4 to 6 and 4.5 to 6.5, so they overlap each other and the ball at
    // 5.2 touches both from the first step.
    watch(box("First", {0, 5, 0}, {4, 2, 4}, true));
    watch(box("Second", {0, 5.5f, 0}, {4, 2, 4}, true));
    ball("Ball", {0, 5.2f, 0}, 0.5f, 1.0f, false);
    steps(2);
    const std::vector<std::string> expected = {"First: enter Ball", "Second: enter Ball"};
    EXPECT_EQ(log, expected);
    // Triggers do not report each other.
    EXPECT_EQ(count(log, "First: enter Second"), 0);
}

TEST_F(ContactEvents, DestroyedObjectInsideTriggerReportsExitOnceAndNothingMore)
{
    gh::SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    watch(zone);
    gh::SceneObject& b = ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false);
    watch(b);
    steps(3);
    ASSERT_EQ(count(log, "Zone: enter Ball"), 1);
    log.clear();
    b.destroy();
    steps(5);
    // The destroyed ball was watched too, yet only the zone reports. The extra steps would show a
    // second exit.
    const std::vector<std::string> expected = {"Zone: exit Ball"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(scene().extension<gh::PhysicsWorld>().objectCount(), 1);
}

TEST_F(ContactEvents, DeactivatedTriggerLeavesAndReportsNothingFurther)
{
    gh::SceneObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    watch(zone);
    gh::SceneObject& b = ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false);
    watch(b);
    steps(2);
    log.clear();
    zone.setActive(false);
    // The ball that stays is told it left; the deactivated trigger hears nothing.
    const std::vector<std::string> expected = {"Ball: exit Zone"};
    // The exit is checked before another step runs, so it has to be reported by setActive itself.
    EXPECT_EQ(log, expected);
    steps(5);
    EXPECT_EQ(log, expected);
    zone.setActive(true);
    steps(2);
    // The log was cleared after the first entry, so this one comes from the zone's return, which
    // counts as a fresh overlap.
    EXPECT_EQ(count(log, "Zone: enter Ball"), 1);
}

TEST_F(ContactEvents, CollisionStartNamesTheOtherObjectAndItsTagOncePerContact)
{
    gh::SceneObject& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground.setTag("Road");
    watch(ground);
    gh::SceneObject& b = ball("Ball", {0, 2, 0});
    b.setTag("Player");
    EventLog& ballLog = watch(b);
    steps(100);
    EXPECT_EQ(count(log, "Ball: hit Ground/Road"), 1);
    EXPECT_EQ(count(log, "Ground: hit Ball/Player"), 1);
    // The normal the ball receives points up, out of the ground and towards the ball.
    EXPECT_NEAR(ballLog.lastCollision.normal.y, 1.0f, 1e-3f);
    // The ball's lower edge falls from 1.5 to 0, so it lands at about sqrt(2 * 9.81 * 1.5) = 5.4.
    EXPECT_GT(ballLog.lastCollision.relativeSpeed, 3.0f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    // Lifted off and dropped again: a new contact, a new start.
    b.transform().setPosition({0, 2, 0});
    steps(100);
    EXPECT_EQ(count(log, "Ball: hit Ground/Road"), 2);
}

TEST_F(ContactEvents, StaticTriggerIgnoresStaticColliders)
{
    // The two boxes share a centre and overlap fully, but neither has a RigidBody.
    watch(box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    box("Wall", {0, 0, 0}, {1, 1, 1});
    steps(3);
    EXPECT_TRUE(log.empty());
}

} // namespace

namespace
{

TEST_F(ContactEvents, UnloadingSceneReportsNoExits)
{
    ball("Ball", {0, 0, 0}, 0.5f, 1.0f, false); // torn down first, while the trigger still listens
    watch(box("Zone", {0, 0, 0}, {4, 4, 4}, true));
    steps(2);
    // The one line is the zone's entry. The size staying at 1 after the switch shows that teardown
    // added no exit.
    ASSERT_EQ(log.size(), 1u);
    gh::SceneManagerAccess::activate(engine.scenes(), std::make_unique<gh::Scene>(engine, "Next"));
    EXPECT_EQ(log.size(), 1u);
}

} // namespace
