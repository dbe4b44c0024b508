/*
 * Drives a four-wheeled truck from steering, throttle, foot brake and handbrake values. Move does
 * the work of a step in a fixed order: steer, drive or brake, cap the speed, then derive revs,
 * gear, downforce, skid effects and the torque for the next call. The torque, gear and last
 * heading carry over between calls, so each step builds on the one before. start must run first,
 * because it finds the rigid body and sets the initial torque. Wheel meshes are moved separately
 * in lateUpdate, from poses that Move recorded.
 */
#include "driving/CarController.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/vehicles/WheelEffects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
float clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

float lerp(float a, float b, float t)
{
    return a + (b - a) * clamp01(t);
}

float inverseLerp(float a, float b, float v)
{
    // An empty range gives 0 instead of a division by zero.
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

/// Angle in degrees between two directions (0 when either is zero).
float angleBetween(const glm::vec3& a, const glm::vec3& b)
{
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN,
    // hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

/// True when `object` is `root` or lies below it.
bool isUnder(const gh::SceneObject* object, const gh::SceneObject* root)
{
    // The walk starts at the object itself, so a wheel on the truck's own object also passes; a
    // null object gives false.
    for (; object; object = object->parent())
        if (object == root)
            return true;
    return false;
}
} // namespace

void CarController::describe(gh::TypeBuilder<CarController>& t)
{
    t.field("m_CarDriveType", &CarController::m_CarDriveType)
        .field("m_WheelColliders", &CarController::m_WheelColliders)
        .field("m_WheelMeshes", &CarController::m_WheelMeshes)
        .field("m_WheelEffects", &CarController::m_WheelEffects)
        .field("m_CentreOfMassOffset", &CarController::m_CentreOfMassOffset)
        .field("m_MaximumSteerAngle", &CarController::m_MaximumSteerAngle)
        .field("m_SteerHelper", &CarController::m_SteerHelper)
        .field("m_TractionControl", &CarController::m_TractionControl)
        .field("m_FullTorqueOverAllWheels", &CarController::m_FullTorqueOverAllWheels)
        .field("m_ReverseTorque", &CarController::m_ReverseTorque)
        .field("m_MaxHandbrakeTorque", &CarController::m_MaxHandbrakeTorque)
        .field("m_Downforce", &CarController::m_Downforce)
        .field("m_SpeedType", &CarController::m_SpeedType)
        .field("m_Topspeed", &CarController::m_Topspeed)
        .field("m_RevRangeBoundary", &CarController::m_RevRangeBoundary)
        .field("m_SlipLimit", &CarController::m_SlipLimit)
        .field("m_BrakeTorque", &CarController::m_BrakeTorque)
        .property("CurrentSpeed", &CarController::CurrentSpeed)
        .property("MaxSpeed", &CarController::MaxSpeed)
        .property("CurrentSteerAngle", &CarController::CurrentSteerAngle)
        .property("Revs", &CarController::Revs)
        .property("AccelInput", &CarController::AccelInput)
        .property("BrakeInput", &CarController::BrakeInput)
        .property("GearNum", &CarController::GearNum)
        .property("CurrentTorque", &CarController::CurrentTorque)
        .check(
            [](CarController& car, gh::LoadContext& ctx)
            {
                // The drive model divides by the top speed and needs all four wheels on the truck's body.
                const std::string truck = "truck '" + car.object().name() + "': ";
                // Written as a negated comparison so that NaN, which compares false with
                // everything, is rejected too.
                if (!(car.m_Topspeed > 0.0f))
                    ctx.fail(truck + "m_Topspeed must be above 0, got " + std::to_string(car.m_Topspeed));
                if (!(car.m_TractionControl >= 0.0f && car.m_TractionControl <= 1.0f))
                    ctx.fail(truck + "m_TractionControl must be within 0 … 1, got " +
                             std::to_string(car.m_TractionControl));
                if (!car.object().getComponent<gh::RigidBody>())
                    ctx.fail(truck + "the truck object has no RigidBody");
                for (int k = 0; k < 4; ++k)
                {
                    const std::string entry = "[" + std::to_string(k) + "]";
                    if (!car.m_WheelColliders[k])
                        ctx.fail(truck + "m_WheelColliders" + entry + " is missing");
                    if (!isUnder(&car.m_WheelColliders[k]->object(), &car.object()))
                        ctx.fail(truck + "m_WheelColliders" + entry + " is not attached to the truck's rigid body");
                    if (!car.m_WheelMeshes[k])
                        ctx.fail(truck + "m_WheelMeshes" + entry + " is missing");
                    if (!car.m_WheelEffects[k])
                        ctx.fail(truck + "m_WheelEffects" + entry + " is missing");
                }
            });
}

// Rises steeply at first and flattens towards 1: 0.5 gives 0.75.
float CarController::CurveFactor(float factor)
{
    return 1.0f - (1.0f - factor) * (1.0f - factor);
}

// Unlike lerp above, this does not clamp: a value outside 0 … 1 runs past the ends.
float CarController::ULerp(float from, float to, float value)
{
    return (1.0f - value) * from + value * to;
}

gh::RigidBody* CarController::wheelBody() const
{
    gh::WheelCollider* wheel = m_WheelColliders[0].get();
    return wheel ? wheel->attachedRigidbody() : nullptr;
}

// Miles per hour whatever m_SpeedType says, and 0 until start has found the body.
float CarController::CurrentSpeed() const
{
    const gh::RigidBody* body = m_Rigidbody.get();
    return body ? glm::length(body->velocity()) * kMphPerMetrePerSecond : 0.0f;
}

float CarController::speedRatio() const
{
    return m_Topspeed != 0.0f ? std::abs(CurrentSpeed() / MaxSpeed()) : 0.0f;
}

bool CarController::AnySkidSoundPlaying() const
{
    for (const auto& effect : m_WheelEffects)
        if (effect && effect->isSkidSoundPlaying())
            return true;
    return false;
}

void CarController::start()
{
    // The centre of mass goes to the body the first wheel is attached to, while the speed code
    // uses the body on the truck's own object.
    if (gh::RigidBody* body = wheelBody())
        body->setCenterOfMass(m_CentreOfMassOffset);
    // Replaces the loaded value. Move clamps the handbrake to 0 … 1 before multiplying by this, so
    // the product stays finite.
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    m_Rigidbody = gh::Handle<gh::RigidBody>(object().getComponent<gh::RigidBody>());
    // Traction control holds back its share of the torque at the start and AdjustTorque feeds it
    // in. With 2000 in full and a control of 0.8 the truck starts at 400; four gripping driven
    // wheels add 8 each per Move, so full torque arrives after 50 calls. With a control of 0 it
    // starts at full torque and stays there.
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
}

void CarController::lateUpdate()
{
    // Several moves may come before one frame, in which case the last recorded poses are shown;
    // with no move since the last frame the meshes stay put.
    if (!m_WheelPosesPending)
        return;
    m_WheelPosesPending = false;
    for (int k = 0; k < 4; ++k)
    {
        gh::WheelCollider* wheel = m_WheelColliders[k].get();
        gh::SceneObject* mesh = m_WheelMeshes[k].get();
        if (!wheel || !mesh)
            continue;
        glm::vec3 position;
        glm::quat rotation;
        wheel->worldPose(m_WheelPoses[k], position, rotation);
        mesh->transform().setPosition(position);
        mesh->transform().setRotation(rotation);
    }
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake)
{
    // The meshes show the wheels as they stand before this move; they are placed once a frame, not every step.
    for (int k = 0; k < 4; ++k)
        if (const gh::WheelCollider* wheel = m_WheelColliders[k].get())
            m_WheelPoses[k] = wheel->poseState();
    m_WheelPosesPending = true;

    steering = std::clamp(steering, -1.0f, 1.0f);
    m_AccelInput = accel = std::clamp(accel, 0.0f, 1.0f);
    // The brake arrives as a negative number and is stored as a positive one: -0.4 becomes 0.4,
    // and a positive input counts as no brake. One signed axis can therefore feed both accel and
    // footbrake.
    m_BrakeInput = footbrake = -std::clamp(footbrake, -1.0f, 0.0f);
    handbrake = std::clamp(handbrake, 0.0f, 1.0f);

    m_SteerAngle = steering * m_MaximumSteerAngle;
    // Wheels 0 and 1 are the steered front pair, 2 and 3 the rear pair; the drive types and the
    // handbrake rely on this order.
    for (int k = 0; k < 2; ++k)
        if (gh::WheelCollider* wheel = m_WheelColliders[k].get())
            wheel->setSteerAngle(m_SteerAngle);

    // Comes before the drive because it turns the velocity that ApplyDrive compares with the
    // truck's heading.
    SteerHelper();
    ApplyDrive(accel, footbrake);
    CapSpeed();

    // Set after ApplyDrive so that it overrides the foot brake's torque on the rear pair.
    if (handbrake > 0.0f)
        for (int k = 2; k < 4; ++k)
            if (gh::WheelCollider* wheel = m_WheelColliders[k].get())
                wheel->setBrakeTorque(handbrake * m_MaxHandbrakeTorque);

    // Revs are worked out with the gear held so far; a shift made by the next call shows in them
    // from the following move.
    CalculateRevs();
    GearChanging();
    AddDownForce();
    CheckForWheelSpin();
    // The torque adjusted here is first used by ApplyDrive in the next move.
    TractionControl();
}

// Turns the velocity by part of the truck's change of heading since the last call, so that it
// slides less in bends. With m_SteerHelper at 0.5, a heading going from 90 to 92 degrees turns the
// velocity by 1 degree. All four wheels must touch the ground; otherwise the old heading is kept
// as well.
void CarController::SteerHelper()
{
    for (const auto& wheel : m_WheelColliders)
    {
        if (!wheel)
            return;
        const glm::vec3 normal = wheel->groundHit().normal;
        if (glm::dot(normal, normal) < 1e-10f)
            return; // a wheel in the air: no grip to turn the velocity with
    }
    const float heading = transform().eulerAngles().y;
    // A larger jump is not followed. This also covers the wrap from 359 to 1 degree, which would
    // otherwise read as a turn of -358, and a heading that changed a lot in the air.
    if (std::abs(m_OldRotation - heading) < 10.0f)
    {
        const float turn = (heading - m_OldRotation) * m_SteerHelper;
        if (gh::RigidBody* body = m_Rigidbody.get())
            body->setVelocity(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) * body->velocity());
    }
    m_OldRotation = heading;
}

