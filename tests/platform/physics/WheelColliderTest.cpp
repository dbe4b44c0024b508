/*
 * Drives a whole car through physics steps and checks what its wheels report against how the body
 * moves. Every test calls build() before it touches car or wheels, since that fills both. Tests on
 * the ground then run steps to let the springs settle, set torque, brake or steer, and step again
 * before reading results. The closing test hashes an entire drive, which catches changes too small
 * for the tolerances of the others.
 */
#include "platform/physics/WheelCollider.h"

#include "PhysicsFixture.h"
#include "tests/support/QuantisedHash.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace
{

/// A 1000 kg box on four wheels, standing on a large static box.
struct WheelRig : PhysicsFixture
{
    gh::SceneObject* car = nullptr;
    std::array<gh::WheelCollider*, 4> wheels{};

    // The mounts start at y = 0.8 over ground whose top is at 0, so a 0.4 m wheel on 0.3 m of
    // suspension hangs 0.1 m clear and the car first drops onto its springs. Pass ground = false
    // when a test brings its own surface or wants none.
    void build(glm::vec3 position = {0, 0.8f, 0}, bool ground = true)
    {
        if (ground)
            box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        car = &scene().createObject("Car");
        // Inactive until the wheels are attached and tuned, so everything comes alive together
        // with its final mass, radius and springs.
        car->setActive(false);
        car->transform().setPosition(position);
        car->addComponent<gh::BoxCollider>().size = {1.8f, 0.8f, 4.0f};
        // The box spans 0.1 to 0.9 m above the mounts, so the wheels carry the car and not its
        // hull.
        car->getComponent<gh::BoxCollider>()->setCenter({0, 0.5f, 0});
        car->addComponent<gh::RigidBody>().mass = 1000.0f;
        const glm::vec3 mounts[4] = {{-0.9f, 0, 1.4f}, {0.9f, 0, 1.4f}, {-0.9f, 0, -1.4f}, {0.9f, 0, -1.4f}};
        for (int k = 0; k < 4; ++k)
        {
            gh::SceneObject& w = scene().createObject("Wheel" + std::to_string(k));
            w.setParent(car, false);
            w.transform().setLocalPosition(mounts[k]);
            wheels[k] = &w.addComponent<gh::WheelCollider>();
            wheels[k]->radius = 0.4f;
            wheels[k]->spring = 30000.0f;
            wheels[k]->damper = 3000.0f;
        }
        car->setActive(true);
    }
    gh::RigidBody& body() { return *car->getComponent<gh::RigidBody>(); }
    // Sets both values on all four wheels, so leaving out the brake releases it.
    void torque(float motor, float brake = 0.0f)
    {
        for (auto* w : wheels)
        {
            w->setMotorTorque(motor);
            w->setBrakeTorque(brake);
        }
    }
};

TEST_F(WheelRig, RestsOnItsSpringsWithTheLoadSharedByTheWheels)
{
    build();
    steps(150);
    float load = 0.0f;
    for (auto* w : wheels)
    {
        ASSERT_TRUE(w->isGrounded());
        EXPECT_EQ(w->attachedRigidbody(), &body());
        load += w->groundHit().force;
        // Compression balances a quarter of the weight: 1000 kg × 9.81 / 4 / 30000 N/m.
        EXPECT_NEAR(w->suspensionDistance - w->suspensionLength(), 1000.0f * 9.81f / 4.0f / 30000.0f, 0.01f);
        EXPECT_NEAR(w->groundHit().normal.y, 1.0f, 1e-4f);
    }
    EXPECT_NEAR(load, 1000.0f * 9.81f, 50.0f);
    EXPECT_NEAR(glm::length(body().velocity()), 0.0f, 0.01f);
    // The pose hangs the wheel below its mount by the suspension length, resting on the ground.
    glm::vec3 p;
    glm::quat q;
    wheels[0]->worldPose(p, q);
    // The mount settles near 0.618 m and the suspension is about 0.218 m long, which leaves the
    // wheel's centre one radius up.
    EXPECT_NEAR(p.y, 0.4f, 0.01f);
}

TEST_F(WheelRig, MotorTorqueDrivesForwardAndTheWheelsRollWithTheGround)
{
    build();
    steps(50);
    torque(300.0f);
    steps(100);
    // Four wheels at 300 N·m and 0.4 m radius push with at most 3000 N, or 3 m/s² on this mass.
    EXPECT_GT(body().velocity().z, 3.0f);
    EXPECT_NEAR(body().velocity().x, 0.0f, 0.05f);
    const float rolling = body().velocity().z / wheels[0]->radius;
    EXPECT_NEAR(wheels[0]->angularVelocity(), rolling, 0.05f * rolling);
    EXPECT_NEAR(wheels[0]->groundHit().forwardSlip, 0.0f, 0.05f);
}

TEST_F(WheelRig, SlipSignsFollowWheelspinBrakingAndSliding)
{
    struct Row
    {
        const char* what;
        float motor;
        float brake;
        glm::vec3 push; ///< starting velocity
        int sign;       ///< expected sign of the slip read
        bool sideways;
    };
    const Row rows[] = {
        {"wheelspin", 20000.0f, 0.0f, {0, 0, 0}, +1, false},
        {"locked while rolling", 0.0f, 1e9f, {0, 0, 15}, -1, false},
        {"sliding to the right", 0.0f, 0.0f, {12, 0, 0}, +1, true},
        {"sliding to the left", 0.0f, 0.0f, {-12, 0, 0}, -1, true},
    };
    for (const Row& row : rows)
    {
        build({0, 0.8f, 0}, true);
        steps(50);
        body().setVelocity(row.push);
        torque(row.motor, row.brake);
        // Read the slip early, before friction wears it away. A locked wheel at 15 m/s gives (0 -
        // 15) / 15 = -1, which times its sign of -1 clears the 0.2 threshold below.
        steps(3);
        const gh::WheelHit& hit = wheels[2]->groundHit();
        const float slip = row.sideways ? hit.sidewaysSlip : hit.forwardSlip;
        EXPECT_GT(slip * row.sign, 0.2f) << row.what;
        // The rows share one world, so the old car and ground must be gone before the next build
        // puts new ones in the same place.
        car->destroy();
        scene().findObject("Ground")->destroy();
        steps(1);
    }
}

TEST_F(WheelRig, PositiveSteerTurnsTowardPlusX)
{
    build();
    steps(50);
    wheels[0]->setSteerAngle(20.0f);
    wheels[1]->setSteerAngle(20.0f);
    torque(200.0f);
    steps(150);
    EXPECT_GT(car->transform().position().x, 1.0f);
    const float heading = car->transform().eulerAngles().y;
    // Together the bounds reject a left turn however the angle is reported: -30 fails the first,
    // 330 the second.
    EXPECT_GT(heading, 10.0f);
    EXPECT_LT(heading, 180.0f);
    glm::vec3 p;
    glm::quat q;
    wheels[0]->worldPose(p, q);
    // Spin turns the wheel about its axle, which keeps the steer: 20° from the body's right.
    const glm::vec3 axle = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(axle, car->transform().right()))), 20.0f, 0.5f);
}

