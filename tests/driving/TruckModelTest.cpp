/*
 * Checks the truck prefabs as they are drawn and as their colliders are laid out, after load() has
 * set up the proving ground. Tests that only inspect a model put it into the active scene with
 * instantiate(), then destroy it before the next one. Tests that need a truck standing or driving
 * use placeTruck() and run the engine first. Both kinds reach the wheels through the
 * CarController's arrays, where one index means the same wheel for collider and mesh.
 */
#include "driving/TruckBed.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "tests/driving/ProvingGround.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{

/// The truck prefab and the 17 trucks of the roster, each looked at on the proving ground.
struct TruckModels : ProvingGroundFixture
{
    // Number 0 is the base prefab: prefab(0) is "truck" and prefab(5) is "trucks/truck5". Loops
    // from 0 include it, loops from 1 cover the roster alone.
    static std::string prefab(int n) { return n == 0 ? "truck" : "trucks/truck" + std::to_string(n); }

    gh::SceneObject& instantiate(int n)
    {
        const gh::Json instance = {{"name", "Truck"}, {"position", {10.0f * n, 0.7f, -550}}};
        return reader->instantiate(engine.activeScene(), prefab(n), instance);
    }

    /// The lowest world height of `object`'s mesh, as drawn now.
    static float lowest(const gh::SceneObject& object)
    {
        // Without a renderer or mesh the result stays at the largest float, which fails a check
        // against the ground but leaves a minimum taken over several parts unchanged.
        const auto* r = object.getComponent<gh::MeshRenderer>();
        float y = std::numeric_limits<float>::max();
        if (!r || !r->mesh)
            return y;
        const glm::mat4& world = object.transform().localToWorldMatrix();
        // Each vertex goes through the world matrix, because on a turned wheel the lowest point is
        // not the lowest one of the unturned mesh.
        for (const gh::Vertex& v : r->mesh->vertices())
            y = std::min(y, (world * glm::vec4(v.position, 1.0f)).y);
        return y;
    }

    // Needs a CarController on the truck and a k from 0 to 3 with its mesh set; neither is checked
    // here.
    static gh::SceneObject& wheelMesh(gh::SceneObject& truck, int k)
    {
        return *truck.getComponent<CarController>()->m_WheelMeshes[static_cast<size_t>(k)].get();
    }
};

// Child names without their "Body " prefix, so "Paint" is looked up as "Body Paint".
constexpr const char* kBodyParts[] = {"Paint", "Trim", "Chrome", "Glass", "Lights", "Taillights", "Bed"};

TEST_F(TruckModels, EveryTruckDrawsEveryPartOfItsModelWithAMaterial)
{
    load();
    const auto rim = assets.get<gh::Material>("materials/rim");
    for (int n = 0; n <= 17; ++n)
    {
        SCOPED_TRACE(prefab(n));
        gh::SceneObject& truck = instantiate(n);
        for (const char* part : kBodyParts)
        {
            gh::SceneObject* o = truck.findChild(std::string("Body ") + part);
            ASSERT_TRUE(o) << part;
            const auto* r = o->getComponent<gh::MeshRenderer>();
            ASSERT_TRUE(r && r->mesh && r->sharedMaterial) << part;
            // 36 indices make 12 triangles, as many as a plain box has.
            EXPECT_GE(r->mesh->indices().size(), 36u) << part;
            const bool glows = std::string(part) == "Lights" || std::string(part) == "Taillights";
            // Comparing the two booleans tests both directions: the two lamp parts must be unlit,
            // and the other parts must not be.
            EXPECT_EQ(r->sharedMaterial->shading == gh::Shading::Unlit, glows) << part;
        }
        for (int k = 0; k < 4; ++k)
        {
            gh::SceneObject& wheel = wheelMesh(truck, k);
            for (const char* part : {"Tyre", "Rim"})
            {
                gh::SceneObject* o = wheel.findChild(part);
                ASSERT_TRUE(o) << wheel.name() << " " << part;
                const auto* r = o->getComponent<gh::MeshRenderer>();
                ASSERT_TRUE(r && r->mesh && r->sharedMaterial) << wheel.name() << " " << part;
                EXPECT_FALSE(r->mesh->indices().empty());
            }
            // The menu's rim choice changes the one shared rim material: every truck's rims draw with it.
            EXPECT_EQ(wheel.findChild("Rim")->getComponent<gh::MeshRenderer>()->drawnMaterial(), rim.get());
        }
        truck.destroy();
        run(gh::Time::kFixedStep);
    }
}

TEST_F(TruckModels, EveryTruckStandsOnItsWheelsAndItsBodyClearsTheGround)
{
    load();
    for (int n = 1; n <= 17; ++n)
    {
        SCOPED_TRACE(prefab(n));
        gh::SceneObject& truck = placeTruck(n, {0, 0.7f, -550});
        // The truck starts at height 0.7 and needs this time to settle on its suspension before
        // heights mean anything.
        run(1.5f);
        for (int k = 0; k < 4; ++k)
        {
            gh::SceneObject& wheel = wheelMesh(truck, k);
            // The ground is at height 0, and the tolerance works both ways: a tyre sunk by 0.05
            // fails just as one floating by 0.05 does.
            EXPECT_NEAR(lowest(*wheel.findChild("Tyre")), 0.0f, 0.03f) << wheel.name() << " touches the ground";
        }
        float body = std::numeric_limits<float>::max();
        for (const char* part : kBodyParts)
            body = std::min(body, lowest(*truck.findChild(std::string("Body ") + part)));
        EXPECT_GT(body, 0.05f) << "the body hangs clear of the ground";
    }
}

