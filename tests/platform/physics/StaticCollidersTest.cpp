#include "PhysicsFixture.h"
#include "platform/physics/internal/ColliderAccess.h"
#include "platform/physics/internal/RigidBodyAccess.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeInfo.h"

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
    const btCollisionObject& bullet = *gh::ColliderAccess::standaloneObject(collider);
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
             block.getComponent<gh::BoxCollider>()->setCenter({0, 0, 3});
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

/// Moves its object by `offset` and destroys it in the same frame, after that frame's physics step.
struct MoveAndDestroy : gh::Component
{
    void update() override
    {
        transform().setPosition(transform().position() + offset);
        object().destroy();
    }
    glm::vec3 offset{0.0f};
};

// A collider that leaves the world while its move waits for the next step, or while it is awake after one,
// is dropped from the world's lists: the next steps neither touch it (the sanitizer build sees any stale
// pointer) nor find it, and one that comes back is placed where its object is.
TEST_F(StaticColliders, AColliderLeavingWithAPendingMoveIsForgotten)
{
    struct Row
    {
        const char* leave;
        std::function<void(gh::SceneObject&)> act;
        bool comesBack; ///< the row enables the collider again afterwards
    };
    const Row rows[] = {
        {"deactivated with a move waiting",
         [](gh::SceneObject& o)
         {
             o.transform().setPosition(o.transform().position() + glm::vec3(0, 0, 5));
             o.setActive(false);
         },
         true},
        {"disabled with a move waiting",
         [](gh::SceneObject& o)
         {
             o.transform().setPosition(o.transform().position() + glm::vec3(0, 0, 5));
             o.getComponent<gh::BoxCollider>()->setEnabled(false);
         },
         true},
        {"destroyed in the frame it moved",
         [](gh::SceneObject& o) {
             o.addComponent<MoveAndDestroy>().offset = {0, 0, 5};
         },
         false},
        {"destroyed while awake after its move",
         [this](gh::SceneObject& o)
         {
             o.transform().setPosition(o.transform().position() + glm::vec3(0, 0, 5));
             steps(1);
             o.destroy();
         },
         false},
    };
    float x = 0.0f;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.leave);
        x += 4.0f;
        gh::SceneObject& block = box("Block", {x, 0, 0}, {1, 1, 1});
        steps(1);
        const int objects = scene().extension<gh::PhysicsWorld>().objectCount();
        row.act(block);
        steps(2);
        EXPECT_EQ(below(x, 0), "");
        EXPECT_EQ(below(x, 5), "");
        EXPECT_EQ(scene().extension<gh::PhysicsWorld>().objectCount(), objects - 1);
        if (!row.comesBack)
            continue;
        block.setActive(true);
        block.getComponent<gh::BoxCollider>()->setEnabled(true);
        steps(1);
        EXPECT_EQ(below(x, 5), "Block") << "back where its object is";
        block.destroy();
        steps(1);
    }
}

// The centre set through the field table (as a script sets it) reaches Bullet by the next step, as the
// setter does.
TEST_F(StaticColliders, ACentreSetThroughTheFieldTableMovesTheCollisionObject)
{
    gh::SceneObject& block = box("Block", {0, 0, 0}, {1, 1, 1});
    steps(1);
    const gh::TypeInfo& fields = gh::Collider::sharedFields();
    const auto center = std::find_if(fields.fields.begin(), fields.fields.end(),
                                     [](const gh::FieldInfo& f) { return f.name == "center"; });
    ASSERT_NE(center, fields.fields.end());
    gh::LoadContext ctx(nullptr, "test");
    center->read(*block.getComponent<gh::BoxCollider>(), gh::Json::array({0, 0, 6}), ctx);
    steps(1);
    EXPECT_EQ(below(0, 6), "Block");
    EXPECT_EQ(below(0, 0), "");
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
    ASSERT_FALSE(gh::RigidBodyAccess::bullet(*ball.getComponent<gh::RigidBody>())->isActive())
        << "the ball sleeps at rest";
    zone.transform().setPosition({0, 1, 0});
    steps(50);
    EXPECT_EQ(log, std::vector<std::string>{"Zone: enter Ball"});
}

// raycastBody answers as raycast does when that meets a body, and says no where raycast meets scenery first.
TEST_F(StaticColliders, ARayForBodiesSeesABodyOnlyWhereNoSceneryIsInFront)
{
    box("Wall", {0, 1, 10}, {4, 2, 0.5f});
    gh::SceneObject& near = ball("Near", {3, 1, 5}, 0.5f, 1.0f, false);
    ball("Hidden", {0, 1, 15}, 0.5f, 1.0f, false);
    box("Zone", {-3, 1, 3}, {1, 1, 1}, true);
    ball("Beyond", {-3, 1, 8}, 0.5f, 1.0f, false);
    steps(1);
    const auto& world = scene().extension<gh::PhysicsWorld>();
    struct Row
    {
        float x;
        const char* expected; ///< the body seen, or "" for none
    };
    const Row rows[] = {
        {3.0f, "Near"},    // a body in front of nothing
        {0.0f, ""},        // the wall hides the body behind it
        {1.5f, ""},        // only the wall
        {-3.0f, "Beyond"}, // a trigger in front hides nothing
        {-6.0f, ""},       // nothing at all
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.x);
        const glm::vec3 from(row.x, 1, 0);
        gh::RaycastHit hit, full;
        const bool seen = world.raycastBody(from, {0, 0, 1}, 30.0f, hit);
        EXPECT_EQ(seen ? hit.object->name() : "", row.expected);
        if (seen)
        {
            ASSERT_TRUE(world.raycast(from, {0, 0, 1}, 30.0f, full));
            EXPECT_EQ(full.object, hit.object);
            EXPECT_EQ(full.distance, hit.distance);
        }
    }
    gh::RaycastHit hit;
    EXPECT_FALSE(world.raycastBody({3, 1, 0}, {0, 0, 1}, 30.0f, hit, near.getComponent<gh::RigidBody>()))
        << "the ignored body is not seen";
}

} // namespace
