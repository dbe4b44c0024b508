/*
 * Measures how truck 1 handles and sounds on different ground and checks the results against bands
 * or limits instead of exact values. Tests put the truck on a surface, bring it up to speed with
 * the pedals, then steer or brake while sampling. Motion is sampled in a StepProbe callback and
 * turned into g or degrees by the helpers below, while the sound tests read the audio sources
 * after each frame. A probe is made only when its manoeuvre begins, so the run-up stays out of the
 * figures.
 */
#include "ProvingGround.h"
#include "driving/EngineSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/vehicles/GroundOverlay.h"

#include <cmath>
#include <vector>

namespace
{
using TruckFeel = ProvingGroundFixture;

constexpr float kG = 9.81f;

/// The proving ground with truck 1 standing on flat ground made of `surface`.
void standOn(ProvingGroundFixture& f, gh::GroundSurface surface)
{
    // The order matters: loading brings in the ground whose surface is then set, and the truck is
    // placed last so that it settles on the new surface.
    f.load();
    f.engine.activeScene().findObject("Ground")->getComponent<gh::TerrainCollider>()->surface = surface;
    f.placeTruck(1, {0, 0.7f, -550});
}

/// Horizontal acceleration of the body across its heading (m/s², positive toward the truck's right),
/// from the velocity change over each step.
struct LateralMeter
{
    glm::vec3 last{0.0f};
    bool first = true;
    float sample(const glm::vec3& velocity, const glm::vec3& forward)
    {
        const glm::vec3 a = (velocity - last) / gh::Time::kFixedStep;
        // The first sample has no earlier velocity to compare with. Without the skip, a truck
        // already moving at 13 m/s would seem to have gone from rest to 13 m/s in one step. After
        // that the meter needs exactly one call per step, since it divides by the fixed step.
        const bool skip = first;
        first = false;
        last = velocity;
        // Up cross forward gives the right-hand side: a truck heading along +z gets +x. The result
        // is horizontal, so bumps add nothing to the reading.
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        return skip ? 0.0f : glm::dot(glm::vec3(a.x, 0.0f, a.z), right);
    }
};

/// Roll of the body toward its right (degrees) and pitch of its nose up (degrees).
float rollRight(gh::SceneObject& truck)
{
    const glm::vec3 forward = truck.transform().forward();
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    // The up vector's share along the level right-hand direction is the sine of the roll: 0 when
    // upright, and 0.05 for about 2.9 degrees to the right. The clamp keeps rounding from taking
    // it outside the range of asin.
    return glm::degrees(std::asin(std::clamp(glm::dot(truck.transform().up(), right), -1.0f, 1.0f)));
}
float pitchUp(gh::SceneObject& truck)
{
    return glm::degrees(std::asin(std::clamp(truck.transform().forward().y, -1.0f, 1.0f)));
}

/// Heading of the truck about the vertical, degrees.
float heading(gh::SceneObject& truck)
{
    const glm::vec3 f = truck.transform().forward();
    // Facing +z gives 0 and facing +x gives 90. The result jumps between 180 and -180, so a
    // difference of two headings has to be wrapped.
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(TruckFeel, EachSurfaceGivesItsOwnTopSpeedAndCorneringGrip)
{
    struct Row
    {
        gh::GroundSurface surface;
        float topLow, topHigh;         // mph after 15 s of full accelerator
        float lateralLow, lateralHigh; // g, mean over 4 s of full lock from 30 mph
    };
    const Row rows[] = {
        {gh::GroundSurface::Asphalt, 69.5f, 70.5f, 0.74f, 0.92f}, // reaches the cap; grips best
        {gh::GroundSurface::Dirt, 52.0f, 63.0f, 0.56f, 0.70f},    // loose: less grip, some drag
        {gh::GroundSurface::Grass, 38.0f, 49.0f, 0.44f, 0.56f},   // leaving the road costs a third of the speed
        {gh::GroundSurface::Sand, 25.0f, 35.0f, 0.34f, 0.46f},    // soft: drags hardest, grips least
    };
    for (const Row& row : rows)
    {
        const char* name = gh::groundSurfaceProperties(row.surface).name;
        standOn(*this, row.surface);
        press(forwardPedal());
        run(15.0f);
        EXPECT_GE(car().CurrentSpeed(), row.topLow) << name;
        EXPECT_LE(car().CurrentSpeed(), row.topHigh) << name;
        EXPECT_EQ(car().m_WheelColliders[2]->groundHit().surface, row.surface) << name;

        // Cornering is measured on a newly placed truck, so it reaches full lock at just over 30
        // mph and not at the speed left by the first run.
        standOn(*this, row.surface);
        press(forwardPedal());
        ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 30.0f; }, 20.0f)) << name;
        axes->hold("Horizontal", 1.0f);
        LateralMeter meter;
        float sum = 0.0f;
        int steps = 0;
        probe().onStep = [&]
        {
            sum += meter.sample(body().velocity(), truck().transform().forward());
            ++steps;
        };
        run(4.0f);
        // The mean in m/s² is divided by kG to match the bands: 7.8 m/s² is about 0.80 g. The
        // meter's first reading of 0 is counted too, which matters little over 4 seconds.
        const float lateral = sum / static_cast<float>(steps) / kG;
        EXPECT_GE(lateral, row.lateralLow) << name;
        EXPECT_LE(lateral, row.lateralHigh) << name;
    }
}