// The meshes are placed once a frame, after its steps, as the wheels stood when the frame's last Move ran (before
// that step turned them on); a frame that runs no step leaves them where they are.
TEST_F(TruckModels, WheelMeshesShowTheWheelsAsTheLastMoveFoundThem)
{
    load();
    placeTruck(1, {0, 0.7f, -550});
    axes->hold("Horizontal", 0.5f);
    press(forwardPedal());
    run(0.5f);
    // The local variable hides the method of the same name even in its own initializer, hence
    // this->.
    CarController& car = this->car();
    // Copies taken before the frame, since its step turns the colliders on and their current pose
    // no longer tells what Move saw.
    std::array<gh::WheelCollider::PoseState, 4> atMove;
    for (size_t k = 0; k < 4; ++k)
        atMove[k] = car.m_WheelColliders[k]->poseState();
    engine.runFrame(gh::Time::kFixedStep);
    for (size_t k = 0; k < 4; ++k)
    {
        const gh::WheelCollider& wheel = *car.m_WheelColliders[k];
        // Without a clear turn during the step, the poses before and after it would nearly
        // coincide and the comparison below could not tell them apart.
        ASSERT_GT(std::abs(wheel.poseState().spinDegrees - atMove[k].spinDegrees), 1.0f) << "the wheel spins";
        glm::vec3 position;
        glm::quat rotation;
        wheel.worldPose(atMove[k], position, rotation);
        const gh::Transform& mesh = car.m_WheelMeshes[k]->transform();
        EXPECT_LT(glm::distance(mesh.position(), position), 1e-4f) << k;
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows about 0.16 degrees, well below the 1 degree of spin required above.
        EXPECT_GT(std::abs(glm::dot(mesh.rotation(), rotation)), 1.0f - 1e-6f) << k;
    }
    gh::Transform& mesh = car.m_WheelMeshes[0]->transform();
    // Lifted by 1 so that placing the mesh again would show as a distance of about 1.
    const glm::vec3 aside = mesh.position() + glm::vec3(0, 1, 0);
    mesh.setPosition(aside);
    engine.runFrame(0.25f * gh::Time::kFixedStep);
    EXPECT_LT(glm::distance(mesh.position(), aside), 1e-4f) << "moved by a frame without a step";
}

TEST_F(TruckModels, EveryBedsLoadSpaceLiesOnTheChassisBetweenTheBedsWalls)
{
    load();
    for (int n = 0; n <= 17; ++n)
    {
        SCOPED_TRACE(prefab(n));
        gh::SceneObject& truck = instantiate(n);
        const auto* bed = truck.getComponent<TruckBed>();
        ASSERT_TRUE(bed);
        auto box = [&](const char* name) { return truck.findChild(name)->getComponent<gh::BoxCollider>(); };
        const gh::BoxCollider* chassis = box("ChassisCollider");
        const gh::BoxCollider* left = box("BedSideLeft");
        const gh::BoxCollider* right = box("BedSideRight");
        const gh::BoxCollider* tailgate = box("Tailgate");
        const gh::BoxCollider* cab = box("CabCollider");
        EXPECT_NEAR(bed->floorCenter.y, chassis->center().y + 0.5f * chassis->size.y, 0.01f) << "floor on the chassis";
        EXPECT_NEAR(bed->floorCenter.y + bed->wallHeight, left->center().y + 0.5f * left->size.y, 0.01f)
            << "walls' top";
        // The left wall lies at negative x, so its inner face is negated to compare with half the
        // width. With its center at -1.0 and a thickness of 0.1 this gives 0.95, so innerSize.x
        // has to be about 1.9.
        EXPECT_NEAR(0.5f * bed->innerSize.x, -left->center().x - 0.5f * left->size.x, 0.01f) << "left wall";
        EXPECT_NEAR(0.5f * bed->innerSize.x, right->center().x - 0.5f * right->size.x, 0.01f) << "right wall";
        // innerSize has two components: its y is the bed's length along the truck's z axis, not a
        // height.
        const float back = bed->floorCenter.z - 0.5f * bed->innerSize.y;
        const float front = bed->floorCenter.z + 0.5f * bed->innerSize.y;
        EXPECT_NEAR(back, tailgate->center().z + 0.5f * tailgate->size.z, 0.01f) << "tailgate";
        // One-sided: the bed may reach up to 0.1 into the cab's box, and one that ends short of
        // the cab passes too.
        EXPECT_LE(front, cab->center().z - 0.5f * cab->size.z + 0.1f) << "the bed ends at the cab";
        truck.destroy();
        run(gh::Time::kFixedStep);
    }
}

} // namespace
