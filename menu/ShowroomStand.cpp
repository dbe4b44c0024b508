/*
 * Sets each showroom truck at the height where its lowest wheel touches the stand, by arithmetic
 * instead of physics. The weight is shared evenly among the wheels, restLength turns each share
 * into a suspension length, and wheelCentre turns that length into a world position.
 */
#include "menu/ShowroomStand.h"

#include "driving/CarController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr float kGravity = 9.81f;

// Walks the whole tree depth first, the object itself included, and appends to `out` without
// clearing it.
void collectWheels(gh::SceneObject& object, std::vector<gh::WheelCollider*>& out)
{
    if (auto* wheel = object.getComponent<gh::WheelCollider>())
        out.push_back(wheel);
    for (gh::SceneObject* child : object.children())
        collectWheels(*child, out);
}

/// Where the wheel's centre hangs at `length` below its mount point, world.
glm::vec3 wheelCentre(const gh::WheelCollider& wheel, float length)
{
    const gh::Transform& t = wheel.object().transform();
    return t.transformPoint(wheel.center) - t.up() * length;
}
} // namespace

void ShowroomStand::describe(gh::TypeBuilder<ShowroomStand>& t)
{
    t.field("trucks", &ShowroomStand::trucks).field("standHeight", &ShowroomStand::standHeight);
}

void ShowroomStand::start()
{
    for (const auto& truck : trucks)
        if (gh::SceneObject* object = truck.get())
            stand(*object);
}

float ShowroomStand::restLength(const gh::WheelCollider& wheel, float load)
{
    // Avoids dividing by zero; a wheel without a spring counts as fully compressed.
    if (wheel.spring <= 0.0f)
        return 0.0f;
    // A load of 10000 N on a spring of 50000 N/m compresses it by 0.2 m, so 0.3 m of travel leaves
    // 0.1 m. Overload stops at 0.
    return std::clamp(wheel.suspensionDistance - load / wheel.spring, 0.0f, wheel.suspensionDistance);
}

void ShowroomStand::stand(gh::SceneObject& truck) const
{
    std::vector<gh::WheelCollider*> wheels;
    collectWheels(truck, wheels);
    // Without wheels the load would divide by zero and `lowest` would keep its huge starting
    // value.
    if (wheels.empty())
        return;
    const auto* body = truck.getComponent<gh::RigidBody>();
    const float load = (body ? body->mass : 0.0f) * kGravity / static_cast<float>(wheels.size());
    float lowest = std::numeric_limits<float>::max();
    for (const gh::WheelCollider* wheel : wheels)
        lowest = std::min(lowest, wheelCentre(*wheel, restLength(*wheel, load)).y - wheel->radius);
    // With the lowest tyre point at 0.4 and the stand at 1.0, the truck rises by 0.6.
    truck.transform().setPosition(truck.transform().position() + glm::vec3(0.0f, standHeight - lowest, 0.0f));
    const auto* car = truck.getComponent<CarController>();
    if (!car)
        return;
    // Runs after the move because wheelCentre reads world positions. Both lists share one index,
    // so mesh i must belong to collider i.
    for (size_t i = 0; i < car->m_WheelColliders.size(); ++i)
    {
        const gh::WheelCollider* wheel = car->m_WheelColliders[i].get();
        gh::SceneObject* mesh = car->m_WheelMeshes[i].get();
        if (wheel && mesh)
            mesh->transform().setPosition(wheelCentre(*wheel, restLength(*wheel, load)));
    }
}
