#include "levels/StaticBatch.h"

#include "WorldScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "progress/SaveState.h"

#include <set>

namespace
{

TEST_F(WorldScene, AStaticBatchDrawsPlacedPrefabsAsOneMeshPerMaterial)
{
    // Two cottages and a fence under a turned, moved yard.
    gh::Scene& scene = load(gh::Json::parse(R"({"scene": "Test", "objects": [
        {"id": "yard", "name": "Yard", "position": [100, 2, -50], "rotation": [0, 90, 0],
         "components": [{"type": "StaticBatch"}], "children": [
            {"id": "a", "prefab": "world/cottage", "position": [0, 0, 0]},
            {"id": "b", "name": "CottageB", "prefab": "world/cottage", "position": [20, 0, 0], "rotation": [0, 180, 0]},
            {"id": "f", "prefab": "world/fence", "position": [0, 0, 12]}]}]})"));
    gh::SceneObject& yard = *scene.findObject("Yard");
    const auto renderers = renderersUnder(yard);
    std::set<const gh::Material*> materials;
    size_t triangles = 0;
    for (gh::MeshRenderer* r : renderers)
    {
        materials.insert(r->sharedMaterial.get());
        triangles += r->mesh->triangleCount();
        EXPECT_EQ(r->object().name(), "Static batch");
    }
    EXPECT_EQ(renderers.size(), 6u) << "walls, roof, windows, door, trim and the fence's wood";
    EXPECT_EQ(materials.size(), renderers.size()) << "one merged mesh per material";
    std::string error;
    const auto cottage = assets->get<gh::Mesh>("meshes/props/house_cottage.gltf", &error);
    const auto fence = assets->get<gh::Mesh>("meshes/props/fence.gltf", &error);
    ASSERT_TRUE(cottage && fence) << error;
    EXPECT_EQ(triangles, 2 * cottage->triangleCount() + fence->triangleCount());
    EXPECT_EQ(yard.getComponent<StaticBatch>()->mergedRenderers(), 11);

    // The pieces stay where they were placed, colliders and all.
    const gh::SceneObject* b = scene.findObject("CottageB");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->getComponent<gh::BoxCollider>());
    EXPECT_NEAR(glm::distance(b->transform().position(), glm::vec3(100, 2, -70)), 0.0f, 1e-3f);
    // The merged walls reach over both houses: 20 m apart along the yard's x, which is world −z.
    for (gh::MeshRenderer* r : renderers)
        if (r->sharedMaterial->assetName() == "materials/propplaster")
        {
            const glm::vec3 lo = r->mesh->boundsMin();
            const glm::vec3 hi = r->mesh->boundsMax();
            EXPECT_GT(hi.x - lo.x, 26.0f) << "both houses' walls in the yard's frame";
            EXPECT_LT(hi.z - lo.z, 9.0f);
        }
}

} // namespace

namespace
{

// Pieces that differ in how they take shadows stay in separate meshes, each keeping its settings.
TEST_F(WorldScene, AStaticBatchKeepsTheShadowSettingsOfWhatItMerges)
{
    gh::Scene& scene = load(gh::Json::parse(R"({"scene": "Test", "objects": [
        {"id": "yard", "name": "Yard", "components": [{"type": "StaticBatch"}], "children": [
            {"id": "a", "prefab": "world/fence"},
            {"id": "b", "prefab": "world/fence", "position": [4, 0, 0]},
            {"id": "c", "prefab": "world/fence", "position": [8, 0, 0],
             "overrides": {"wood": {"components": [{"type": "MeshRenderer", "castShadows": false}]}}},
            {"id": "d", "prefab": "world/fence", "position": [12, 0, 0],
             "overrides": {"wood": {"components": [{"type": "MeshRenderer", "receiveShadows": false}]}}}]}]})"));
    int both = 0;
    int noCast = 0;
    int noReceive = 0;
    for (gh::MeshRenderer* r : renderersUnder(*scene.findObject("Yard")))
    {
        both += r->castShadows && r->receiveShadows;
        noCast += !r->castShadows && r->receiveShadows;
        noReceive += r->castShadows && !r->receiveShadows;
    }
    EXPECT_EQ(both, 1);
    EXPECT_EQ(noCast, 1);
    EXPECT_EQ(noReceive, 1);
}

// The open world's scenery at quality High (forest, bushes, rocks, houses, town, farm, port, quarry and
// pass) is merged into a few dozen meshes, whatever the number of trees and props placed.
TEST_F(WorldScene, TheOpenWorldsSceneryAtHighIsDrawnByAFewMergedMeshes)
{
    SaveState::settingsbutton = 1;
    engine.scenes().loadSceneNow("OpenWorld");
    engine.runFrame(1.0f / 60.0f);
    size_t drawing = 0;
    size_t contactShadows = 0; // one merged mesh per tile of each scatter
    for (const char* name : {"HighSettingsObjects", "Town", "Farm", "Port", "Quarry", "MountainPass"})
    {
        gh::SceneObject* root = engine.activeScene().findObject(name);
        ASSERT_TRUE(root) << name;
        size_t n = 0;
        for (const gh::MeshRenderer* r : renderersUnder(*root))
            ++(r->sharedMaterial->assetName() == "materials/blobshadow" ? contactShadows : n);
        EXPECT_LE(n, std::string(name) == "HighSettingsObjects" ? 80u : 16u) << name;
        drawing += n;
    }
    EXPECT_LE(drawing, 130u);
    EXPECT_LE(contactShadows, 34u) << "16 tiles of forest, 16 of bushes, the rocks and the houses";
}

} // namespace

namespace
{

// With tiles, pieces merge only with those in the same square of ground, so that out-of-view squares are
// left out; each merged mesh still holds whole pieces.
TEST_F(WorldScene, ATiledStaticBatchMergesEachSquareOfGroundApart)
{
    gh::Scene& scene = load(gh::Json::parse(R"({"scene": "Test", "objects": [
        {"id": "track", "name": "Track", "components": [{"type": "StaticBatch", "tile": 50}], "children": [
            {"id": "a", "prefab": "world/fence", "position": [5, 0, 5]},
            {"id": "b", "prefab": "world/fence", "position": [20, 0, 5]},
            {"id": "c", "prefab": "world/fence", "position": [120, 0, 5]},
            {"id": "d", "prefab": "world/fence", "position": [5, 0, -30]}]}]})"));
    std::string error;
    const auto fence = assets->get<gh::Mesh>("meshes/props/fence.gltf", &error);
    ASSERT_TRUE(fence) << error;
    std::multiset<size_t> pieces;
    for (gh::MeshRenderer* r : renderersUnder(*scene.findObject("Track")))
        pieces.insert(r->mesh->triangleCount() / fence->triangleCount());
    EXPECT_EQ(pieces, (std::multiset<size_t>{1, 1, 2})) << "fences a and b share a square, c and d have their own";
}

} // namespace
