#include "PhysicsFixture.h"

#include <array>
#include <vector>

namespace
{

/// A ground box, a trigger zone, a ball, and a row of small crates: rays in one group must find what the same rays
/// find one at a time.
struct RaycastGroup : PhysicsFixture
{
    gh::SceneObject* ballObject = nullptr;

    void build(int crates = 0)
    {
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        box("Zone", {2, 3, 0}, {2, 1, 2}, true);
        ballObject = &ball("Ball", {0, 6, 0}, 0.5f, 1.0f, false);
        for (int i = 0; i < crates; ++i)
            box("Crate" + std::to_string(i), {-10.0f + 0.5f * static_cast<float>(i), 0.2f, 5}, {0.3f, 0.4f, 0.3f});
        steps(1);
    }
    gh::PhysicsWorld& world() { return scene().extension<gh::PhysicsWorld>(); }
    gh::RigidBody* ballBody() { return ballObject->getComponent<gh::RigidBody>(); }

    /// Runs `rays` as one group and one at a time, skipping `ignore`, and expects the very same hits.
    void expectSameAsOneAtATime(const std::vector<gh::PhysicsWorld::Ray>& rays, const gh::RigidBody* ignore)
    {
        std::vector<gh::RaycastHit> hits(rays.size());
        std::array<bool, gh::PhysicsWorld::kMaxGroupRays> found{};
        world().raycastGroup(rays, ignore, hits, found);
        for (size_t i = 0; i < rays.size(); ++i)
        {
            gh::RaycastHit single;
            const bool hit = world().raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, single, ignore);
            ASSERT_EQ(found[i], hit) << "ray " << i;
            if (!hit)
                continue;
            EXPECT_EQ(hits[i].object, single.object) << "ray " << i;
            EXPECT_EQ(hits[i].body, single.body) << "ray " << i;
            EXPECT_EQ(hits[i].collider, single.collider) << "ray " << i;
            EXPECT_EQ(hits[i].point, single.point) << "ray " << i;
            EXPECT_EQ(hits[i].normal, single.normal) << "ray " << i;
            EXPECT_EQ(hits[i].distance, single.distance) << "ray " << i;
        }
    }
};

const std::vector<gh::PhysicsWorld::Ray> kRays = {
    {{0, 10, 0}, {0, -1, 0}, 50.0f},    // the ball first, or the ground under it when the ball is ignored
    {{2, 10, 0}, {0, -2, 0}, 50.0f},    // through the trigger zone to the ground
    {{-5, 1, -3}, {0.3f, -1, 0}, 3.0f}, // a slanted ray onto the ground
    {{6, 5, 6}, {0, -1, 0}, 2.0f},      // ends above the ground: no hit
    {{6, 5, 6}, {0, 1, 0}, 20.0f},      // up into nothing
    {{6, 5, 6}, {0, 0, 0}, 20.0f},      // no direction: no hit
    {{0, -0.5f, 0}, {1, 0, 0}, 30.0f},  // from inside the ground box
};

TEST_F(RaycastGroup, GivesTheHitsOfOneRayAtATime)
{
    build();
    expectSameAsOneAtATime(kRays, nullptr);
    expectSameAsOneAtATime(kRays, ballBody());
    gh::RaycastHit hit;
    ASSERT_TRUE(world().raycast(kRays[1].origin, kRays[1].direction, kRays[1].maxDistance, hit));
    EXPECT_EQ(hit.object->name(), "Ground"); // the trigger is skipped in both
}

TEST_F(RaycastGroup, MoreObjectsInTheBoxThanItGathersStillGiveEveryHit)
{
    build(40);
    std::vector<gh::PhysicsWorld::Ray> rays;
    for (int i = 0; i < 40; i += 3)
        rays.push_back({{-10.0f + 0.5f * static_cast<float>(i), 2, 5}, {0, -1, 0}, 5.0f}); // each onto its crate
    rays.push_back({{-10.25f, 2, 5}, {0, -1, 0}, 5.0f}); // between two crates, onto the ground
    expectSameAsOneAtATime(rays, nullptr);
    std::vector<gh::RaycastHit> hits(rays.size());
    std::array<bool, gh::PhysicsWorld::kMaxGroupRays> found{};
    world().raycastGroup(rays, nullptr, hits, found);
    ASSERT_TRUE(found[0]);
    EXPECT_EQ(hits[0].object->name(), "Crate0");
}

} // namespace
