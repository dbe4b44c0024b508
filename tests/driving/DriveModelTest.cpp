/*
 * Drives a truck over the proving ground by its pedals and steering axis and compares gears,
 * speed, wheel torques, skids and path with values worked out here. Most tests load the scene,
 * place a truck, hang a callback on a StepProbe and then run frames, so the callback reads each
 * step's state just after the truck has moved. Callbacks keep their tallies in the test's locals,
 * checked once the run ends. The last two tests repeat a scripted drive and compare the whole
 * motion.
 */
#include "ProvingGround.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/internal/ParticleEmitterAccess.h"
#include "tests/support/QuantisedHash.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using DriveModel = ProvingGroundFixture;

float angleBetween(const glm::vec3& a, const glm::vec3& b)
{
    const float lengths = glm::length(a) * glm::length(b);
    // With a product this small at least one vector has practically no direction, so the angle is
    // given as 0 instead of dividing by almost nothing. The clamp keeps a cosine rounded to just
    // above 1 from making acos return NaN.
    return lengths < 1e-15f ? 0.0f : glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

TEST_F(DriveModel, GearsShiftUpAtEachFifthOfTopSpeedAndDownInTurn)
{
    load();
    placeTruck(1, {0, 0.7f, -550});
    std::vector<int> ups;
    std::vector<int> downs;
    int gear = car().GearNum();
    ASSERT_EQ(gear, 0);
    probe().onStep = [&]
    {
        // The gear of this step follows from the gear before it and the speed ratio Move saw.
        const float f = std::abs(car().CurrentSpeed() / car().MaxSpeed());
        const float up = (1.0f / 5.0f) * static_cast<float>(gear + 1);
        const float down = (1.0f / 5.0f) * static_cast<float>(gear);
        int expected = gear;
        // Both bounds come from the gear before the step, and down lies below up, so one step
        // changes the gear by one at most.
        if (expected > 0 && f < down)
            --expected;
        if (f > up && expected < 4)
            ++expected;
        ASSERT_EQ(car().GearNum(), expected) << "f = " << f;
        if (expected > gear)
            ups.push_back(expected);
        if (expected < gear)
            downs.push_back(expected);
        gear = expected;
    };
    press(forwardPedal());
    // This speed lies past the last shift up, at four fifths of top speed, and the later wait for
    // 3 lies under the lowest threshold, so the run crosses each one both ways.
    ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 0.95f * car().MaxSpeed(); }, 40.0f));
    release(forwardPedal());
    press(backPedal());
    ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() < 3.0f; }, 30.0f));
    EXPECT_EQ(ups, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(downs, (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(DriveModel, RevsRiseWithinAGearAndStayWithinRange)
{
    load();
    placeTruck(1, {0, 0.7f, -550});
    float lowest = 1.0f;
    float highest = 0.0f;
    probe().onStep = [&]
    {
        lowest = std::min(lowest, car().Revs());
        highest = std::max(highest, car().Revs());
    };
    press(forwardPedal());
    run(12.0f);
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest, 0.5f);
}

struct CapRow
{
    SpeedType unit;
    float top;
    float metresPerSecond;
};

TEST_F(DriveModel, SpeedCapHoldsTheTruckAtTheCapInBothUnits)
{
    for (const CapRow& row :
         {CapRow{SpeedType::MPH, 40.0f, 40.0f / 2.23693629f}, CapRow{SpeedType::KPH, 60.0f, 60.0f / 3.6f}})
    {
        load();
        placeTruck(1, {0, 0.7f, -550});
        car().m_SpeedType = row.unit;
        car().m_Topspeed = row.top;
        float fastest = 0.0f;
        probe().onStep = [&] { fastest = std::max(fastest, speedMps()); };
        press(forwardPedal());
        run(25.0f);
        // A tolerance around the highest speed seen checks both sides: the truck must get up to
        // the cap and must not overshoot it, even for one step.
        EXPECT_NEAR(fastest, row.metresPerSecond, 1e-3f) << row.top;
        // The speed read by the drive model stays in miles per hour whatever the cap's unit.
        EXPECT_NEAR(car().CurrentSpeed(), speedMps() * 2.23693629f, 1e-3f);
    }
}

TEST_F(DriveModel, BrakePedalBrakesAboveFiveAndReversesAtFiveOrBelow)
{
    load();
    placeTruck(1, {0, 0.7f, -550});
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 25.0f; }, 20.0f));
    release(forwardPedal());
    press(backPedal());
    int braking = 0;
    int reversing = 0;
    probe().onStep = [&]
    {
        // CurrentSpeed has no sign, so speed alone would take fast backing for rolling forward. At
        // 8 mph backwards the speed is above 5 again, but the angle is near 180 degrees and the
        // step still counts as reversing.
        const bool rollingForward =
            car().CurrentSpeed() > 5.0f && angleBetween(truck().transform().forward(), body().velocity()) < 50.0f;
        for (const auto& wheel : car().m_WheelColliders)
        {
            if (rollingForward)
            {
                ASSERT_EQ(wheel->brakeTorque(), car().m_BrakeTorque);
                ASSERT_EQ(wheel->motorTorque(), 0.0f);
            }
            else
            {
                ASSERT_EQ(wheel->brakeTorque(), 0.0f);
                ASSERT_EQ(wheel->motorTorque(), -car().m_ReverseTorque);
            }
        }
        ++(rollingForward ? braking : reversing);
    };
    run(12.0f);
    EXPECT_GT(braking, 10);
    EXPECT_GT(reversing, 10);
    // It ends up backing: the velocity points behind the truck.
    EXPECT_LT(glm::dot(body().velocity(), truck().transform().forward()), -1.0f);
}

