// A scripted drive of a few hundred physics steps in which every step's outcome of CarController::Move is
// compared with a small reference worked from the drive model's written rules. The reference is fed with what
// the truck reports just before the step (velocity, heading, each wheel's contact and slips, the brake
// torques left from the last step), so it checks the model's own arithmetic rather than the tyre physics.
#include "ProvingGround.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/internal/ParticleEmitterAccess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

namespace
{
// Tuning for this drive: torque and brakes strong enough to spin and lock the wheels, a low cap so that all
// five gears come within a few hundred steps, a revs boundary below 1 and a firm grip assist.
constexpr float kFullTorque = 10000.0f;
constexpr float kTraction = 0.5f;
constexpr float kSteerHelper = 0.5f;
constexpr float kRevBoundary = 0.6f;
constexpr float kTopMph = 40.0f;
constexpr float kSlipLimit = 0.3f;
constexpr float kBrakeTorque = 9000.0f;
constexpr float kReverseTorque = 1500.0f;
constexpr float kDownforce = 100.0f;
constexpr float kMaxSteer = 30.0f;
constexpr float kMphPerMps = 2.23693629f;
constexpr float kGears = 5.0f;
constexpr float kSkidVolume = 0.6f; // the skid source's volume in the truck prefab

/// What a leg of the drive must make happen at least once, so that the leg proves its branch.
enum Event : unsigned
{
    Airborne = 1u << 0,    // a wheel touches nothing: no grip turn, the remembered heading kept
    GripTurn = 1u << 1,    // the velocity turned by a share of the heading change
    HeadingJump = 1u << 2, // a heading change of 10 degrees or more: nothing turned
    ShiftUp = 1u << 3,
    ShiftDown = 1u << 4,
    TorqueCut = 1u << 5,   // a driven wheel's forward slip at or above the limit cut the torque
    LockedNoCut = 1u << 6, // a driven wheel's forward slip at or below minus the limit: no cut
    SkidStart = 1u << 7,   // a skid sound started and a trail began
    SkidEnd = 1u << 8,     // a playing skid sound stopped and the trail ended
    SkidVolume = 1u << 9,  // a playing skid sound's volume checked against the slip
    Braking = 1u << 10,    // rolling forward above 5 mph with the brake pedal down
    Reversing = 1u << 11,  // at 5 mph or less with the brake pedal down: reverse torque
    BrakeKept = 1u << 12,  // slow with the pedals up: brake torques left as they were
    Handbrake = 1u << 13,
    Capped = 1u << 14, // the speed cut back to the cap
};

/// A stretch of the drive with constant controls, as Move takes them.
struct Leg
{
    int steps;
    float steering, accel, footbrake, handbrake;
    float yawByHand; ///< degrees the truck is turned by code before the leg
    unsigned mustSee;
};

// clang-format off
constexpr Leg kDrive[] = {
    // steps, steering, accel, footbrake, handbrake, yaw by hand, what must happen
    {40,  0,    1, 0,  0, 0,  Airborne | GripTurn | TorqueCut | SkidStart | SkidVolume | SkidEnd}, // dropped rolling at heading 4°: no turn in the air, 4° × helper on landing; tyres spun up in the air cut the torque and skid until they grip
    {160, 0,    1, 0,  0, 0,  ShiftUp | Capped},                 // full accelerator: up a gear at each fifth of the cap, the revs through each band; the cap holds
    {60,  0.6f, 1, 0,  0, 0,  GripTurn},                         // steering at the cap: every small heading change also turns the velocity
    {1,   0,    1, 0,  0, 20, HeadingJump},                      // turned 20° by hand: too big a change, the velocity stays
    {60,  0,    0, -1, 0, 0,  Braking | LockedNoCut | ShiftDown}, // full brake above 5 mph: brake torque on all four; locked wheels' negative slip never cuts the torque
    {100, 0,    0, 0,  1, 0,  Handbrake},                        // handbrake down to a stop: the rear wheels get handbrake × the largest float
    {20,  0,    0, 0,  0, 0,  BrakeKept},                        // stopped with the pedals up: the rear brakes stay as the handbrake left them
    {80,  0,    0, -1, 0, 0,  Reversing},                        // at 5 mph or less the pedal reverses: no brake, reverse torque on all four
};
// clang-format on

float clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

/// `v` turned by `degrees` about the world's vertical (positive turns +z toward +x).
glm::vec3 turnAboutVertical(const glm::vec3& v, float degrees)
{
    const double a = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {static_cast<float>(c * v.x + s * v.z), v.y, static_cast<float>(-s * v.x + c * v.z)};
}

float degreesBetween(const glm::vec3& a, const glm::vec3& b)
{
    const double ab = static_cast<double>(glm::length(a)) * glm::length(b);
    if (ab < 1e-15)
        return 0.0f;
    const double cosine = std::max(-1.0, std::min(1.0, glm::dot(a, b) / ab));
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

/// What the truck reports just before a step.
struct Before
{
    glm::vec3 velocity{0.0f};
    glm::vec3 forward{0.0f};
    float heading = 0.0f;
    std::array<gh::WheelHit, 4> hits;
    std::array<float, 4> brake{};
    std::array<long, 4> smoke{};
};

/// What one step of the drive model must produce.
struct Expected
{
    glm::vec3 velocity{0.0f};
    std::array<float, 4> motor{};
    std::array<float, 4> brake{};
    std::array<bool, 4> skidPlaying{};
    std::array<bool, 4> skidding{};
};

/// The drive model's working values, advanced step by step from the written rules.
struct Reference
{
    float oldRotation = 0.0f;
    int gear = 0;
    float gearFactor = 0.0f;
    float torque = kFullTorque - kTraction * kFullTorque;
    std::array<bool, 4> skidPlaying{};
    unsigned seen = 0;

    /// Grip assist, drive and brake torques, speed cap, skids and traction control for controls
    /// (steering, accel, footbrake, handbrake) already clamped.
    Expected step(const Before& in, float accel, float footbrake, float handbrake)
    {
        Expected out;
        out.velocity = in.velocity;
        bool grounded = true;
        for (const gh::WheelHit& hit : in.hits)
            grounded = grounded && glm::dot(hit.normal, hit.normal) >= 1e-10f;
        if (!grounded)
            seen |= Airborne;
        else
        {
            if (std::abs(oldRotation - in.heading) < 10.0f)
            {
                const float turn = (in.heading - oldRotation) * kSteerHelper;
                out.velocity = turnAboutVertical(in.velocity, turn);
                seen |= std::abs(turn) > 0.05f && glm::length(in.velocity) > 1.0f ? GripTurn : 0u;
            }
            else
                seen |= HeadingJump;
            oldRotation = in.heading;
        }

        const float speedMph = glm::length(out.velocity) * kMphPerMps;
        const bool rollingForward = speedMph > 5.0f && degreesBetween(in.forward, out.velocity) < 50.0f;
        for (int k = 0; k < 4; ++k)
        {
            out.motor[k] = accel * (torque / 4.0f);
            out.brake[k] = in.brake[k];
            if (rollingForward)
            {
                out.brake[k] = kBrakeTorque * footbrake;
                seen |= footbrake > 0.0f ? Braking : 0u;
            }
            else if (footbrake > 0.0f)
            {
                out.brake[k] = 0.0f;
                out.motor[k] = -kReverseTorque * footbrake;
                seen |= Reversing;
            }
            else
                seen |= in.brake[k] > 0.0f ? BrakeKept : 0u;
        }

        const float speed = glm::length(out.velocity);
        if (speed * kMphPerMps > kTopMph)
        {
            out.velocity = out.velocity / speed * (kTopMph / kMphPerMps);
            seen |= Capped;
        }
        if (handbrake > 0.0f)
        {
            out.brake[2] = out.brake[3] = handbrake * std::numeric_limits<float>::max();
            seen |= Handbrake;
        }

        for (int k = 0; k < 4; ++k)
        {
            const gh::WheelHit& hit = in.hits[k];
            out.skidding[k] = std::abs(hit.forwardSlip) >= kSlipLimit || std::abs(hit.sidewaysSlip) >= kSlipLimit;
            if (out.skidding[k])
            {
                const bool anyPlaying = skidPlaying[0] || skidPlaying[1] || skidPlaying[2] || skidPlaying[3];
                seen |= anyPlaying ? 0u : SkidStart;
                skidPlaying[k] = skidPlaying[k] || !anyPlaying;
            }
            else
            {
                seen |= skidPlaying[k] ? SkidEnd : 0u;
                skidPlaying[k] = false;
            }
        }
        out.skidPlaying = skidPlaying;

        // Four-wheel drive: every wheel's signed forward slip moves the torque.
        for (const gh::WheelHit& hit : in.hits)
        {
            if (hit.forwardSlip >= kSlipLimit && torque >= 0.0f)
            {
                torque -= 10.0f * kTraction;
                seen |= TorqueCut;
            }
            else
            {
                seen |= hit.forwardSlip <= -kSlipLimit ? LockedNoCut : 0u;
                torque += 10.0f * kTraction;
                if (torque > kFullTorque)
                    torque = kFullTorque;
            }
        }
        return out;
    }

    /// Revs from the gear before the change, then the gear change, at the speed the model ended the step with.
    float revsThenGear(float speedMph)
    {
        const float f = std::abs(speedMph / kTopMph);
        const float step = 1.0f / kGears;
        const float low = step * static_cast<float>(gear);
        const float high = step * static_cast<float>(gear + 1);
        const float target = clamp01((f - low) / (high - low));
        gearFactor = gearFactor + (target - gearFactor) * clamp01(gh::Time::kFixedStep * 5.0f);
        const float g = static_cast<float>(gear) / kGears;
        const float curve = 1.0f - (1.0f - g) * (1.0f - g);
        const float lowEnd = kRevBoundary * curve;
        const float highEnd = (1.0f - g) * kRevBoundary + g;
        const float revs = (1.0f - gearFactor) * lowEnd + gearFactor * highEnd;
        if (gear > 0 && f < low)
        {
            --gear;
            seen |= ShiftDown;
        }
        if (f > high && gear < 4)
        {
            ++gear;
            seen |= ShiftUp;
        }
        return revs;
    }
};

/// The skid sound's share of its full volume at `slip`, as the wheel effects ramp it.
float skidShare(const gh::WheelEffects& e, float slip)
{
    const float t = clamp01((std::abs(slip) - e.quietSlip) / (e.loudSlip - e.quietSlip));
    return e.quietShare + (1.0f - e.quietShare) * t;
}

using DriveModelReference = ProvingGroundFixture;

TEST_F(DriveModelReference, EveryStepOfAScriptedDriveFollowsTheWrittenRules)
{
    load();
    gh::Json tuning = {{"m_FullTorqueOverAllWheels", kFullTorque},
                       {"m_TractionControl", kTraction},
                       {"m_SteerHelper", kSteerHelper},
                       {"m_RevRangeBoundary", kRevBoundary},
                       {"m_Topspeed", kTopMph},
                       {"m_SlipLimit", kSlipLimit},
                       {"m_BrakeTorque", kBrakeTorque},
                       {"m_ReverseTorque", kReverseTorque},
                       {"m_Downforce", kDownforce},
                       {"m_MaximumSteerAngle", kMaxSteer},
                       {"m_CarDriveType", static_cast<int>(CarDriveType::FourWheelDrive)},
                       {"m_SpeedType", static_cast<int>(SpeedType::MPH)}};
    placeTruck(1, {0, 1.6f, -550}, 4.0f, tuning, false);
    // The script drives Move itself, inside the physics step, in place of the pedals.
    truck().getComponent<CarUserControl>()->setEnabled(false);

    Reference ref;
    std::array<unsigned, std::size(kDrive)> missed{};
    const Leg* leg = nullptr;
    int stepIndex = 0;
    probe().onStep = [&]
    {
        CarController& c = car();
        gh::RigidBody& b = body();
        gh::Transform& t = truck().transform();
        if (stepIndex == 0)
            b.setVelocity(t.forward() * 8.0f); // rolling when dropped
        Before in;
        in.velocity = b.velocity();
        in.forward = t.forward();
        in.heading = t.eulerAngles().y;
        for (int k = 0; k < 4; ++k)
        {
            in.hits[k] = c.m_WheelColliders[k]->groundHit();
            in.brake[k] = c.m_WheelColliders[k]->brakeTorque();
            in.smoke[k] = gh::ParticleEmitterAccess::emittedCount(*c.m_WheelEffects[k]->tyreSmoke);
            // A playing skid sound was set last frame from the slip the wheel still reports.
            const gh::WheelEffects& e = *c.m_WheelEffects[k];
            if (stepIndex > 0 && e.isSkidSoundPlaying())
            {
                const float slip = std::max(std::abs(in.hits[k].forwardSlip), std::abs(in.hits[k].sidewaysSlip));
                EXPECT_NEAR(e.skidSound->volume, kSkidVolume * skidShare(e, slip), 1e-5f) << "wheel " << k;
                ref.seen |= SkidVolume;
            }
        }
        ASSERT_EQ(b.pendingForce(), glm::vec3(0.0f)) << "no force is due before the step";

        c.Move(leg->steering, leg->accel, leg->footbrake, leg->handbrake);

        const float accel = clamp01(leg->accel);
        const float footbrake = clamp01(-leg->footbrake);
        const Expected want = ref.step(in, accel, footbrake, clamp01(leg->handbrake));
        const glm::vec3 v = b.velocity();
        EXPECT_NEAR(glm::distance(v, want.velocity), 0.0f, 1e-4f) << "velocity after the grip assist and the cap";
        EXPECT_NEAR(c.CurrentSpeed(), glm::length(v) * kMphPerMps, 1e-4f);
        EXPECT_EQ(c.CurrentSteerAngle(), leg->steering * kMaxSteer);
        const float revs = ref.revsThenGear(glm::length(v) * kMphPerMps);
        EXPECT_NEAR(c.GearFactor(), ref.gearFactor, 1e-5f) << "gear factor smoothing";
        EXPECT_NEAR(c.Revs(), revs, 1e-5f) << "revs curve";
        EXPECT_EQ(c.GearNum(), ref.gear);
        EXPECT_FLOAT_EQ(c.CurrentTorque(), ref.torque) << "traction control";
        const glm::vec3 down = -t.up() * kDownforce * glm::length(v);
        EXPECT_NEAR(glm::distance(b.pendingForce(), down), 0.0f, 1e-5f * (1.0f + glm::length(down))) << "downforce";
        for (int k = 0; k < 4; ++k)
        {
            const gh::WheelCollider& w = *c.m_WheelColliders[k];
            const gh::WheelEffects& e = *c.m_WheelEffects[k];
            EXPECT_FLOAT_EQ(w.motorTorque(), want.motor[k]) << "wheel " << k;
            EXPECT_FLOAT_EQ(w.brakeTorque(), want.brake[k]) << "wheel " << k;
            EXPECT_EQ(e.isSkidSoundPlaying(), want.skidPlaying[k]) << "wheel " << k;
            EXPECT_EQ(e.skidTrail() != nullptr, want.skidding[k]) << "trail of wheel " << k;
            EXPECT_EQ(gh::ParticleEmitterAccess::emittedCount(*e.tyreSmoke), in.smoke[k] + (want.skidding[k] ? 1 : 0))
                << "wheel " << k;
        }
    };

    for (const Leg& l : kDrive)
    {
        leg = &l;
        ref.seen = 0;
        if (l.yawByHand != 0.0f)
            truck().transform().setRotation(glm::angleAxis(glm::radians(l.yawByHand), glm::vec3(0, 1, 0)) *
                                            truck().transform().rotation());
        for (int i = 0; i < l.steps && !HasFailure(); ++i, ++stepIndex)
        {
            SCOPED_TRACE(testing::Message() << "step " << stepIndex << " of leg " << (&l - kDrive));
            engine.runFrame(gh::Time::kFixedStep);
        }
        ASSERT_FALSE(HasFailure());
        missed[static_cast<std::size_t>(&l - kDrive)] = l.mustSee & ~ref.seen;
    }
    // Each leg made happen what its row says it proves.
    for (std::size_t i = 0; i < std::size(kDrive); ++i)
        EXPECT_EQ(missed[i], 0u) << "leg " << i << " missed events 0x" << std::hex << missed[i];
}

} // namespace
