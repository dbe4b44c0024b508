/*
 * Runs rigid bodies and colliders end to end: a test builds objects, lets the engine run a number
 * of fixed steps, then reads the outcome from transforms, velocities, rays or the world's object
 * count. Rays are cast only after a step has followed the latest change to the objects. Expected
 * heights follow from the geometry, with a ball resting one radius above its support. The
 * trajectory test uses no fixture and compares two runs that tumble() makes in engines of its own.
 */
#include "PhysicsFixture.h"
#include "platform/core/internal/SceneAccess.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"

#include <cmath>

namespace
{

using Bodies = PhysicsFixture;

TEST_F(Bodies, RayHitsNearestSolidColliderAndSkipsTriggersAndTheIgnoredBody)
{
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    box("Zone", {0, 3, 0}, {4, 1, 4}, true);
    gh::SceneObject& b = ball("Ball", {0, 6, 0}, 0.5f, 1.0f, false);
    steps(1);
    auto& world = scene().extension<gh::PhysicsWorld>();
    gh::RaycastHit hit;
    // The ball's top is at 6 + 0.5 = 6.5, so the ray from height 10 travels 3.5 to reach it.
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 50.0f, hit));
    EXPECT_EQ(hit.object, &b);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.body, b.getComponent<gh::RigidBody>());
    // With the ball ignored the ray also passes the trigger and lands on the ground's top at -0.5
    // + 0.5 = 0. The direction has length 2 here, so the query must cope with one that is not
    // normalized.
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -2, 0}, 50.0f, hit, b.getComponent<gh::RigidBody>()));
    EXPECT_EQ(hit.object->name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // The ground has a collider but no RigidBody, so the hit names an object and leaves the body
    // null.
    EXPECT_EQ(hit.body, nullptr);
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, 1, 0}, 50.0f, hit));
    // Two units down from 10 ends at 8, still above the ball's top at 6.5.
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, 2.0f, hit));
}

TEST_F(Bodies, TerrainFromTheSceneSetFormFollowsItsSlope)
{
    gh::SceneObject& ground = scene().createObject("Terrain");
    ground.transform().setPosition({-50, 0, -50});
    auto& terrain = ground.addComponent<gh::TerrainCollider>();
    EXPECT_EQ(terrain.heightField().columns, 11); // built on first use from size and cellSize
    terrain.slope = {0.0f, 0.25f};
    terrain.refreshShape();
    // refreshShape keeps the old grid: a new form needs a new grid.
    auto field = std::make_shared<gh::HeightField>();
    // Eleven points 10 apart span 100 units, which from the object's corner at -50 reaches to +50
    // in x and z.
    field->columns = 11;
    field->rows = 11;
    field->cellSize = 10.0f;
    // Heights go in row by row with the column index running fastest. Row k lies at local z = 10k
    // and gets height 2.5k, a rise of 0.25 per unit of z.
    for (int k = 0; k < 11; ++k)
        for (int i = 0; i < 11; ++i)
            field->heights.push_back(0.25f * k * 10.0f);
    terrain.setHeightField(field);
    steps(1);
    auto& world = scene().extension<gh::PhysicsWorld>();
    // The samples cover grid rows and the space between them: z = -40 is local 10, on row 1 at
    // height 2.5, while z = 35 is local 85, halfway between rows 8 and 9, at 21.25.
    for (float z : {-40.0f, 0.0f, 35.0f})
    {
        gh::RaycastHit hit;
        ASSERT_TRUE(world.raycast({3, 100, z}, {0, -1, 0}, 200.0f, hit)) << z;
        EXPECT_NEAR(hit.point.y, 0.25f * (z + 50.0f), 1e-3f) << z;
        // A surface rising 0.25 per unit of z has the normal (0, 1, -0.25) divided by its length
        // sqrt(1.0625), so z is about -0.243.
        EXPECT_NEAR(hit.normal.z, -0.25f / std::sqrt(1.0f + 0.0625f), 1e-3f);
    }
}

