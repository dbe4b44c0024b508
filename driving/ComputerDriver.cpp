/*
 * Drives a truck along a route with at most one CarController::Move call per physics step. Each
 * normal step projects the truck onto the route, updates the lap bookkeeping, picks a lane, and
 * takes the steering from a point ahead and the speed from the bends ahead. A hold takes
 * precedence over everything else, and backing out over normal driving. The stuck timers judged at
 * the end of one step start the backing out that the following steps carry out. Wheel torques
 * outlast the step that set them, so a flag remembers that they still need clearing.
 */
#include "driving/ComputerDriver.h"

#include "driving/CarController.h"
#include "driving/CarUserControl.h"
#include "driving/WaypointCircuit.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
/// A foot-brake pedal so light that its reverse torque is nil: one step of it makes the drive model write
/// zero brake torque and (next to) zero motor torque on all four wheels.
constexpr float kClearPedal = 1.0e-4f;
/// Seconds without a metre of progress along the route, throttle open or not, before backing out.
constexpr float kNoProgressTime = 4.0f;
} // namespace

void ComputerDriver::describe(gh::TypeBuilder<ComputerDriver>& t)
{
    t.field("circuit", &ComputerDriver::circuit)
        .field("lookAhead", &ComputerDriver::lookAhead)
        .field("lookAheadPerSpeed", &ComputerDriver::lookAheadPerSpeed)
        .field("pace", &ComputerDriver::pace)
        .field("cruiseSpeed", &ComputerDriver::cruiseSpeed)
        .field("cornerSpeed", &ComputerDriver::cornerSpeed)
        .field("brakeDistance", &ComputerDriver::brakeDistance)
        .field("steerSensitivity", &ComputerDriver::steerSensitivity)
        .field("stuckTime", &ComputerDriver::stuckTime)
        .field("reverseTime", &ComputerDriver::reverseTime)
        .field("reverseDistance", &ComputerDriver::reverseDistance)
        .field("maxLane", &ComputerDriver::maxLane)
        .field("passDistance", &ComputerDriver::passDistance)
        .property("Lane", &ComputerDriver::Lane)
        .property("LapsCompleted", &ComputerDriver::LapsCompleted)
        .property("Progress", &ComputerDriver::Progress)
        .property("Holding", &ComputerDriver::Holding)
        .property("Reversing", &ComputerDriver::Reversing)
        .check(
            [](ComputerDriver& d, gh::LoadContext& ctx)
            {
                if (!d.object().getComponent<CarController>())
                    ctx.fail("the object '" + d.object().name() + "' has no CarController to drive");
            });
}

void ComputerDriver::onEnable()
{
    m_Car = gh::Handle<CarController>(object().getComponent<CarController>());
    m_userControl = gh::Handle<CarUserControl>(object().getComponent<CarUserControl>());
    if (CarUserControl* user = m_userControl.get())
        user->setEnabled(false);
}

void ComputerDriver::onDisable()
{
    if (CarUserControl* user = m_userControl.get())
        user->setEnabled(true);
}

void ComputerDriver::start()
{
    if (WaypointCircuit* route = circuit.get())
    {
        // The starting position gives both the zero point of Progress and the home lane; an offset
        // of 6 m to the right becomes 4 with the default maxLane.
        m_startAlong = m_along = route->Project(transform().position());
        const glm::vec3 offset = transform().position() - route->PositionAt(m_along);
        m_startLane = m_lane = std::clamp(glm::dot(offset, routeRight(m_along)), -maxLane, maxLane);
    }
    m_started = true;
}

glm::vec3 ComputerDriver::routeRight(float along) const
{
    // A quarter turn about the vertical axis: a route heading along (0, 0, 1) gives (1, 0, 0).
    const glm::vec3 d = circuit->DirectionAt(along);
    return {d.z, 0.0f, -d.x};
}

void ComputerDriver::chooseLane(float dt)
{
    // A body close ahead (another truck): pull out to the other side of the route for a while.
    const gh::PhysicsWorld& world = scene().extension<gh::PhysicsWorld>();
    const gh::RigidBody* own = body();
    const gh::Transform& t = transform();
    const glm::vec3 eye = t.position() + t.up() * 0.8f;
    // Three parallel rays, one central and one 0.9 m to either side, also find a body that is off
    // the centre line. The first accepted hit decides.
    for (const float side : {0.0f, -0.9f, 0.9f})
    {
        gh::RaycastHit hit;
        if (world.raycastBody(eye + t.right() * side, t.forward(), passDistance, hit, own) && hit.body != own &&
            !hit.body->isKinematic)
        {
            const float theirs =
                glm::dot(hit.body->object().transform().position() - circuit->PositionAt(m_along), routeRight(m_along));
            // Aims 2 * maxLane across from the other body, then limits the result to the allowed
            // band. With maxLane 4, a body at +1 gives −7, clamped to −4; one at +6 gives −2.
            const float target = theirs >= 0.0f ? theirs - 2.0f * maxLane : theirs + 2.0f * maxLane;
            // Each step that still sees a body renews the time, so the return to the start lane
            // begins about 3 seconds after the last sighting.
            m_passFor = 3.0f;
            m_passLane = std::clamp(target, -maxLane, maxLane);
            break;
        }
    }
    m_passFor = std::max(0.0f, m_passFor - dt);
    const float wantedLane = m_passFor > 0.0f ? m_passLane : m_startLane;
    const float step = 2.0f * dt; // metres of lane change per second
    m_lane += std::clamp(wantedLane - m_lane, -step, step);
}