TEST_F(TruckFeel, FullLockAtTopSpeedTurnsNoFasterThanTheTyresHold)
{
    standOn(*this, gh::GroundSurface::Asphalt);
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 69.0f; }, 40.0f));
    axes->hold("Horizontal", 1.0f);
    LateralMeter meter;
    float peakLateral = 0.0f;
    float peakYaw = 0.0f;
    float last = heading(truck());
    probe().onStep = [&]
    {
        peakLateral = std::max(peakLateral, meter.sample(body().velocity(), truck().transform().forward()));
        float turn = heading(truck()) - last;
        // Brings the change of heading back into -180 to 180. Going from 179 to -179 gives -358,
        // and adding 360 leaves the true turn of 2 degrees; unwrapped, it would show up as a huge
        // peak yaw rate.
        turn += turn > 180.0f ? -360.0f : turn < -180.0f ? 360.0f : 0.0f;
        peakYaw = std::max(peakYaw, std::abs(turn) / gh::Time::kFixedStep);
        last = heading(truck());
    };
    run(3.0f);
    EXPECT_LT(peakLateral / kG, 1.05f); // the tyres' own limit, not twice it
    EXPECT_LT(peakYaw, 25.0f);          // degrees per second: it ploughs wide, as a heavy truck does
    // An up component of 0.9 is a tilt of about 26 degrees, so this fails if the truck ends the
    // turn tipping over.
    EXPECT_GT(truck().transform().up().y, 0.9f);
}