// Reverse torque goes to the undriven wheels too, while forward torque does not. Their torque must
// therefore be set back to zero when the truck changes direction, or they would keep pushing
// backwards against the driven pair.
TEST_F(DriveModel, TwoWheelDriveClearsTheUndrivenPairAfterReversing)
{
    struct Row
    {
        CarDriveType type;
        int undriven0;
        int undriven1;
    };
    for (const Row& row : {Row{CarDriveType::FrontWheelDrive, 2, 3}, Row{CarDriveType::RearWheelDrive, 0, 1}})
    {
        load();
        placeTruck(1, {0, 0.7f, -550});
        car().m_CarDriveType = row.type;
        press(backPedal());
        run(2.0f);
        EXPECT_EQ(car().m_WheelColliders[row.undriven0]->motorTorque(), -car().m_ReverseTorque);
        release(backPedal());
        press(forwardPedal());
        run(0.1f);
        EXPECT_EQ(car().m_WheelColliders[row.undriven0]->motorTorque(), 0.0f);
        EXPECT_EQ(car().m_WheelColliders[row.undriven1]->motorTorque(), 0.0f);
        run(4.0f);
        EXPECT_GT(glm::dot(body().velocity(), truck().transform().forward()), 2.0f);
    }
}

TEST_F(DriveModel, TractionControlStepsTheTorqueByTheSlipOfEachDrivenWheel)
{
    struct Row
    {
        float fullTorque;
        bool expectCuts;
    };
    for (const Row& row : {Row{5000.0f, false}, Row{80000.0f, true}})
    {
        load();
        // The fields go in with the instance so that they are in place before the truck starts.
        // Settling is skipped so that the callback follows the torque from its starting value.
        gh::SceneObject& t =
            placeTruck(1, {0, 0.7f, -550}, 0.0f,
                       {{"m_TractionControl", 0.5f}, {"m_FullTorqueOverAllWheels", row.fullTorque}}, false);
        CarController& c = *t.getComponent<CarController>();
        float torque = row.fullTorque - 0.5f * row.fullTorque;
        int cuts = 0;
        probe().onStep = [&]
        {
            // Mirror AdjustTorque over the four driven wheels with the slips Move read.
            for (const auto& wheel : c.m_WheelColliders)
            {
                // The wheels share one torque, changed by 5 for each wheel in turn, so four
                // gripping wheels add 20 in a step. It can dip just below zero: at 0 a slipping
                // wheel takes it to -5, and the next wheel adds 5 whatever its slip.
                if (wheel->groundHit().forwardSlip >= c.m_SlipLimit && torque >= 0.0f)
                {
                    torque -= 10.0f * 0.5f;
                    ++cuts;
                }
                else
                {
                    torque += 10.0f * 0.5f;
                    if (torque > row.fullTorque)
                        torque = row.fullTorque;
                }
            }
            ASSERT_EQ(c.CurrentTorque(), torque);
        };
        t.getComponent<CarUserControl>()->Forward(); // the pedals are wired when the truck starts
        run(3.0f);
        EXPECT_EQ(cuts > 0, row.expectCuts) << row.fullTorque;
        if (!row.expectCuts)
        {
            // Climbing from 2500 to 5000 takes 125 steps at 20 each, which the 3 seconds have to
            // cover.
            EXPECT_EQ(c.CurrentTorque(), row.fullTorque);
        }
    }
}

TEST_F(DriveModel, SteeringAxisGivesTheFrontWheelsTheSteerAngleWithinTheLimits)
{
    load();
    const float max = car().m_MaximumSteerAngle;
    struct Row
    {
        float axis;
        float angle;
    };
    for (const Row& row :
         {Row{1.0f, max}, Row{-1.0f, -max}, Row{2.5f, max}, Row{-4.0f, -max}, Row{0.5f, 0.5f * max}, Row{0.0f, 0.0f}})
    {
        axes->hold("Horizontal", row.axis);
        run(0.04f);
        EXPECT_EQ(car().CurrentSteerAngle(), row.angle) << row.axis;
        EXPECT_EQ(car().m_WheelColliders[0]->steerAngle(), row.angle);
        EXPECT_EQ(car().m_WheelColliders[1]->steerAngle(), row.angle);
        EXPECT_EQ(car().m_WheelColliders[2]->steerAngle(), 0.0f);
    }
}