gh::RigidBody* ComputerDriver::body() const
{
    gh::RigidBody* own = m_body.get();
    // A handle may still resolve to a body already marked for destruction, so that case forces a
    // new lookup too. The result is null if the object has no body.
    if (!own || own->destroyRequested())
    {
        own = object().getComponent<gh::RigidBody>();
        m_body = gh::Handle<gh::RigidBody>(own);
    }
    return own;
}

float ComputerDriver::Progress() const
{
    const WaypointCircuit* route = circuit.get();
    // The wraps make the circular distance continuous: on a 100 m route started at 90, passing the
    // start to 5 gives 100 + 5 − 90 = 15.
    return route ? m_wraps * route->Length() + m_along - m_startAlong : 0.0f;
}

std::int32_t ComputerDriver::LapsCompleted() const
{
    const WaypointCircuit* route = circuit.get();
    const float length = route ? route->Length() : 0.0f;
    // Rounds down rather than toward zero, so a truck slightly behind its starting point reports
    // −1.
    return length > 0.0f ? static_cast<std::int32_t>(std::floor(Progress() / length)) : 0;
}

float ComputerDriver::bendAhead(float along) const
{
    const WaypointCircuit& route = *circuit;
    const glm::vec3 here = route.DirectionAt(along);
    float sharpest = 0.0f;
    // Keeps the largest angle of all samples, not the last, so an S-bend that ends in the original
    // direction still counts.
    for (float d = 5.0f; d <= brakeDistance; d += 5.0f)
    {
        // Rounding can push the dot product just past 1, where acos yields NaN.
        const float cosine = std::clamp(glm::dot(here, route.DirectionAt(along + d)), -1.0f, 1.0f);
        sharpest = std::max(sharpest, glm::degrees(std::acos(cosine)));
    }
    return sharpest;
}

void ComputerDriver::HoldAtStart(bool hold)
{
    // Holding and releasing both reset the stuck state, so time spent waiting does not count and a
    // back-out in progress is dropped.
    m_holding = hold;
    m_stuckFor = 0.0f;
    m_sinceProgress = 0.0f;
    m_reverseLeft = 0.0f;
    m_tries = 0;
}

bool ComputerDriver::rollingForward(const CarController& car) const
{
    const gh::RigidBody* own = body();
    // The speed test also keeps a zero velocity out of normalize.
    if (!own || car.CurrentSpeed() <= 5.0f)
        return false;
    const glm::vec3 v = glm::normalize(own->velocity());
    // Only motion within 50° of the truck's heading counts, which excludes sliding sideways and
    // rolling backwards.
    return glm::dot(v, transform().forward()) > std::cos(glm::radians(50.0f));
}

void ComputerDriver::drive(CarController& car, float steer, float accel, float brake)
{
    if (brake > 0.0f)
    {
        car.Move(steer, 0.0f, -brake, 0.0f);
        m_clearWheels = true;
    }
    else if (m_clearWheels && !rollingForward(car))
    {
        car.Move(steer, accel, -kClearPedal, 0.0f);
        m_clearWheels = false;
    }
    else
    {
        // Rolling forward, the drive model writes the released foot brake on every wheel.
        if (rollingForward(car))
            m_clearWheels = false;
        car.Move(steer, accel, 0.0f, 0.0f);
    }
}