TEST_F(TruckFeel, BodyLeansOutOfTurnsAndPitchesUnderBrakingAndAcceleration)
{
    enum class Move
    {
        TurnRight,
        TurnLeft,
        Brake,
        Accelerate
    };
    struct Row
    {
        Move move;
        const char* what;
        float atLeast; // degrees of lean the way the row names
    };
    const Row rows[] = {
        {Move::TurnRight, "rolls left, to the outside of a right turn", 3.0f},
        {Move::TurnLeft, "rolls right, to the outside of a left turn", 3.0f},
        {Move::Brake, "dips its nose under the brake", 1.2f},
        {Move::Accelerate, "lifts its nose pulling away", 0.6f},
    };
    for (const Row& row : rows)
    {
        standOn(*this, gh::GroundSurface::Asphalt);
        press(forwardPedal());
        // Starts at the lowest angle asin can give, so that the first sample replaces it and a
        // callback that did not run fails the check below.
        float lean = -90.0f;
        switch (row.move)
        {
            case Move::TurnRight:
            case Move::TurnLeft:
            {
                ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 30.0f; }, 20.0f));
                const float side = row.move == Move::TurnRight ? 1.0f : -1.0f;
                axes->hold("Horizontal", side);
                run(1.5f); // into the steady turn
                // The sign makes an outward lean positive in both turns. In a right turn side is 1
                // and a roll of -4 gives 4; in a left turn side is -1 and a roll of 4 gives 4 as
                // well.
                probe().onStep = [&] { lean = std::max(lean, -side * rollRight(truck())); };
                run(2.0f);
                break;
            }
            case Move::Brake:
                ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 40.0f; }, 20.0f));
                release(forwardPedal());
                press(backPedal());
                probe().onStep = [&] { lean = std::max(lean, -pitchUp(truck())); };
                // Stops at 6 mph because the back pedal turns from braking to reversing at 5, and
                // the pull backwards would then mix into the reading.
                ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() < 6.0f; }, 20.0f));
                break;
            case Move::Accelerate:
                // The accelerator is down already, but no frame has run since, so the callback
                // catches the pull away from its first step.
                probe().onStep = [&] { lean = std::max(lean, pitchUp(truck())); };
                run(3.0f);
                break;
        }
        EXPECT_GT(lean, row.atLeast) << row.what;
        EXPECT_LT(lean, 12.0f) << row.what;
    }
}

TEST_F(TruckFeel, EngineNoteRisesWithTheRevsAndFallsAtEachShiftUp)
{
    standOn(*this, gh::GroundSurface::Asphalt);
    gh::SceneObject& engineObject = *engine.activeScene().findObject("Engine");
    const gh::AudioSource& note = *engineObject.getComponent<gh::AudioSource>();
    const EngineSound& sound = *engineObject.getComponent<EngineSound>();
    ASSERT_TRUE(note.isPlaying());
    const float idleVolume = note.volume;
    press(forwardPedal());
    int gear = car().GearNum();
    float pitch = note.pitch;
    float lowest = note.pitch;
    float highest = note.pitch;
    int rising = 0;
    int fallsAtShifts = 0;
    for (int frame = 0; frame < 900; ++frame)
    {
        engine.runFrame(gh::Time::kFixedStep);
        lowest = std::min(lowest, note.pitch);
        highest = std::max(highest, note.pitch);
        if (car().GearNum() > gear)
        {
            // Within a few frames of a shift up the revs, and with them the note, fall back.
            const float before = pitch;
            // These frames come on top of the 900 and give the note time to drop. The pitch from
            // the frame before the shift is what it is compared with, and the gear is read again
            // afterwards in case another shift fell in the wait.
            run(0.2f);
            fallsAtShifts += note.pitch < before - 0.05f ? 1 : 0;
            gear = car().GearNum();
        }
        else if (note.pitch > pitch)
            ++rising;
        pitch = note.pitch;
    }
    EXPECT_EQ(gear, 4);
    EXPECT_GE(fallsAtShifts, 3); // the first shift can come before the lagging revs have climbed
    EXPECT_GT(rising, 300);
    EXPECT_LT(lowest, sound.lowPitch + 0.2f);
    EXPECT_GT(highest, sound.highPitch - 0.2f);
    EXPECT_GT(note.volume, idleVolume + 0.2f); // louder on the accelerator
}

