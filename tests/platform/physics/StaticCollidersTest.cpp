#include "PhysicsFixture.h"

#include <btBulletDynamicsCommon.h>
#include <functional>

namespace
{

struct StaticColliders : PhysicsFixture
{
    /// The name of the object a ray straight down at (x, z) meets first, or "" for none.
    std::string below(float x, float z)
    {
        gh::RaycastHit hit;
        if (!scene().extension<gh::PhysicsWorld>().raycast({x, 20, z}, {0, -1, 0}, 40.0f, hit))
            return "";
        return hit.object ? hit.object->name() : "?";
    }
};

// A static collider sleeps in Bullet and is placed again only when its transform changed; every change
// above it (a parent's move or turn, its own move, its centre) must still reach Bullet by the next step.
TEST_F(StaticColliders, EveryChangeAboveAStaticColliderMovesItsCollisionObject)
{
    gh::SceneObject& root = scene().createObject("Root");
    gh::SceneObject& block = box("Block", {0, 0, 0}, {1, 1, 1});
    block.setParent(&root, false);
    const gh::BoxCollider& collider = *block.getComponent<gh::BoxCollider>();
    const btCollisionObject& bullet = *collider.standaloneObject();
    struct Row
    {
        const char* change;
        std::function<void()> act;
        glm::vec2 at; ///< where the block is now (x, z)
    };
    const Row rows[] = {
        {"none", [] {}, {0, 0}},
        {"parent moved",
         [&] {
             root.transform().setPosition({5, 0, 0});
         },
         {5, 0}},
        {"parent turned",
         [&] {
             root.transform().setEulerAngles({0, 90, 0});
         },
         {5, 0}},
        {"own move, turned parent",
         [&] {
             block.transform().setLocalPosition({0, 0, 3});
         },
         {8, 0}},
        {"centre moved",
         [&] {
             block.getComponent<gh::BoxCollider>()->center = {0, 0, 3};
         },
         {11, 0}},
        {"set to the same place",
         [&] {
             root.transform().setPosition({5, 0, 0});
         },
         {11, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.change);
        row.act();
        steps(1);
        EXPECT_EQ(below(row.at.x, row.at.y), "Block");
        steps(1);
        EXPECT_EQ(bullet.getActivationState(), ISLAND_SLEEPING) << "still, it sleeps";
    }
    EXPECT_EQ(below(0, 0), "") << "nothing is left at the first place";
}

// A trigger moved onto a ball that sleeps at rest reports the entry (it is awake while it moves), and no
// exit while it stays there asleep.
TEST_F(StaticColliders, ATriggerMovedOntoASleepingBallReportsItsEntryOnce)
{
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    gh::SceneObject& ball = this->ball("Ball", {0, 0.5f, 0});
    gh::SceneObject& zone = box("Zone", {8, 1, 0}, {2, 2, 2}, true);
    watch(zone);
    steps(250);
    ASSERT_FALSE(ball.getComponent<gh::RigidBody>()->bullet()->isActive()) << "the ball sleeps at rest";
    zone.transform().setPosition({0, 1, 0});
    steps(50);
    EXPECT_EQ(log, std::vector<std::string>{"Zone: enter Ball"});
}

} // namespace
