// The finishing touches of the 3D picture: contact shadows, the sky, terrain colours and baked vertex
// colours, each probed in the pixels.
#include "RenderFixture.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderSettings.h"

#include <glm/gtc/matrix_transform.hpp>

namespace
{

// A lit, white ground plane 60 m wide at y = 0.
void addGround(gh::Scene& scene)
{
    gh::SceneObject& ground = scene.createObject("Ground");
    auto& plane = ground.addComponent<gh::MeshRenderer>();
    plane.mesh = gh::Mesh::plane(60.0f);
    plane.setSharedMaterial(std::make_shared<gh::Material>());
}

struct BlobCase
{
    const char* name;
    bool body;         ///< the oval under the object itself
    glm::vec3 wheelAt; ///< a wheel's centre in the object's axes (unused without a wheel)
    bool withWheel;
    glm::vec3 darkSpot; ///< where the ground must be darker, world metres
};

std::ostream& operator<<(std::ostream& out, const BlobCase& c)
{
    return out << c.name;
}

class BlobShadowTest : public RenderFixture, public ::testing::WithParamInterface<BlobCase>
{
};

// At Low there is no shadow map; the contact shadow alone darkens the ground under a truck and its wheels.
TEST_P(BlobShadowTest, TheGroundUnderAnObjectIsDarkerAtLowQuality)
{
    const BlobCase& c = GetParam();
    quality().setQualityLevel(0);
    quality().setShadows(gh::ShadowQuality::Disable);
    const gh::Camera& camera = addCamera({0, 9, -6}, {0, 0, 4});
    addGround(scene());
    gh::SceneObject& truck = scene().createObject("Truck");
    truck.transform().setPosition({0, 0.8f, 4});
    auto& blob = truck.addComponent<gh::BlobShadow>();
    blob.ground = -0.8f;
    blob.size = c.body ? glm::vec2(2.4f, 5.0f) : glm::vec2(0.0f);
    if (c.withWheel)
    {
        gh::SceneObject& wheel = scene().createObject("Wheel");
        wheel.setParent(&truck, false);
        wheel.transform().setLocalPosition(c.wheelAt);
        blob.wheels.push_back(gh::handleOf(&wheel));
        blob.wheelRadius = 0.5f;
        blob.wheelSize = {1.0f, 1.4f};
    }
    draw();
    const glm::vec2 picture(size);
    const glm::vec3 under = at(glm::vec2(camera.worldToScreenPoint(c.darkSpot, picture)));
    const glm::vec3 open = at(glm::vec2(camera.worldToScreenPoint({-6.0f, 0, 4}, picture)));
    EXPECT_LT(brightness(under), brightness(open) * 0.75f)
        << "under " << brightness(under) << " open " << brightness(open);
}

INSTANTIATE_TEST_SUITE_P(Objects, BlobShadowTest,
                         ::testing::Values(BlobCase{"body", true, {}, false, {0, 0, 4}},
                                           BlobCase{"wheel", false, {2.5f, -0.3f, 0}, true, {2.5f, 0, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkyCase
{
    const char* name;
    glm::vec3 zenith;
    glm::vec3 horizon;
    bool lighterUp;
};

std::ostream& operator<<(std::ostream& out, const SkyCase& c)
{
    return out << c.name;
}

class SkyGradientTest : public RenderFixture, public ::testing::WithParamInterface<SkyCase>
{
};

TEST_P(SkyGradientTest, TheSkyRunsFromTheHorizonColourToTheZenithColour)
{
    const SkyCase& c = GetParam();
    gh::RenderSettings& look = gh::RenderSettings::of(scene());
    look.skyColor = c.zenith;
    look.horizonColor = c.horizon;
    look.horizonSet = true;
    look.cloudCover = 0.0f;
    look.sunDisc = 0.0f;
    look.sunDirection = {0, -1, 0.2f};
    addCamera({0, 1, 0}, {0, 2, 10}); // a little upwards: the lower edge of the picture is near the horizon
    draw();
    const glm::vec3 top = at(size.x / 2, size.y - 3), low = at(size.x / 2, 3);
    if (c.lighterUp)
        EXPECT_GT(brightness(top), brightness(low) + 20.0f) << brightness(top) << " vs " << brightness(low);
    else
        EXPECT_LT(brightness(top), brightness(low) - 20.0f) << brightness(top) << " vs " << brightness(low);
    EXPECT_NEAR(low.b, 255.0f * c.horizon.b, 40.0f) << "near the horizon the sky takes the horizon's colour";
}

INSTANTIATE_TEST_SUITE_P(
    Looks, SkyGradientTest,
    ::testing::Values(SkyCase{"dayDeepBlueAbove", {0.1f, 0.25f, 0.6f}, {0.85f, 0.9f, 0.95f}, false},
                      SkyCase{"hazeBrightAbove", {0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.25f}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderSettingsTest, WithoutAHorizonColourTheSkyFadesIntoTheFog)
{
    gh::RenderSettings look;
    look.fog = true;
    look.fogColor = {0.9f, 0.2f, 0.2f};
    EXPECT_EQ(look.horizon(), look.fogColor) << "without a horizon the sky fades into the fog";
    look.horizonSet = true;
    look.horizonColor = {0.2f, 0.3f, 0.9f};
    EXPECT_EQ(look.horizon(), look.horizonColor);
}

// A 20 m square of terrain material, tilted by `degrees` about the x axis, seen from above.
TEST_F(RenderFixture, TerrainOnASteepSlopeIsColouredUnlikeFlatGround)
{
    auto material = std::make_shared<gh::Material>();
    material->shading = gh::Shading::Unlit; // the colours alone, without the sun's shading
    material->terrain.enabled = true;
    material->terrain.grass = {0.2f, 0.7f, 0.2f};
    material->terrain.dirt = {0.6f, 0.4f, 0.2f};
    material->terrain.rock = {0.5f, 0.5f, 0.5f};
    material->terrain.sandLevel = -50.0f;
    auto addPatch = [&](float x, float degrees)
    {
        gh::SceneObject& o = scene().createObject("Patch");
        o.transform().setPosition({x, 0, 10});
        o.transform().setEulerAngles({degrees, 0, 0});
        auto& r = o.addComponent<gh::MeshRenderer>();
        r.mesh = gh::Mesh::plane(8.0f, 4);
        r.setSharedMaterial(material);
    };
    addPatch(-5.0f, 0.0f);
    addPatch(5.0f, -50.0f); // facing the camera, far steeper than the rock slope
    const gh::Camera& camera = addCamera({0, 14, 2}, {0, 0, 10});
    draw();
    const glm::vec2 picture(size);
    const glm::vec3 flat = at(glm::vec2(camera.worldToScreenPoint({-5, 0, 10}, picture)));
    const glm::vec3 steep = at(glm::vec2(camera.worldToScreenPoint({5, 0, 10}, picture)));
    EXPECT_GT(flat.g, flat.r * 2.0f) << "flat ground is grass: " << flat.r << "," << flat.g << "," << flat.b;
    EXPECT_NEAR(steep.r, steep.g, 12.0f) << "a steep slope is rock: " << steep.r << "," << steep.g << "," << steep.b;
    EXPECT_NEAR(steep.r, 127.0f, 25.0f);
}

// A glossy lit material (truck paint, chrome) shows a bright sun highlight where a matt one does not.
TEST_F(RenderFixture, AGlossyMaterialShowsTheSunsHighlight)
{
    gh::RenderSettings::of(scene()).sunDirection = {0.2f, -0.2f, 1.0f}; // from behind the camera
    const gh::Camera& camera = addCamera({0, 0, 0}, {0, 0, 1});
    auto addBall = [&](float x, float gloss)
    {
        gh::SceneObject& o = scene().createObject("Ball");
        o.transform().setPosition({x, 0, 7});
        auto& r = o.addComponent<gh::MeshRenderer>();
        r.mesh = gh::Mesh::sphere(1.2f, 32, 24);
        auto material = std::make_shared<gh::Material>();
        material->color = {0.5f, 0.08f, 0.08f, 1.0f};
        material->glossiness = gloss;
        r.setSharedMaterial(material);
    };
    addBall(-1.5f, 0.0f);
    addBall(1.5f, 0.8f);
    draw();
    // The brightest green over the middle of a ball (inside its outline, so no sky counts).
    auto brightestGreen = [&](float x)
    {
        const glm::vec2 picture(size);
        const glm::vec2 c(camera.worldToScreenPoint({x, 0, 5.8f}, picture));
        const float reach = glm::distance(c, glm::vec2(camera.worldToScreenPoint({x + 0.6f, 0, 5.8f}, picture)));
        float best = 0.0f;
        for (int y = static_cast<int>(c.y - reach); y <= static_cast<int>(c.y + reach); ++y)
            for (int px = static_cast<int>(c.x - reach); px <= static_cast<int>(c.x + reach); ++px)
                best = std::max(best, at(px, y).g);
        return best;
    };
    const float matt = brightestGreen(-1.5f), glossy = brightestGreen(1.5f);
    EXPECT_GT(glossy, matt + 60.0f) << "the highlight is the sun's colour over the red paint: " << glossy << " vs "
                                    << matt;
}

// The baked colour of a mesh's corners multiplies what is drawn there.
TEST_F(RenderFixture, AVertexColourDarkensTheMeshAtThatCorner)
{
    auto material = std::make_shared<gh::Material>();
    material->shading = gh::Shading::Unlit;
    auto addQuad = [&](float x, const glm::vec3& colour)
    {
        auto mesh = gh::Mesh::plane(4.0f);
        std::vector<gh::Vertex> v = mesh->vertices();
        for (gh::Vertex& corner : v)
            corner.color = colour;
        mesh->set(v, mesh->indices());
        gh::SceneObject& o = scene().createObject("Quad");
        o.transform().setPosition({x, 0, 8});
        auto& r = o.addComponent<gh::MeshRenderer>();
        r.mesh = mesh;
        r.setSharedMaterial(material);
    };
    addQuad(-2.5f, glm::vec3(1.0f));
    addQuad(2.5f, glm::vec3(0.3f));
    const gh::Camera& camera = addCamera({0, 10, 7.9f}, {0, 0, 8});
    draw();
    const glm::vec2 picture(size);
    const glm::vec3 open = at(glm::vec2(camera.worldToScreenPoint({-2.5f, 0, 8}, picture)));
    const glm::vec3 occluded = at(glm::vec2(camera.worldToScreenPoint({2.5f, 0, 8}, picture)));
    EXPECT_NEAR(open.g, 255.0f, 3.0f);
    EXPECT_NEAR(occluded.g, 0.3f * 255.0f, 6.0f);
}

} // namespace
