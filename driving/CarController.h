#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace gh
{
class RigidBody;
class SceneObject;
class WheelEffects;
} // namespace gh

/// Which wheels the motor drives.
enum class CarDriveType : std::int32_t
{
    FrontWheelDrive = 0,
    RearWheelDrive = 1,
    FourWheelDrive = 2
};

/// The unit of the speed cap.
enum class SpeedType : std::int32_t
{
    MPH = 0,
    KPH = 1
};

/// The drive model of a truck: once per physics step Move turns the controls into steer angles, motor and
/// brake torques on the four wheels and extra forces on the body, with a five-gear revs model, traction
/// control, a speed cap, downforce, grip assist and the wheels' skid effects. Wheels 0 and 1 are the
/// steered front pair, 2 and 3 the rear pair. The tuning values are set per truck in the scenes.
class CarController : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<CarController>& t);

    /// Number of gears of the revs model.
    static inline std::int32_t NoOfGears = 5;
    /// Miles per hour in one metre per second.
    static constexpr float kMphPerMetrePerSecond = 2.23693629f;

    // Tuning values (scene data).
    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    std::array<gh::Handle<gh::WheelCollider>, 4> m_WheelColliders;
    std::array<gh::Handle<gh::SceneObject>, 4> m_WheelMeshes;
    std::array<gh::Handle<gh::WheelEffects>, 4> m_WheelEffects;
    glm::vec3 m_CentreOfMassOffset{0.0f}; ///< local coordinates of the body
    float m_MaximumSteerAngle = 0.0f;     ///< degrees at full lock
    float m_SteerHelper = 0.0f;           ///< 0 … 1
    float m_TractionControl = 0.0f;       ///< 0 … 1
    float m_FullTorqueOverAllWheels = 0.0f;
    float m_ReverseTorque = 0.0f;
    float m_MaxHandbrakeTorque = 0.0f;
    float m_Downforce = 100.0f;
    SpeedType m_SpeedType = SpeedType::MPH;
    float m_Topspeed = 200.0f;
    float m_RevRangeBoundary = 1.0f;
    float m_SlipLimit = 0.0f;
    float m_BrakeTorque = 0.0f;

    /// Steering −1 … 1, accelerator 0 … 1, foot brake (a negative value brakes or reverses), handbrake 0 … 1.
    void Move(float steering, float accel, float footbrake, float handbrake);

    /// Speed of the body in miles per hour.
    [[nodiscard]] float CurrentSpeed() const;
    [[nodiscard]] float MaxSpeed() const { return m_Topspeed; }
    [[nodiscard]] float CurrentSteerAngle() const { return m_SteerAngle; }
    [[nodiscard]] float Revs() const { return m_Revs; }
    [[nodiscard]] float AccelInput() const { return m_AccelInput; }
    [[nodiscard]] float BrakeInput() const { return m_BrakeInput; }
    /// Working values, for companions and tests.
    [[nodiscard]] std::int32_t GearNum() const { return m_GearNum; }
    [[nodiscard]] float CurrentTorque() const { return m_CurrentTorque; }
    [[nodiscard]] float GearFactor() const { return m_GearFactor; }
    /// True when any wheel effect's skid sound plays.
    [[nodiscard]] bool AnySkidSoundPlaying() const;

    void start() override;
    /// Places the wheel meshes once a frame, as the wheels stood at the last Move.
    void lateUpdate() override;

private:
    void SteerHelper();
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void CalculateRevs();
    void CalculateGearFactor();
    void GearChanging();
    void AddDownForce();
    void CheckForWheelSpin();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    [[nodiscard]] static float CurveFactor(float factor);
    [[nodiscard]] static float ULerp(float from, float to, float value);
    [[nodiscard]] gh::RigidBody* wheelBody() const;
    [[nodiscard]] float speedRatio() const;

    float m_SteerAngle = 0.0f;
    std::int32_t m_GearNum = 0;
    float m_GearFactor = 0.0f;
    float m_OldRotation = 0.0f;
    float m_CurrentTorque = 0.0f;
    gh::Handle<gh::RigidBody> m_Rigidbody;
    float m_BrakeInput = 0.0f;
    float m_Revs = 0.0f;
    float m_AccelInput = 0.0f;
    /// The wheels as the last Move found them, for the meshes; `m_WheelPosesPending` until placed.
    std::array<gh::WheelCollider::PoseState, 4> m_WheelPoses{};
    bool m_WheelPosesPending = false;
};
