#include "menu/ShowroomStand.h"

#include "driving/CarController.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "tests/support/GameFixture.h"

namespace
{

struct ShowroomStandTest : GameFixture
{
    // A truck of `mass` kg at `height` with four wheels mounted `mountY` above its origin, their meshes
    // left where its model put them (a metre off, so a mesh that is not moved shows).
    gh::SceneObject& truck(float mass, float height, float mountY, float radius, float travel, float spring)
    {
        auto& t = engine.activeScene().createObject("truck");
        t.transform().setPosition({2.0f, height, -1.0f});
        t.transform().setEulerAngles({0.0f, 215.0f, 0.0f});
        t.addComponent<gh::RigidBody>().mass = mass;
        auto& car = t.addComponent<CarController>();
        car.setEnabled(false);
        const float xs[] = {-1.0f, 1.0f, -1.0f, 1.0f};
        const float zs[] = {1.7f, 1.7f, -1.7f, -1.7f};
        for (size_t i = 0; i < 4; ++i)
        {
            auto& w = engine.activeScene().createObject("wheel");
            w.setParent(&t, false);
            w.transform().setLocalPosition({xs[i], mountY, zs[i]});
            auto& wheel = w.addComponent<gh::WheelCollider>();
            wheel.radius = radius;
            wheel.suspensionDistance = travel;
            wheel.spring = spring;
            wheel.setEnabled(false);
            auto& m = engine.activeScene().createObject("wheel mesh");
            m.setParent(&t, false);
            m.transform().setLocalPosition({xs[i], mountY + 1.0f, zs[i]});
            car.m_WheelColliders[i] = gh::Handle<gh::WheelCollider>(&wheel);
            car.m_WheelMeshes[i] = gh::Handle<gh::SceneObject>(&m);
        }
        return t;
    }
};

// Whatever the wheels' size, travel and stiffness and wherever the truck was put, the wheels end on the
// turntable's top, each mesh at its wheel's centre, one radius above it; the truck keeps x, z and heading.
TEST_F(ShowroomStandTest, WheelsRestOnTheTurntableTop)
{
    struct Row
    {
        float mass, height, mountY, radius, travel, spring;
        float expectedLength; // the suspension length under the truck's weight
    };
    const Row rows[] = {
        {2500, 0.72f, 0.0f, 0.5f, 0.4f, 27500, 0.4f - 2500 * 9.81f / 4 / 27500},  // today's trucks
        {1800, -3.0f, 0.3f, 0.62f, 0.3f, 60000, 0.3f - 1800 * 9.81f / 4 / 60000}, // big wheels, stiff, sunk in
        {4000, 5.0f, -0.1f, 0.45f, 0.2f, 20000, 0.0f},                            // bottomed out: no travel left
        {2000, 1.0f, 0.0f, 0.5f, 0.3f, 0, 0.0f},                                  // no spring: bottomed out
    };
    const float top = 0.17f;
    for (const Row& row : rows)
    {
        SCOPED_TRACE("radius " + std::to_string(row.radius) + ", spring " + std::to_string(row.spring));
        gh::SceneObject& t = truck(row.mass, row.height, row.mountY, row.radius, row.travel, row.spring);
        auto& stand = engine.activeScene().createObject("stand").addComponent<ShowroomStand>();
        stand.trucks = {gh::Handle<gh::SceneObject>(&t)};
        stand.standHeight = top;
        frames(1);
        const auto* car = t.getComponent<CarController>();
        for (size_t i = 0; i < 4; ++i)
        {
            const gh::WheelCollider& wheel = *car->m_WheelColliders[i];
            EXPECT_NEAR(ShowroomStand::restLength(wheel, row.mass * 9.81f / 4), row.expectedLength, 1e-4f);
            const glm::vec3 mount = wheel.object().transform().position();
            const glm::vec3 mesh = car->m_WheelMeshes[i]->transform().position();
            EXPECT_NEAR(mesh.y - row.radius, top, 1e-4f) << "wheel " << i << " stands on the top";
            EXPECT_NEAR(mount.y - mesh.y, row.expectedLength, 1e-4f) << "hangs at its rest length";
            EXPECT_NEAR(mesh.x, mount.x, 1e-4f);
            EXPECT_NEAR(mesh.z, mount.z, 1e-4f);
        }
        EXPECT_NEAR(t.transform().position().x, 2.0f, 1e-5f);
        EXPECT_NEAR(t.transform().position().z, -1.0f, 1e-5f);
        EXPECT_NEAR(t.transform().eulerAngles().y, 215.0f, 1e-3f);
        t.destroy();
        stand.object().destroy();
        frames(1);
    }
}

// A showroom object without wheels (a picture, a placeholder) is left where the scene put it.
TEST_F(ShowroomStandTest, ObjectsWithoutWheelsStayPut)
{
    auto& picture = engine.activeScene().createObject("picture");
    picture.transform().setPosition({0.0f, 1.5f, 0.0f});
    auto& stand = engine.activeScene().createObject("stand").addComponent<ShowroomStand>();
    stand.trucks = {gh::Handle<gh::SceneObject>(&picture), gh::Handle<gh::SceneObject>()};
    stand.standHeight = 0.2f;
    frames(1);
    EXPECT_EQ(picture.transform().position().y, 1.5f);
}

} // namespace
