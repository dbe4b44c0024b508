/*
 * Checks the geometry of blob shadows made in two ways: appendBlobs emits loose triangles for a
 * component and its wheels, and the static appendGroundBlob adds indexed quads to a mesh.
 * Positions are compared with heights worked out by hand or taken from a ground function, plus the
 * lift of 0.08 that both ways share.
 */
#include "platform/render/BlobShadow.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

namespace
{

// The ovals of a truck-like object: one under the body, one under each wheel, where the wheels touch.
TEST(BlobShadowTest, OvalsLieWhereTheWheelsTouchTheGround)
{
    gh::Engine engine;
    gh::SceneObject& truck = engine.activeScene().createObject("Truck");
    truck.transform().setPosition({10, 2, 0});
    auto& blob = truck.addComponent<gh::BlobShadow>();
    blob.size = {2, 4};
    blob.wheelRadius = 0.5f;
    for (float x : {-1.0f, 1.0f})
    {
        gh::SceneObject& wheel = engine.activeScene().createObject("Wheel");
        wheel.setParent(&truck, false);
        // Set after the parenting, so it is relative to the truck: the wheel's centre is at height
        // 2 - 1 = 1, and less its radius of 0.5 the ground is at 0.5.
        wheel.transform().setLocalPosition({x, -1.0f, 1.5f});
        blob.wheels.push_back(gh::handleOf(&wheel));
    }
    std::vector<gh::EffectVertex> out;
    blob.appendBlobs(out);
    ASSERT_EQ(out.size(), 3u * 6u) << "two triangles per oval";
    for (const gh::EffectVertex& v : out)
        EXPECT_NEAR(v.position.y, 0.5f + 0.08f, 1e-4f) << "the ground: 1.5 m below the truck's origin, lifted a little";
    // The body's oval spans the body's size around the truck; a wheel's sits under that wheel.
    float minX = 1e9f, maxX = -1e9f;
    // The body's oval comes first, six vertices long. Its width of 2 around x = 10 gives 9 to 11.
    for (int i = 0; i < 6; ++i)
    {
        minX = std::min(minX, out[i].position.x);
        maxX = std::max(maxX, out[i].position.x);
    }
    EXPECT_NEAR(minX, 9.0f, 1e-4f);
    EXPECT_NEAR(maxX, 11.0f, 1e-4f);
    glm::vec3 wheelCentre(0.0f);
    // The second oval belongs to the wheel added first, at 10 - 1 = 9. The two triangles share a
    // diagonal, so its corners count twice, but they lie opposite each other and the mean stays at
    // the centre.
    for (int i = 6; i < 12; ++i)
        wheelCentre += out[i].position / 6.0f;
    EXPECT_NEAR(wheelCentre.x, 9.0f, 1e-4f);
    EXPECT_NEAR(wheelCentre.z, 1.5f, 1e-4f);
}

TEST(BlobShadowTest, AGroundBlobFollowsTheGroundAndFacesUp)
{
    gh::Mesh merged;
    auto slope = [](float x, float z) { return 0.5f * x + 0.1f * z; };
    // The centre's height of 0 plays no part once a ground is given; the corner at (5.5, 3.5) lies
    // at 2.75 + 0.35 + 0.08 = 3.18.
    gh::BlobShadow::appendGroundBlob(merged, {4, 0, 2}, 1.5f, slope);
    gh::BlobShadow::appendGroundBlob(merged, {-4, 3, 0}, 1.0f);
    ASSERT_EQ(merged.vertices().size(), 8u);
    for (size_t i = 0; i < 4; ++i)
    {
        const gh::Vertex& v = merged.vertices()[i];
        EXPECT_NEAR(v.position.y, slope(v.position.x, v.position.z) + 0.08f, 1e-4f);
        EXPECT_NEAR(std::abs(v.position.x - 4.0f), 1.5f, 1e-4f);
    }
    EXPECT_NEAR(merged.vertices()[4].position.y, 3.08f, 1e-4f) << "without a ground: at the centre's height";
    const auto& idx = merged.indices();
    const auto& v = merged.vertices();
    for (size_t t = 0; t < idx.size(); t += 3)
    {
        // Both edges start at the same corner, so the sign of y tells the winding: positive means
        // counter-clockwise seen from above.
        const glm::vec3 face =
            glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
        EXPECT_GT(face.y, 0.0f) << "triangle " << t / 3 << " faces up";
    }
}

TEST(BlobShadowTest, AWideGroundBlobIsDrapedOverTheGroundInCells)
{
    gh::Mesh draped;
    // The hump is 2 high in the middle and 0.2 at the corners (3, 3), so one flat quad would run
    // 1.8 below the top. Three cells a side share their corners, which gives 4 × 4 = 16 vertices.
    auto hump = [](float x, float z) { return 2.0f - 0.1f * (x * x + z * z); };
    gh::BlobShadow::appendGroundBlob(draped, {0, 0, 0}, 3.0f, hump, glm::mat4(1.0f), 3);
    ASSERT_EQ(draped.vertices().size(), 16u) << "3 × 3 quads";
    for (const gh::Vertex& v : draped.vertices())
    {
        EXPECT_NEAR(v.position.y, hump(v.position.x, v.position.z) + 0.08f, 1e-4f);
        EXPECT_NEAR(v.uv.x, (v.position.x + 3.0f) / 6.0f, 1e-4f) << "the blob texture once across the whole square";
        EXPECT_NEAR(v.uv.y, (v.position.z + 3.0f) / 6.0f, 1e-4f);
    }
}

} // namespace
