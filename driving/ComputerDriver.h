#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <glm/glm.hpp>

class CarController;
class CarUserControl;
class WaypointCircuit;

namespace gh
{
class RigidBody;
}

/// Drives the truck on its object around a WaypointCircuit through CarController.Move: steers toward a
/// point ahead on the route, slows for the bends coming up, and backs out when it has been stuck. It keeps
/// the lane it starts in (its offset from the route, up to `maxLane`) so that trucks started side by side
/// do not run into each other, and moves over to the other side to pass a body in its way. While it
/// drives it switches off the truck's CarUserControl, so the player's pedals do not drive as well. While
/// held at the start (HoldAtStart, from the race's countdown) it keeps the truck on its handbrake.
class ComputerDriver : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ComputerDriver>& t);

    gh::Handle<WaypointCircuit> circuit;
    float lookAhead = 8.0f;         ///< metres ahead of the truck's route point to steer toward
    float lookAheadPerSpeed = 0.4f; ///< further metres per m/s of speed
    float pace = 1.0f;              ///< share of the driving line's speeds this driver keeps (the race's pace)
    float cruiseSpeed = 0.6f;       ///< share of the truck's top speed on straights
    float cornerSpeed = 0.25f;      ///< share of the top speed for a 90° bend
    float brakeDistance = 35.0f;    ///< metres ahead in which bends slow the truck
    float steerSensitivity = 1.5f;  ///< steering per share of the maximum steer angle
    float stuckTime = 2.0f;         ///< seconds below 0.5 m/s with the throttle open before backing out
    float reverseTime = 1.5f;       ///< most seconds of backing out (a repeated try: that many times more)
    float reverseDistance = 4.0f;   ///< most metres of backing out (a repeated try: that many times more)
    float maxLane = 4.0f;           ///< metres the driver keeps off the route line at most
    float passDistance = 25.0f;     ///< metres ahead in which a body in the way makes it pull out

    /// Whole laps driven along the route since the driver started.
    [[nodiscard]] std::int32_t LapsCompleted() const;
    /// Metres driven along the route since the start (laps included).
    [[nodiscard]] float Progress() const;
    /// Metres right of the route line the driver steers for now (negative: left).
    [[nodiscard]] float Lane() const { return m_lane; }
    /// True while backing out.
    [[nodiscard]] bool Reversing() const { return m_reverseLeft > 0.0f; }
    /// True while held at the start.
    [[nodiscard]] bool Holding() const { return m_holding; }
    /// Holds the truck on its handbrake (true) until released (false); a held driver is never stuck.
    void HoldAtStart(bool hold);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void fixedUpdate() override;

private:
    [[nodiscard]] float bendAhead(float along) const;
    /// Unit vector to the right of the route at `along`, on the ground plane.
    [[nodiscard]] glm::vec3 routeRight(float along) const;
    /// Picks the lane to steer for: the start lane, or the other side while a body is in the way.
    void chooseLane(float dt);
    /// Moves the truck; after a hold, a brake or backing out, first clears the brake torques and the
    /// reverse torque left on the wheels (the drive model keeps them until a reverse step writes them).
    void drive(CarController& car, float steer, float accel, float brake);
    /// True when the truck rolls forward above 5 mph, where the drive model writes the foot brake.
    [[nodiscard]] bool rollingForward(const CarController& car) const;
    /// The truck's rigid body, kept between steps and looked up again once it is gone.
    [[nodiscard]] gh::RigidBody* body() const;

    gh::Handle<CarController> m_Car;
    gh::Handle<CarUserControl> m_userControl;
    mutable gh::Handle<gh::RigidBody> m_body;
    float m_along = 0.0f; ///< route distance of the truck, 0 … length
    float m_startAlong = 0.0f;
    std::int32_t m_wraps = 0; ///< times the route's start was passed forwards, less backwards
    float m_stuckFor = 0.0f;
    float m_reverseLeft = 0.0f;
    glm::vec3 m_reverseFrom{};    ///< where backing out began
    float m_bestProgress = 0.0f;  ///< most progress along the route so far, metres
    float m_sinceProgress = 0.0f; ///< seconds since the last metre of progress
    std::int32_t m_tries = 0;     ///< backing-out tries since the last 10 m of progress
    float m_triedAt = 0.0f;       ///< progress at the last try, metres
    float m_lane = 0.0f;          ///< current lane, metres right of the route
    float m_startLane = 0.0f;     ///< the lane the truck started in
    float m_passFor = 0.0f;       ///< seconds left on the passing side
    float m_passLane = 0.0f;      ///< the lane used for passing
    bool m_started = false;
    bool m_holding = false;
    bool m_clearWheels = false; ///< brake or reverse torque may be left on the wheels
};