TEST_F(DriveModel, TwoSkiddingWheelsGiveOneSkidSoundAndSmokeFromBoth)
{
    load();
    placeTruck(2, {0, 0.7f, -550}, 0.0f, {{"m_FullTorqueOverAllWheels", 60000.0f}, {"m_TractionControl", 0.0f}});
    ASSERT_EQ(car().m_CarDriveType, CarDriveType::RearWheelDrive);
    int bothSkidding = 0;
    probe().onStep = [&]
    {
        int playing = 0;
        for (const auto& effect : car().m_WheelEffects)
            playing += effect->isSkidSoundPlaying() ? 1 : 0;
        ASSERT_LE(playing, 1);
        const auto skids = [&](int k)
        {
            const gh::WheelHit& hit = car().m_WheelColliders[k]->groundHit();
            return std::abs(hit.forwardSlip) >= car().m_SlipLimit || std::abs(hit.sidewaysSlip) >= car().m_SlipLimit;
        };
        if (skids(2) && skids(3))
        {
            ++bothSkidding;
            EXPECT_EQ(playing, 1);
            EXPECT_TRUE(car().AnySkidSoundPlaying());
        }
    };
    press(forwardPedal());
    run(2.0f);
    EXPECT_GT(bothSkidding, 10);
    auto smoke = [&](int k) { return gh::ParticleEmitterAccess::emittedCount(*car().m_WheelEffects[k]->tyreSmoke); };
    // Each rear wheel must give off at least one particle for each step in which both skidded. The
    // count can be higher, since a wheel may also smoke while the other grips.
    EXPECT_GE(smoke(2), bothSkidding);
    EXPECT_GE(smoke(3), bothSkidding);
    EXPECT_EQ(smoke(0), 0);
    EXPECT_NE(car().m_WheelEffects[2]->skidTrail(), nullptr);
}

// A scripted ten-second drive: accelerator from the start, steering right from frame 240 (4 s),
// then steering centred and the back pedal from frame 420 (7 s). Returns the position after each
// of the 600 frames.
std::vector<glm::vec3> drive(ProvingGroundFixture& f)
{
    f.load();
    std::vector<glm::vec3> path;
    f.press(f.forwardPedal());
    for (int frame = 0; frame < 600; ++frame)
    {
        if (frame == 240)
            f.axes->hold("Horizontal", 0.6f);
        if (frame == 420)
        {
            f.axes->hold("Horizontal", 0.0f);
            f.release(f.forwardPedal());
            f.press(f.backPedal());
        }
        f.engine.runFrame(1.0f / 60.0f);
        path.push_back(f.truck().transform().position());
    }
    return path;
}

// Makes the fixture usable as a plain object, so that one test can build two engines in turn.
// TestBody is pure virtual in ::testing::Test and needs a body for that.
struct GroundRun : ProvingGroundFixture
{
    void TestBody() override {}
};

TEST(DriveModelDeterminism, SameInputsEndAtTheSamePosition)
{
    std::vector<glm::vec3> a;
    std::vector<glm::vec3> b;
    {
        GroundRun first;
        a = drive(first);
    }
    {
        GroundRun second;
        b = drive(second);
    }
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "frame " << i;
    float farthest = 0.0f;
    for (const glm::vec3& p : a)
        farthest = std::max(farthest, glm::distance(a.front(), p));
    // Two trucks that stood still would match as well, so the path must also lead well away from
    // its start.
    EXPECT_GT(farthest, 20.0f);
}

// A fixed drive of 2000 physics steps hashed to the millimetre: any change of compiler, flags, solver or tuning
// that changes the simulation shows here. When such a change is meant, put the new hash in kGolden.
TEST(DriveModelDeterminism, AFixedDriveGivesTheGoldenHash)
{
    constexpr std::uint64_t kGolden = 13362013968375218396ull;
    GroundRun f;
    f.load();
    QuantisedHash hash(1000.0);
    f.press(f.forwardPedal());
    for (int step = 0; step < 2000; ++step)
    {
        if (step == 300)
            f.axes->hold("Horizontal", 0.7f);
        if (step == 700)
            f.axes->hold("Horizontal", -0.4f);
        if (step == 1100)
        {
            f.axes->hold("Horizontal", 0.0f);
            f.release(f.forwardPedal());
            f.press(f.backPedal());
        }
        if (step == 1500)
            f.release(f.backPedal());
        f.engine.runFrame(f.engine.time().fixedDeltaTime()); // one physics step a frame
        const glm::vec3 p = f.truck().transform().position();
        const glm::quat q = f.truck().transform().rotation();
        // Rotation goes in as well as position, so a change in lean alone also counts. Adding
        // values here or moving the step numbers above calls for a new kGolden.
        for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
            hash.add(v);
    }
    EXPECT_EQ(hash.value(), kGolden) << "the simulation changed; if that is meant, set kGolden to " << hash.value();
}

} // namespace
