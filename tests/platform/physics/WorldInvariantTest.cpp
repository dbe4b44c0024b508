/*
 * Checks that breaking a rule of the physics code ends the process with a message naming that
 * rule, and that a wheel tuned within range is accepted. Each violation runs as a death test in a
 * child process, so the test run itself survives it. The wheel cases, good and bad, go through one
 * helper that tunes the wheel before it activates.
 */
#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/PhysicsWorldAccess.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <functional>

namespace
{

struct WorldInvariants : PhysicsFixture
{
    // A wheel on a body, tuned in code the way a truck builder would before the object activates.
    void wheelTunedInCode(const std::function<void(gh::WheelCollider&)>& tune)
    {
        gh::SceneObject& truck = ball("truck", {0, 2, 0});
        gh::SceneObject& wheel = scene().createObject("wheel");
        wheel.setActive(false);
        wheel.setParent(&truck);
        tune(wheel.addComponent<gh::WheelCollider>());
        // The bad wheel rows run no step afterwards, so activation is where their values have to
        // be caught.
        wheel.setActive(true);
    }
};

// Each row breaks one invariant of the physics code; the assertion names it and the game stops there.
TEST_F(WorldInvariants, AViolationStopsWithItsMessage)
{
#if !GEARHAUL_ASSERTS
    // With the checks compiled out nothing would die, and every EXPECT_DEATH would fail.
    GTEST_SKIP() << "invariant checks are compiled out of this build";
#endif
    // This style starts the test program afresh for each death test, so a row does not inherit the
    // world of an earlier one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row
    {
        const char* name;
        std::function<void()> act;
        const char* message;
    };
    const Row rows[] = {
        {"body added inside the step", // e.g. from a Bullet tick callback
         [this]
         {
             ball("first", {0, 1, 0});
             steps(1);
             auto* world = scene().findExtension<gh::PhysicsWorld>();
             gh::PhysicsWorldAccess::dynamics(*world).setInternalTickCallback(
                 [](btDynamicsWorld* w, btScalar) {
                     // Bullet takes a plain function pointer, so this lambda cannot capture; the
                     // fixture arrives through the world's user info, set by the last argument.
                     static_cast<WorldInvariants*>(w->getWorldUserInfo())->ball("late", {0, 5, 0});
                 },
                 this);
             steps(1);
         },
         "the physics world changed during its step"},
        {"wheel of radius 0", [this] { wheelTunedInCode([](gh::WheelCollider& w) { w.radius = 0.0f; }); },
         "radius and mass must be above 0"},
        {"wheel spring nan", [this] { wheelTunedInCode([](gh::WheelCollider& w) { w.spring = std::nanf(""); }); },
         "wheel settings must be finite"},
        {"wheel curve upside down",
         [this] { wheelTunedInCode([](gh::WheelCollider& w) { w.forwardFriction.extremumSlip = 0.0f; }); },
         "0 < extremumSlip <= asymptoteSlip"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The message must match the child's error output, so a death for another reason fails the
        // row.
        EXPECT_DEATH(row.act(), row.message);
    }
}

TEST_F(WorldInvariants, AWheelTunedInCodeWithinRangeJoinsItsBody)
{
    wheelTunedInCode([](gh::WheelCollider& w) { w.radius = 0.6f; });
    steps(2);
    EXPECT_NE(engine.findObject("wheel")->getComponent<gh::WheelCollider>()->attachedRigidbody(), nullptr);
}

} // namespace