TEST_F(TruckFeel, SkidNoiseFollowsTheSlipAndTheGround)
{
    struct Row
    {
        gh::GroundSurface surface;
        float pitchLow, pitchHigh; // the skid source's playback rate
    };
    const Row rows[] = {
        {gh::GroundSurface::Asphalt, 0.85f, 1.15f}, // a squeal
        {gh::GroundSurface::Grass, 0.5f, 0.7f},     // a lower scrub
    };
    for (const Row& row : rows)
    {
        const char* name = gh::groundSurfaceProperties(row.surface).name;
        standOn(*this, row.surface);
        press(forwardPedal());
        ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 30.0f; }, 20.0f)) << name;
        axes->hold("Horizontal", 1.0f);
        // Full lock, then the brake on top: the sliding wheels' slips and their skid sources' volumes,
        // sampled each frame while they sound.
        float leastSlip = 100.0f, mostSlip = 0.0f;
        float volumeAtLeast = 0.0f, volumeAtMost = 0.0f;
        float lowestPitch = 10.0f, highestPitch = 0.0f;
        for (int frame = 0; frame < 200; ++frame)
        {
            if (frame == 100)
            {
                release(forwardPedal());
                press(backPedal());
            }
            engine.runFrame(gh::Time::kFixedStep);
            for (int k = 0; k < 4; ++k)
            {
                const gh::WheelEffects& effect = *car().m_WheelEffects[k];
                if (!effect.isSkidSoundPlaying())
                    continue;
                const gh::WheelHit& hit = car().m_WheelColliders[k]->groundHit();
                // Spinning, locking and sliding sideways all count, so the larger of the two slips
                // stands for the wheel.
                const float slip = std::max(std::abs(hit.forwardSlip), std::abs(hit.sidewaysSlip));
                const gh::AudioSource& source = *effect.skidSound;
                if (slip < leastSlip)
                    leastSlip = slip, volumeAtLeast = source.volume;
                // Not an else: the first sounding sample is both the least and the most slip so
                // far. With slips of 0.5, 0.9 and 0.7, the volumes at 0.5 and 0.9 are kept for the
                // comparison below.
                if (slip > mostSlip)
                    mostSlip = slip, volumeAtMost = source.volume;
                lowestPitch = std::min(lowestPitch, source.pitch);
                highestPitch = std::max(highestPitch, source.pitch);
            }
        }
        // If no wheel sounded, the starting values of 0 and 100 remain and this fails too.
        ASSERT_GT(mostSlip, leastSlip + 0.3f) << name; // the turn swept the slip through a range
        EXPECT_GT(volumeAtMost, volumeAtLeast + 0.1f) << name;
        EXPECT_GE(lowestPitch, row.pitchLow) << name;
        EXPECT_LE(highestPitch, row.pitchHigh) << name;
    }
}

TEST_F(TruckFeel, ARoadLaidOverGrassGripsAsAsphalt)
{
    struct Row
    {
        bool onRoad;
        gh::GroundSurface expected;
    };
    for (const Row& row : {Row{true, gh::GroundSurface::Asphalt}, Row{false, gh::GroundSurface::Grass}})
    {
        load();
        gh::Scene& scene = engine.activeScene();
        scene.findObject("Ground")->getComponent<gh::TerrainCollider>()->surface = gh::GroundSurface::Grass;
        gh::SceneObject& circuit = *scene.findObject("Circuit");
        circuit.addComponent<gh::GroundOverlay>();
        const glm::vec3 a = scene.findObject("Waypoint0")->transform().position();
        const glm::vec3 b = scene.findObject("Waypoint1")->transform().position();
        const float along = glm::degrees(std::atan2(b.x - a.x, b.z - a.z));
        const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), b - a));
        // The middle of the stretch between the two waypoints, or a spot 12 m to its right. For a
        // stretch from (0, 0, 0) to (0, 0, 40), these are (0, 0, 20) and (12, 0, 20), and the
        // truck heads along it at 0 degrees.
        const glm::vec3 at = (a + b) * 0.5f + across * (row.onRoad ? 0.0f : 12.0f);
        placeTruck(1, {at.x, 0.7f, at.z}, along);
        for (const auto& wheel : car().m_WheelColliders)
            EXPECT_EQ(wheel->groundHit().surface, row.expected) << (row.onRoad ? "on the road" : "beside it");
    }
}

} // namespace