void ComputerDriver::fixedUpdate()
{
    CarController* car = m_Car.get();
    WaypointCircuit* route = circuit.get();
    if (!car || !route || route->Length() <= 0.0f)
        return;
    if (m_holding)
    {
        car->Move(0.0f, 0.0f, 0.0f, 1.0f);
        m_clearWheels = true;
        return;
    }
    const float dt = engine().time().fixedDeltaTime();
    const float length = route->Length();

    const float along = route->Project(transform().position());
    // A jump of more than half the route is taken as crossing its start: on a 100 m route, 98 to 3
    // adds a wrap and 3 to 98 removes one. This needs the previous m_along, so it must come before
    // the assignment.
    if (along < m_along - length * 0.5f)
        ++m_wraps;
    else if (along > m_along + length * 0.5f)
        --m_wraps;
    m_along = along;

    const float speed = car->CurrentSpeed() / CarController::kMphPerMetrePerSecond; // m/s
    const float topSpeed = car->MaxSpeed() / CarController::kMphPerMetrePerSecond;
    chooseLane(dt);
    const float ahead = along + lookAhead + speed * lookAheadPerSpeed;
    const glm::vec3 target = route->PositionAt(ahead) + routeRight(ahead) * m_lane;
    const glm::vec3 local = transform().inverseTransformDirection(target - transform().position());
    const float angle = glm::degrees(std::atan2(local.x, local.z));
    const float maxSteer = car->m_MaximumSteerAngle > 0.0f ? car->m_MaximumSteerAngle : 30.0f;
    // With a 30° lock and sensitivity 1.5, a target 10° to the right gives 10 / 30 * 1.5 = 0.5;
    // from 20° on it is full lock.
    float steer = std::clamp(angle / maxSteer * steerSensitivity, -1.0f, 1.0f);

    if (m_reverseLeft > 0.0f)
    {
        // Backing out, the wheels turn the other way round, and so does the steering. It stops as soon as
        // the truck points along the route again, or after `reverseDistance` or `reverseTime`.
        // Each further try without progress in between backs out further and no longer stops early.
        m_reverseLeft -= dt;
        glm::vec3 backed = transform().position() - m_reverseFrom;
        backed.y = 0.0f;
        const float metres = glm::length(backed);
        const bool clear = m_tries <= 1 && metres >= 1.5f && std::abs(angle) < 30.0f;
        if (m_reverseLeft > 0.0f && metres < reverseDistance * static_cast<float>(m_tries) && !clear)
        {
            car->Move(-steer, 0.0f, -1.0f, 0.0f);
            m_clearWheels = true;
            return;
        }
        m_reverseLeft = 0.0f;
        // Backing out lost ground, so progress is measured anew from here; otherwise the time
        // spent regaining those metres would count as being stuck.
        m_bestProgress = Progress();
        m_sinceProgress = 0.0f;
    }

    const float bend = std::clamp(bendAhead(along) / 90.0f, 0.0f, 1.0f);
    // With the default shares, a 45° bend gives 0.6 − 0.35 * 0.5 = 0.425 of the top speed at pace
    // 1; bends of 90° and more use cornerSpeed.
    float wanted = topSpeed * pace * (cruiseSpeed + (cornerSpeed - cruiseSpeed) * bend);
    if (std::abs(angle) > 45.0f) // facing well away from the route (after a spin): turn round slowly
        wanted = std::min(wanted, topSpeed * pace * cornerSpeed);
    float accel = 0.0f;
    float brake = 0.0f;
    // Between wanted and 1.1 times wanted the truck coasts, so throttle and brake do not
    // alternate. With 10 m/s wanted, 9 gives accel 0.5, 10.5 gives neither and 12 gives brake 0.5.
    if (speed < wanted)
        accel = std::clamp((wanted - speed) * 0.5f, 0.0f, 1.0f);
    else if (speed > wanted * 1.1f && car->CurrentSpeed() > 6.0f) // at 5 mph or less the pedal reverses
        brake = std::clamp((speed - wanted) * 0.25f, 0.0f, 1.0f);
    drive(*car, steer, accel, brake);

    // Stuck: pushing without moving, or no progress along the route for a while (against a wall, turned
    // round): back out.
    const float progress = Progress();
    if (progress > m_bestProgress + 1.0f)
    {
        m_bestProgress = progress;
        m_sinceProgress = 0.0f;
        // The tries are forgotten only 10 m beyond the last one, so getting stuck again at the
        // same spot backs out further.
        if (progress > m_triedAt + 10.0f)
            m_tries = 0;
    }
    else
        m_sinceProgress += dt;
    m_stuckFor = accel > 0.5f && speed < 0.5f ? m_stuckFor + dt : 0.0f;
    if (m_stuckFor > stuckTime || m_sinceProgress > kNoProgressTime)
    {
        m_stuckFor = 0.0f;
        m_sinceProgress = 0.0f;
        m_bestProgress = progress;
        // The cap limits the growth: with the defaults the fourth and later tries last up to 6
        // seconds or 16 m, whichever comes first.
        m_tries = std::min(m_tries + 1, 4);
        m_triedAt = progress;
        m_reverseLeft = reverseTime * static_cast<float>(m_tries);
        m_reverseFrom = transform().position();
    }
}