TEST_F(Bodies, BallComesToRestOnTerrainAndMeshAndCapsuleStandsOnBox)
{
    gh::SceneObject& ground = scene().createObject("Terrain");
    // The terrain is inactive while its height is set, so it joins the world with the final value.
    ground.setActive(false);
    ground.transform().setPosition({-50, 0, -50});
    ground.addComponent<gh::TerrainCollider>().height = 1.0f;
    ground.setActive(true);
    gh::SceneObject& b = ball("Ball", {0, 4, 0});
    gh::SceneObject& ramp = scene().createObject("Ramp");
    ramp.transform().setPosition({10, 1, 0});
    // Both triangles are wound so that their edge cross product points up, towards the pebble that
    // lands on them.
    ramp.addComponent<gh::MeshCollider>().setMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
    gh::SceneObject& c = ball("Pebble", {10, 3, 0}, 0.25f);
    gh::SceneObject& pillar = scene().createObject("Pillar");
    pillar.transform().setPosition({-10, 3, 0});
    pillar.addComponent<gh::CapsuleCollider>();
    pillar.addComponent<gh::RigidBody>().mass = 10.0f;
    // 200 steps are 4 seconds, time to fall and settle. The ball then rests at 1 + 0.5, the pebble
    // at 1 + 0.25, and the capsule's centre one unit above the terrain's height of 1.
    steps(200);
    EXPECT_NEAR(b.transform().position().y, 1.5f, 0.02f);
    EXPECT_NEAR(c.transform().position().y, 1.25f, 0.02f);
    EXPECT_NEAR(pillar.transform().position().y, 2.0f, 0.05f);
}

TEST_F(Bodies, VelocityCentreOfMassForceAndKinematicBodies)
{
    gh::SceneObject& b = ball("Ball", {0, 10, 0}, 0.5f, 2.0f, false);
    auto& body = *b.getComponent<gh::RigidBody>();
    body.setVelocity({1, 0, 0});
    body.addForce({0, 0, 4}); // 4 N on 2 kg for one step of 0.02 s
    // The force gives 4 / 2 = 2 m/s², which over 0.02 s adds 0.04 to the z velocity. The x
    // velocity of 1 stays and moves the ball by 0.02.
    steps(1);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 0.04f, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, 0.02f, 1e-4f);
    body.setCenterOfMass({0, -0.3f, 0});
    EXPECT_NEAR(body.worldCenterOfMass().y, b.transform().position().y - 0.3f, 1e-5f);
    EXPECT_NEAR(b.transform().position().x, 0.02f, 1e-4f); // the object does not jump

    gh::SceneObject& lift = box("Lift", {5, 0, 0}, {2, 0.2f, 2});
    // box() returns an active object, so it is switched off again to let the body join with
    // isKinematic already set.
    lift.setActive(false);
    lift.addComponent<gh::RigidBody>().isKinematic = true;
    lift.setActive(true);
    gh::SceneObject& rider = ball("Rider", {5, 0.6f, 0});
    // The rider starts in contact, as the lift's top is at 0.1 and the ball's radius is 0.5. These
    // steps let it settle before its height is taken as the reference.
    steps(20);
    const float before = rider.transform().position().y;
    for (int i = 0; i < 50; ++i)
    {
        // A kinematic body is driven through its transform: 50 moves of 0.02 raise it by 1.0, and
        // contact has to carry the rider up by the same amount.
        lift.transform().translate({0, 0.02f, 0});
        steps(1);
    }
    EXPECT_NEAR(rider.transform().position().y - before, 1.0f, 0.05f);
    EXPECT_NEAR(lift.transform().position().y, 1.0f, 1e-4f);
}

TEST_F(Bodies, TeleportedBodyMovesAndDestroyedBodyLeavesTheWorld)
{
    gh::SceneObject& b = ball("Ball", {0, 10, 0});
    steps(5);
    b.transform().setPosition({100, 10, 0});
    steps(1);
    EXPECT_NEAR(b.transform().position().x, 100.0f, 1e-4f);
    auto& world = scene().extension<gh::PhysicsWorld>();
    // The ball's sphere and its body count as one object in the world.
    EXPECT_EQ(world.objectCount(), 1);
    b.destroy();
    steps(1);
    EXPECT_EQ(world.objectCount(), 0);
}