TEST_F(WheelRig, WheelInTheAirReportsNoContactAndSpinsFromItsTorque)
{
    build({0, 50, 0}, false);
    torque(100.0f);
    steps(5);
    for (auto* w : wheels)
    {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_EQ(w->groundHit().normal, glm::vec3(0.0f));
        EXPECT_EQ(w->suspensionLength(), w->suspensionDistance);
    }
    EXPECT_GT(wheels[0]->angularVelocity(), 0.0f);
    // Far more braking than the spin needs: the exact zero shows that the brake stops the wheel
    // without turning it backwards.
    torque(0.0f, 1e6f);
    steps(1);
    EXPECT_EQ(wheels[0]->angularVelocity(), 0.0f);
}

TEST_F(WheelRig, BrakedWheelsHoldTheBodyOnASlope)
{
    gh::SceneObject& slope = box("Slope", {0, 0, 0}, {100, 1, 100});
    // This tilt raises the +z end, so downhill is toward -z.
    slope.transform().setEulerAngles({-12.0f, 0, 0});
    build({0, 1.8f, 0}, false);
    // Holding the car takes about 1000 × 9.81 × sin 12° / 4 × 0.4 = 204 N·m per wheel, so the
    // brakes have plenty to spare.
    torque(0.0f, 5000.0f);
    steps(200);
    // Taken after the car has settled, so only creep under the brakes counts against the 0.05 m.
    const glm::vec3 held = car->transform().position();
    steps(100);
    EXPECT_LT(glm::distance(held, car->transform().position()), 0.05f);
    torque(0.0f, 0.0f);
    steps(100);
    EXPECT_LT(car->transform().position().z, held.z - 1.0f); // released, it rolls down
}

// A short drive of the rig (pull away, turn, slide, brake) hashed step by step to a tenth of a millimetre, so
// that any change to what the wheel solve computes shows here, apart from the trucks' own tuning and driving.
// When such a change is meant, put the new hash in kRecorded.
TEST_F(WheelRig, AShortRecordedDriveGivesTheRecordedHash)
{
    constexpr std::uint64_t kRecorded = 577577597225057635ull;
    build();
    QuantisedHash hash(10000.0);
    for (int step = 0; step < 400; ++step)
    {
        // Settings last until replaced: the turn at step 150 runs under the 600 N·m set here, and
        // the wheels lock at 250 with the front pair still steered.
        if (step == 20)
            torque(600.0f);
        if (step == 150)
            for (int k = 0; k < 2; ++k)
                wheels[k]->setSteerAngle(25.0f);
        if (step == 250)
            torque(0.0f, 1e6f); // locked: the tyres slide
        if (step == 320)
            torque(0.0f, 800.0f);
        steps(1);
        const glm::vec3 p = car->transform().position();
        const glm::quat q = car->transform().rotation();
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
            hash.add(v);
        for (auto* w : wheels)
        {
            hash.add(w->angularVelocity());
            hash.add(w->suspensionLength());
        }
    }
    // A car that never moved would also hash the same on each run, so the distance is checked
    // separately.
    EXPECT_GT(glm::length(car->transform().position()), 10.0f); // it went somewhere
    EXPECT_EQ(hash.value(), kRecorded) << "the wheel solve changed; if that is meant, set kRecorded to "
                                       << hash.value();
}

} // namespace