void CarController::ApplyDrive(float accel, float footbrake)
{
    auto motor = [this](int k, float torque)
    {
        if (gh::WheelCollider* wheel = m_WheelColliders[k].get())
            wheel->setMotorTorque(torque);
    };
    // The current torque is shared among the driven wheels: 2000 at half throttle gives 250 to
    // each of four, or 500 to each of two.
    switch (m_CarDriveType)
    {
        case CarDriveType::FourWheelDrive:
            for (int k = 0; k < 4; ++k)
                motor(k, accel * (m_CurrentTorque / 4.0f));
            break;
        case CarDriveType::FrontWheelDrive:
            motor(0, accel * (m_CurrentTorque / 2.0f));
            motor(1, accel * (m_CurrentTorque / 2.0f));
            // The undriven pair keeps no torque from an earlier reverse (the reverse branch below rewrites it).
            motor(2, 0.0f);
            motor(3, 0.0f);
            break;
        case CarDriveType::RearWheelDrive:
            motor(2, accel * (m_CurrentTorque / 2.0f));
            motor(3, accel * (m_CurrentTorque / 2.0f));
            motor(0, 0.0f);
            motor(1, 0.0f);
            break;
    }

    // Rolling forward fast enough: the foot brake brakes; otherwise it reverses.
    const gh::RigidBody* body = m_Rigidbody.get();
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    // The angle tells forward from backward, since the speed has no sign. A truck reversing above
    // 5 mph is near 180 degrees, so the pedal goes on reversing it instead of braking.
    const bool rollingForward = CurrentSpeed() > 5.0f && angleBetween(transform().forward(), velocity) < 50.0f;
    for (int k = 0; k < 4; ++k)
    {
        gh::WheelCollider* wheel = m_WheelColliders[k].get();
        if (!wheel)
            continue;
        if (rollingForward)
        {
            // Written even when the pedal is up, so that an earlier brake torque is cleared while
            // rolling.
            wheel->setBrakeTorque(m_BrakeTorque * footbrake);
        }
        else if (footbrake > 0.0f)
        {
            // Below the speed limit the torque left from braking would hold the wheel against the
            // reverse drive. The reverse applies to all four wheels, whatever the drive type, and
            // replaces the throttle torque set above.
            wheel->setBrakeTorque(0.0f);
            wheel->setMotorTorque(-m_ReverseTorque * footbrake);
        }
    }
}