/// The run of a ball bouncing down a tilted box pile, as positions step by step.
std::vector<glm::vec3> tumble()
{
    gh::PhysicsSystem physics; // outlives the engine, which still calls it at shutdown
    gh::Engine engine;
    engine.addSystem(physics);
    gh::Scene& scene = engine.activeScene();
    for (int i = 0; i < 5; ++i)
    {
        gh::SceneObject& step = scene.createObject("Step");
        step.transform().setPosition({0, static_cast<float>(i), static_cast<float>(i) * 1.5f});
        step.transform().setEulerAngles({5.0f * i, 10.0f * i, 0});
        step.addComponent<gh::BoxCollider>().size = {3, 0.5f, 2};
    }
    std::vector<gh::SceneObject*> balls;
    for (int i = 0; i < 4; ++i)
    {
        // The balls start almost in a column above the highest box, each 0.1 further along x and
        // one unit higher than the last, so they run into each other as well as the boxes.
        gh::SceneObject& o = scene.createObject("Ball");
        o.transform().setPosition({0.1f * i, 7.0f + i, 6.0f});
        o.addComponent<gh::SphereCollider>().radius = 0.3f;
        o.addComponent<gh::RigidBody>().mass = 1.0f + i;
        balls.push_back(&o);
    }
    std::vector<glm::vec3> path;
    for (int frame = 0; frame < 300; ++frame)
    {
        // A frame of 1/60 s is shorter than the 0.02 s physics step, so frames and steps do not
        // line up one to one and the time carried over between frames is part of what must repeat.
        engine.runFrame(1.0f / 60.0f);
        for (gh::SceneObject* o : balls)
            path.push_back(o->transform().position());
    }
    return path;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameTrajectoryStepForStep)
{
    const auto first = tumble();
    const auto second = tumble();
    ASSERT_EQ(first.size(), second.size());
    // The positions are compared exactly, without a tolerance, since a tiny difference in one step
    // can grow with each later bounce. Stopping at the first mismatch shows where the runs part.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "sample " << i;
    EXPECT_NE(first.front(), first.back());
}

} // namespace

namespace
{

TEST_F(Bodies, PartsLeavingABodyAndBodiesLeavingTheirColliders)
{
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    gh::SceneObject& cart = ball("Cart", {0, 3, 0});
    gh::SceneObject& part = scene().createObject("Part");
    part.setActive(false);
    // The part gets its parent while inactive, so on activation its box joins the cart's body
    // instead of standing alone as a static collider.
    part.setParent(&cart, false);
    part.transform().setLocalPosition({0, 0, 2});
    part.addComponent<gh::BoxCollider>();
    part.setActive(true);
    steps(100);
    auto& world = scene().extension<gh::PhysicsWorld>();
    gh::RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 10, 2}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object, &cart); // the part belongs to the cart's body
    part.destroy();
    steps(1);
    ASSERT_TRUE(world.raycast({0, 10, 2}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object->name(), "Ground");
    // Without its body the cart's sphere stays behind as a static collider.
    cart.getComponent<gh::RigidBody>()->setEnabled(false);
    steps(1);
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
    EXPECT_EQ(hit.object, &cart);
    EXPECT_EQ(hit.body, nullptr);
    // The two that remain are the ground and the cart's sphere.
    EXPECT_EQ(world.objectCount(), 2);
}

TEST_F(Bodies, ObjectMovedOutOfAnUnloadedSceneHoldsNoStaleWorld)
{
    gh::SceneObject& b = ball("Keeper", {0, 3, 0});
    gh::SceneAccess::moveObjectTo(scene(), b, engine.scenes().persistentScene());
    // Activating another scene unloads the one whose world the ball had joined, while the ball
    // lives on in the persistent scene. The test passes if the later steps and the toggling run
    // without a crash.
    gh::SceneManagerAccess::activate(engine.scenes(), std::make_unique<gh::Scene>(engine, "Next"));
    steps(2);
    b.setActive(false); // would reach into the unloaded scene's world
    b.setActive(true);
    steps(2);
    SUCCEED();
}

} // namespace
