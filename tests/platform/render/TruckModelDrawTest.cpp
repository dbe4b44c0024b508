/*
 * Loads a truck's body parts and wheels from the game's assets, places them in a scene and checks
 * both their geometry and the picture drawn. Each part added widens a shared bounding box, which
 * is then held against the size a truck should have. The picture is compared with one taken by the
 * same camera before any part was there, so the empty draw has to come first.
 */
#include "RenderFixture.h"
#include "content/RimTextures.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/render/RenderTypes.h"

#include <cstdlib>
#include <vector>

namespace
{

// One truck model of the game's assets, drawn part by part as its prefab draws it, and its wheels.
class TruckModelDraw : public RenderFixture
{
protected:
    gh::AssetRegistry assets{GEARHAUL_SOURCE_DIR "/assets"};
    // Inside out at the start, so the first vertex replaces both corners.
    glm::vec3 low{1e9f}, high{-1e9f};

    void SetUp() override
    {
        RenderFixture::SetUp();
        gh::registerRenderAssets(assets, RimTextures::make);
    }

    // The part is placed by position alone, with no turn or scale set, so vertex position plus
    // `at` can serve as its place in the world when the bounds grow.
    void addPart(const std::string& mesh, const std::string& material, const glm::vec3& at)
    {
        gh::SceneObject& o = scene().createObject(mesh);
        o.transform().setPosition(at);
        auto& r = o.addComponent<gh::MeshRenderer>();
        r.mesh = assets.get<gh::Mesh>(mesh);
        r.setSharedMaterial(assets.get<gh::Material>(material));
        for (const gh::Vertex& v : r.mesh->vertices())
        {
            low = glm::min(low, v.position + at);
            high = glm::max(high, v.position + at);
        }
    }
};

TEST_F(TruckModelDraw, TheDumpTruckDrawsAllItsPartsWithinATrucksSize)
{
    addCamera({4.5f, 2.6f, 5.5f}, {0, 1, 0});
    draw();
    const std::vector<std::uint8_t> empty = pixels;

    const std::pair<const char*, const char*> parts[] = {
        {"paint", "materials/truckyellow"},  {"trim", "materials/trucktrim"},
        {"chrome", "materials/truckchrome"}, {"glass", "materials/truckglass"},
        {"lights", "materials/trucklights"}, {"taillights", "materials/trucktaillights"},
        {"bed", "materials/truckdumpsteel"}};
    for (const auto& [part, material] : parts)
        addPart(std::string("meshes/trucks/truck3.gltf#") + part, material, {0, 0.7f, 0});
    // Copied before the wheels are added, since low and high go on growing with them.
    const glm::vec3 bodyLow = low, bodyHigh = high;
    for (int w = 0; w < 4; ++w)
    {
        // The parity of w picks the side and w < 2 the axle: w = 1 gives (1, 0.5, 1.7), w = 2
        // gives (-1, 0.5, -1.7).
        const glm::vec3 at(w % 2 ? 1.0f : -1.0f, 0.5f, w < 2 ? 1.7f : -1.7f);
        addPart("meshes/trucks/wheel.gltf#tyre", "materials/trucktyre", at);
        addPart("meshes/trucks/wheel.gltf#rim", "materials/rim", at);
    }
    // Bounds: a truck's length, width and height, the wheels on the ground, the body above it.
    EXPECT_NEAR(high.z - low.z, 6.0f, 0.2f);
    EXPECT_GT(high.x - low.x, 2.2f);
    EXPECT_LT(high.x - low.x, 2.8f);
    EXPECT_GT(bodyHigh.y, 2.0f);
    EXPECT_LT(bodyHigh.y, 3.5f);
    EXPECT_NEAR(low.y, 0.0f, 0.01f);
    EXPECT_GT(bodyLow.y, 0.1f);

    draw();
    // Seven body parts and four wheels of two parts each: 7 + 4 × 2 = 15.
    EXPECT_EQ(renderer->lastDrawCount(), 15) << "one draw per part and per wheel part";
    int truckPixels = 0, lamp = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    {
        // The differences of the three colours are summed and alpha is left out: 10 in each
        // channel gives 30, which does not count yet.
        if (std::abs(pixels[i] - empty[i]) + std::abs(pixels[i + 1] - empty[i + 1]) +
                std::abs(pixels[i + 2] - empty[i + 2]) >
            30)
            ++truckPixels;
        // The head lamps' unlit colour (1, 0.96, 0.82), whichever way the light falls.
        if (std::abs(pixels[i] - 255) <= 3 && std::abs(pixels[i + 1] - 245) <= 3 && std::abs(pixels[i + 2] - 209) <= 3)
            ++lamp;
    }
    EXPECT_GT(truckPixels, size.x * size.y / 10) << "the truck fills a good part of the picture";
    EXPECT_LT(truckPixels, size.x * size.y * 9 / 10) << "and stands in front of the background";
    EXPECT_GT(lamp, 0) << "its head lamps glow";
}

} // namespace