void CarController::CapSpeed()
{
    gh::RigidBody* body = m_Rigidbody.get();
    if (!body)
        return;
    const glm::vec3 velocity = body->velocity();
    const float speed = glm::length(velocity);
    float factor = 0.0f;
    switch (m_SpeedType)
    {
        case SpeedType::MPH:
            factor = kMphPerMetrePerSecond;
            break;
        case SpeedType::KPH:
            factor = 3.6f;
            break;
        default:
            return;
    }
    // Shortens the velocity but keeps its direction. With a limit of 90 km/h, 30 m/s reads as 108
    // and is cut to 25 m/s.
    if (speed > 0.0f && speed * factor > m_Topspeed)
        body->setVelocity(velocity / speed * (m_Topspeed / factor));
}

// Finds how far the speed has come through the current gear's band and eases towards it. If there
// were five gears, gear 2 would span ratios 0.4 to 0.6, so 0.5 would aim at 0.5. The easing covers
// a tenth of the gap in 0.02 s, and lerp's clamp stops it overshooting on steps longer than 0.2 s.
void CarController::CalculateGearFactor()
{
    const float step = 1.0f / static_cast<float>(NoOfGears);
    const float target = inverseLerp(step * m_GearNum, step * (m_GearNum + 1), speedRatio());
    m_GearFactor = lerp(m_GearFactor, target, engine().time().deltaTime() * 5.0f);
}

