/*
 * Checks the default physics settings, that a world keeps the ones it is given, and that the wheel
 * solve obeys them. The wheel test calls the solve directly and passes a different temporary world
 * each time, so one wheel carries its spin from call to call while only the limits change.
 */
#include "platform/physics/PhysicsSettings.h"

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/internal/WheelColliderAccess.h"

#include <gtest/gtest.h>

namespace
{

TEST(PhysicsSettings, DefaultsAreTheGamesValues)
{
    const gh::PhysicsSettings s;
    EXPECT_EQ(s.fixedStep, 0.02f);
    EXPECT_EQ(s.maxCatchUp, 0.333f);
    EXPECT_EQ(s.gravity, glm::vec3(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(s.bulletMaxSubSteps, 0);
    EXPECT_EQ(s.wheelIterations, 8);
    EXPECT_EQ(s.minSlipSpeed, 1.0f);
    EXPECT_EQ(s.maxWheelSpin, 300.0f);
    EXPECT_EQ(gh::PhysicsWorld().gravity(), s.gravity);
}

TEST(PhysicsSettings, AWorldRunsWithTheSettingsItWasMadeWith)
{
    const glm::vec3 moon{0.0f, -1.62f, 0.0f};
    // Fields not named here keep their defaults.
    gh::PhysicsWorld world({.gravity = moon, .wheelIterations = 2, .maxWheelSpin = 50.0f});
    EXPECT_EQ(world.gravity(), moon);
    EXPECT_EQ(world.settings().wheelIterations, 2);
    EXPECT_EQ(world.settings().maxWheelSpin, 50.0f);
    world.setGravity({0.0f, -3.0f, 0.0f});
    EXPECT_EQ(world.settings().gravity, glm::vec3(0.0f, -3.0f, 0.0f)) << "the settings follow a change of gravity";
}

// A wheel high above an empty world spins in the air from its torques alone.
TEST_F(PhysicsFixture, TheWheelSolveTakesItsRoundsAndSpinLimitFromTheWorld)
{
    gh::SceneObject& cart = ball("Cart", {0, 50, 0}, 0.5f, 100.0f, false);
    gh::SceneObject& hub = scene().createObject("Hub");
    hub.setParent(&cart, false);
    auto& wheel = hub.addComponent<gh::WheelCollider>();
    const std::vector<gh::WheelCollider*> wheels = {&wheel};
    gh::RigidBody& body = *cart.getComponent<gh::RigidBody>();

    wheel.setMotorTorque(1e5f);
    // The torque is large enough to pass the limit within one step, and 50 is below the default
    // limit of 300, so the result shows that the cap came from the world passed in.
    gh::WheelColliderAccess::simulate(body, wheels, gh::PhysicsWorld({.maxWheelSpin = 50.0f}), 0.02f);
    EXPECT_FLOAT_EQ(wheel.angularVelocity(), 50.0f);

    // The brake works in the solve's rounds: with none it does nothing.
    wheel.setMotorTorque(0.0f);
    wheel.setBrakeTorque(10.0f);
    gh::WheelColliderAccess::simulate(body, wheels, gh::PhysicsWorld({.wheelIterations = 0}), 0.02f);
    EXPECT_FLOAT_EQ(wheel.angularVelocity(), 50.0f);
    // The default world has 8 rounds and a limit of 300, so the drop below 50 comes from the brake
    // and not from the cap.
    gh::WheelColliderAccess::simulate(body, wheels, gh::PhysicsWorld(), 0.02f);
    EXPECT_LT(wheel.angularVelocity(), 50.0f);
}

} // namespace