void CarController::CalculateRevs()
{
    CalculateGearFactor();
    // Each gear has its own rev range, and higher gears start and end higher. For a gear fraction
    // of 0.4 and a boundary of 0.5, the range runs from 0.32 to 0.7, and a gear factor of 0.5
    // gives 0.51.
    const float gear = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    const float lowEnd = ULerp(0.0f, m_RevRangeBoundary, CurveFactor(gear));
    const float highEnd = ULerp(m_RevRangeBoundary, 1.0f, gear);
    m_Revs = ULerp(lowEnd, highEnd, m_GearFactor);
}

void CarController::GearChanging()
{
    // Both limits come from the gear held on entry, and a ratio below the lower one cannot exceed
    // the upper, so a call shifts by one gear at most. After a sudden stop the gears step down
    // over several moves.
    const float f = speedRatio();
    const float up = (1.0f / static_cast<float>(NoOfGears)) * static_cast<float>(m_GearNum + 1);
    const float down = (1.0f / static_cast<float>(NoOfGears)) * static_cast<float>(m_GearNum);
    if (m_GearNum > 0 && f < down)
        --m_GearNum;
    if (f > up && m_GearNum < NoOfGears - 1)
        ++m_GearNum;
}

void CarController::AddDownForce()
{
    // Pushes along the truck's own down axis, not the world's, and grows with speed: a m_Downforce
    // of 100 at a velocity of length 20 gives 2000. It acts in the air too.
    if (gh::RigidBody* body = wheelBody())
        body->addForce(-transform().up() * m_Downforce * glm::length(body->velocity()));
}

void CarController::CheckForWheelSpin()
{
    for (int k = 0; k < 4; ++k)
    {
        gh::WheelCollider* wheel = m_WheelColliders[k].get();
        gh::WheelEffects* effect = m_WheelEffects[k].get();
        if (!wheel || !effect)
            continue;
        const gh::WheelHit& hit = wheel->groundHit();
        // Slip is signed, so the size is compared: a locked wheel counts as much as a spinning
        // one.
        if (std::abs(hit.forwardSlip) >= m_SlipLimit || std::abs(hit.sidewaysSlip) >= m_SlipLimit)
        {
            effect->emitTyreSmoke();
            // One skid sound serves the whole truck. When the wheel that plays it grips again, it
            // stops its own sound, and the next slipping wheel checked may start another.
            if (!AnySkidSoundPlaying())
                effect->playSkidSound();
            // Skips the clean-up below, so the trail goes on for as long as the wheel slips.
            continue;
        }
        if (effect->isSkidSoundPlaying())
            effect->stopSkidSound();
        effect->endSkidTrail();
    }
}

void CarController::TractionControl()
{
    // Each driven wheel adjusts the one shared torque in turn, so four-wheel drive changes it up
    // to twice as fast as two-wheel drive.
    auto visit = [this](int k)
    {
        if (gh::WheelCollider* wheel = m_WheelColliders[k].get())
            AdjustTorque(wheel->groundHit().forwardSlip);
    };
    switch (m_CarDriveType)
    {
        case CarDriveType::FourWheelDrive:
            for (int k = 0; k < 4; ++k)
                visit(k);
            break;
        case CarDriveType::FrontWheelDrive:
            visit(0);
            visit(1);
            break;
        case CarDriveType::RearWheelDrive:
            visit(2);
            visit(3);
            break;
    }
}

void CarController::AdjustTorque(float forwardSlip)
{
    // Only positive slip lowers the torque; negative slip takes the other branch and raises it.
    // The check precedes the subtraction, so the torque can dip just below zero: with full
    // control, 4 becomes -6, and the next call raises it to 4 even if the wheel still slips.
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0.0f)
    {
        m_CurrentTorque -= 10.0f * m_TractionControl;
    }
    else
    {
        m_CurrentTorque += 10.0f * m_TractionControl;
        if (m_CurrentTorque > m_FullTorqueOverAllWheels)
            m_CurrentTorque = m_FullTorqueOverAllWheels;
    }
}
