/*
 * Builds small scenes in JSON, loads them and checks what a Scatter component leaves under its
 * object: merged meshes, box colliders and contact shadows. sceneWith supplies a road and an
 * object named "Things" that carries the scatter, and addHills can put terrain under it before
 * loading. The tests then read the result back through renderersUnder for what is drawn and
 * collidersOf for where items stand. The last test goes round load and expects the scene reader to
 * throw. Each scene lists its objects in a fixed order, which sceneWith relies on when it fills in
 * the second one.
 */
#include "levels/Scatter.h"

#include "WorldScene.h"
#include "levels/RoadBuilder.h"
#include "levels/TerrainGenerator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <algorithm>
#include <set>

namespace
{

// A straight road along x through the origin, 8 m wide, on flat ground (no terrain) `ground` metres high,
// and `scatter`.
gh::Json sceneWith(const gh::Json& scatter, float ground = 0.0f)
{
    gh::Json doc = gh::Json::parse(R"({"scene": "Test", "objects": [
        {"id": "road", "name": "Road", "components": [{"type": "RoadBuilder", "width": 8,
          "points": [[-150, 0, 0], [150, 0, 0]]}]},
        {"id": "things", "name": "Things", "components": []}]})");
    // Index 1 is the "things" object of the literal above, so reordering that list would hang the
    // scatter on the road.
    doc["objects"][1]["components"].push_back(scatter);
    // Only this object is raised; the road's points stay at y = 0.
    doc["objects"][1]["position"] = {0.0f, ground, 0.0f};
    return doc;
}

// Hills 400 m wide round the origin under the scene's things.
void addHills(gh::Json& doc)
{
    // With its corner at −200 and a size of 400, the terrain runs from −200 to 200 on x and z. It
    // is appended last, so the indices used by sceneWith keep their meaning.
    doc["objects"].push_back(gh::Json::parse(R"({"id": "terrain", "name": "Terrain", "position": [-200, 0, -200],
        "components": [{"type": "TerrainGenerator", "size": [400, 400], "hillHeight": 12, "hillScale": 90}]})"));
}

// Looks at direct children only, not at `root` itself or anything deeper. The pointers are
// borrowed from the scene and must not outlive it.
std::vector<const gh::SceneObject*> collidersOf(const gh::SceneObject& root)
{
    std::vector<const gh::SceneObject*> out;
    for (const gh::SceneObject* child : root.children())
        if (child->getComponent<gh::BoxCollider>())
            out.push_back(child);
    return out;
}

TEST_F(WorldScene, ScatteredHousesAreDrawnPerMaterialFaceTheRoadAndGetBoxesOfTheirSize)
{
    // `parts` groups the meshes into models: ten meshes in fives make a cottage and a longhouse.
    // Materials pair with meshes by position, and the last three of each model are the same, so
    // the ten entries name seven different materials.
    const gh::Json houses = gh::Json::parse(R"({"type": "Scatter", "kind": "buildings", "area": [0, 40, 200, 60],
        "count": 8, "seed": 5, "roadMargin": 3, "faceRoad": 80, "parts": 5,
        "meshes": ["meshes/props/house_cottage.gltf#walls", "meshes/props/house_cottage.gltf#roof",
                   "meshes/props/house_cottage.gltf#windows", "meshes/props/house_cottage.gltf#door",
                   "meshes/props/house_cottage.gltf#trim",
                   "meshes/props/house_longhouse.gltf#walls", "meshes/props/house_longhouse.gltf#roof",
                   "meshes/props/house_longhouse.gltf#windows", "meshes/props/house_longhouse.gltf#door",
                   "meshes/props/house_longhouse.gltf#trim"],
        "materials": ["materials/propplaster", "materials/proproofred", "materials/propwindow", "materials/propdoor",
                      "materials/proptrim", "materials/proptimber", "materials/proproofbrown", "materials/propwindow",
                      "materials/propdoor", "materials/proptrim"]})");
    gh::Scene& scene = load(sceneWith(houses));
    gh::SceneObject& things = *scene.findObject("Things");

    const auto renderers = renderersUnder(things);
    std::set<const gh::Material*> materials;
    for (gh::MeshRenderer* r : renderers)
        materials.insert(r->sharedMaterial.get());
    EXPECT_EQ(renderers.size(), 8u)
        << "two walls, two roofs, the windows, doors and trim they share, and their contact shadows";
    // Equal sizes mean that no material is drawn twice: seven house materials and the contact
    // shadow give eight renderers.
    EXPECT_EQ(materials.size(), renderers.size());

    const auto boxes = collidersOf(things);
    // Fewer than the eight houses asked for may find room, but with none the loop below would pass
    // without checking anything.
    ASSERT_GE(boxes.size(), 4u);
    std::string error;
    // The cottage's walls give the least width for both models, so a longhouse's box must reach
    // 0.8 of it too.
    const auto cottage = assets->get<gh::Mesh>("meshes/props/house_cottage.gltf#walls", &error);
    ASSERT_TRUE(cottage) << error;
    for (const gh::SceneObject* house : boxes)
    {
        const auto* box = house->getComponent<gh::BoxCollider>();
        EXPECT_GE(box->size.x, 0.8f * (cottage->boundsMax().x - cottage->boundsMin().x)) << "a box about the house";
        EXPECT_GE(box->size.y, 3.0f);
        // A box whose centre is at half its height has its bottom at y = 0, the ground height
        // sceneWith uses by default.
        EXPECT_NEAR(box->center().y, box->size.y * 0.5f, 0.5f) << "standing on the ground";
        // The road is at z = 0, the houses north of it: their fronts (+z) look south, at the road.
        EXPECT_LT(house->transform().forward().z, -0.95f) << "a house at z " << house->transform().position().z;
        // Half the 8 m road plus the `roadMargin` of 3 gives 7 m from the centre line.
        EXPECT_GT(house->transform().position().z, 4.0f + 3.0f);
    }
}

TEST_F(WorldScene, RoadsideThingsStandInRowsAlongBothEdgesFacingTheRoad)
{
    // The count of 500 is far above what fits, so the spacing decides how many rails stand: about
    // 100 / 5 = 20 a side before the clearing takes its share.
    const gh::Json rails = gh::Json::parse(R"({"type": "Scatter", "kind": "roadside", "road": "#road",
        "area": [0, 0, 100, 100], "count": 500, "spacing": 5, "roadMargin": 2,
        "clearings": [[20, 0, 10]], "parts": 2,
        "meshes": ["meshes/props/guard_rail.gltf#rail", "meshes/props/guard_rail.gltf#post"],
        "materials": ["materials/propsteel", "materials/propdarkmetal"]})");
    gh::Scene& scene = load(sceneWith(rails));
    gh::SceneObject& things = *scene.findObject("Things");
    EXPECT_EQ(renderersUnder(things).size(), 2u) << "rails and posts, no contact shadows";

    const auto boxes = collidersOf(things);
    int north = 0;
    int south = 0;
    for (const gh::SceneObject* rail : boxes)
    {
        const glm::vec3 p = rail->transform().position();
        EXPECT_NEAR(std::abs(p.z), 4.0f + 2.0f, 0.01f) << "beside the road's edge";
        EXPECT_LE(std::abs(p.x), 50.0f) << "inside the area";
        EXPECT_GE(std::abs(p.x - 20.0f), 10.0f) << "outside the clearing";
        EXPECT_NEAR(rail->transform().right().z, 0.0f, 1e-3f) << "its length along the road";
        // The product is negative on both sides: a rail at z = 6 must face −z and one at z = −6
        // must face +z.
        EXPECT_LT(rail->transform().forward().z * p.z, 0.0f) << "its front towards the road";
        (p.z > 0 ? north : south)++;
    }
    // About one every 5 m from x = −50 to 50 on each side, less those in the clearing.
    EXPECT_GE(north, 12);
    // The clearing empties x from 10 to 30, about four places of some twenty, which leaves around
    // sixteen. A row that ignored it would exceed this limit.
    EXPECT_LE(north, 19);
    // Area, road and clearing are all centred on z = 0, so both sides lose the same places.
    EXPECT_EQ(north, south);
}

TEST_F(WorldScene, HighGroundTakesTheLastModelLowGroundTheOthers)
{
    // Four meshes in pairs make two models, the pine being the last. The grounds of 30 and 0 below
    // lie on either side of the limit of 12.
    const gh::Json trees = gh::Json::parse(R"({"type": "Scatter", "kind": "trees", "area": [0, 60, 100, 60],
        "count": 30, "parts": 2, "lastModelAbove": 12,
        "meshes": ["meshes/props/tree_broadleaf.gltf#trunk", "meshes/props/tree_broadleaf.gltf#foliage",
                   "meshes/props/tree_pine.gltf#trunk", "meshes/props/tree_pine.gltf#foliage"],
        "materials": ["materials/propbark", "materials/propleaf", "materials/propbark", "materials/proppine"]})");
    const struct
    {
        float ground;
        const char* foliage;
    } cases[] = {{30.0f, "materials/proppine"}, {0.0f, "materials/propleaf"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ground);
        gh::Scene& scene = load(sceneWith(trees, c.ground));
        std::set<std::string> drawn;
        for (gh::MeshRenderer* r : renderersUnder(*scene.findObject("Things")))
            drawn.insert(r->sharedMaterial->assetName());
        // Comparing the whole set also proves that the other model's foliage is absent; the bark
        // appears in both cases because the two trees share it.
        EXPECT_EQ(drawn, (std::set<std::string>{"materials/propbark", c.foliage, "materials/blobshadow"}));
    }
}

TEST_F(WorldScene, TilesSplitTheBatchSoThatWhatIsOutOfViewCanBeLeftOut)
{
    gh::Json bushes = gh::Json::parse(R"({"type": "Scatter", "kind": "trees", "area": [0, 60, 100, 60], "count": 60,
        "colliders": false, "meshes": ["meshes/props/bush.gltf#foliage"], "materials": ["materials/propbush"]})");
    // The area is 100 m by 60 m, so tiles of 50 m cut it into two columns and two rows, four
    // batches; a tile of 0 leaves it whole.
    const struct
    {
        float tile;
        size_t batches;
    } cases[] = {{0.0f, 1}, {50.0f, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tile);
        bushes["tile"] = c.tile;
        gh::Scene& scene = load(sceneWith(bushes));
        const auto renderers = renderersUnder(*scene.findObject("Things"));
        EXPECT_EQ(renderers.size(), 2 * c.batches) << "per tile: the bushes and their contact shadows";
        for (gh::MeshRenderer* r : renderers)
        {
            const glm::vec3 extent = r->mesh->boundsMax() - r->mesh->boundsMin();
            // The extra 5 m allows for bushes and shadows that stand near a tile's edge and reach
            // past it, giving limits of 55 m and 105 m.
            EXPECT_LE(std::max(extent.x, extent.z), (c.tile > 0.0f ? c.tile : 100.0f) + 5.0f);
        }
    }
}

// The centres of the contact shadows drawn under `root` (world metres when it stands at the origin), each
// checked to lie on `terrain`: its corners just above the ground and the middle of each triangle not under it.
std::vector<glm::vec3> contactShadowsOf(gh::SceneObject& root, TerrainGenerator& terrain, size_t& meshes)
{
    std::vector<glm::vec3> centres;
    meshes = 0;
    // Takes mesh vertices as world positions, which holds only while `root` stands unmoved at the
    // origin.
    auto above = [&terrain](const glm::vec3& p) { return p.y - terrain.heightAt(p.x, p.z); };
    for (gh::MeshRenderer* r : WorldScene::renderersUnder(root))
    {
        if (r->sharedMaterial->assetName() != "materials/blobshadow")
            continue;
        ++meshes;
        // Checks here are EXPECT, since ASSERT needs a function that returns void.
        EXPECT_FALSE(r->castShadows);
        const std::vector<gh::Vertex>& v = r->mesh->vertices();
        glm::vec3 first(0.0f); // each patch runs from its corner at texture (0, 0) to the one at (1, 1)
        for (const gh::Vertex& corner : v)
        {
            EXPECT_GE(above(corner.position), 0.05f) << "a corner under the ground";
            EXPECT_LE(above(corner.position), 0.3f) << "a corner floating over the ground";
            // This corner must come before its patch's (1, 1) corner in the vertex list, or the
            // centre would mix two patches.
            if (corner.uv == glm::vec2(0.0f))
                first = corner.position;
            if (corner.uv == glm::vec2(1.0f))
                centres.push_back((first + corner.position) * 0.5f);
        }
        const std::vector<std::uint32_t>& idx = r->mesh->indices();
        // The middle is tested as well because a hump can rise through a triangle whose corners
        // all clear the ground. Writing `t + 2 < idx.size()` also keeps an empty index list from
        // wrapping below zero.
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
            EXPECT_GE(above((v[idx[t]].position + v[idx[t + 1]].position + v[idx[t + 2]].position) / 3.0f), 0.02f)
                << "a triangle sinking into the ground";
    }
    return centres;
}

TEST_F(WorldScene, EachTileDrawsTheContactShadowsOfItsItemsAsOneMeshOnTheGround)
{
    const gh::Json trees = gh::Json::parse(R"({"type": "Scatter", "kind": "trees", "area": [0, 60, 100, 60],
        "count": 40, "parts": 2,
        "meshes": ["meshes/props/tree_broadleaf.gltf#trunk", "meshes/props/tree_broadleaf.gltf#foliage"],
        "materials": ["materials/propbark", "materials/propleaf"]})");
    const gh::Json houses = gh::Json::parse(R"({"type": "Scatter", "kind": "buildings", "area": [0, 60, 100, 60],
        "count": 6, "spacing": 2})");
    const struct
    {
        // A reference to `trees` or `houses`, which are declared earlier and so outlive the table.
        const gh::Json& scatter;
        float tile;
        bool contactShadows;
        size_t meshes;
    } cases[] = {
        {trees, 0.0f, true, 1},   // the whole area is one batch
        {trees, 50.0f, true, 4},  // one mesh per tile, beside the tile's trees
        {trees, 50.0f, false, 0}, // turned off by the scene
        {houses, 0.0f, true, 1},  // patches wider than a cell of the terrain stay above its humps
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.scatter["kind"] << ", tile " << c.tile << ", contactShadows "
                                        << c.contactShadows);
        // A copy, so that one row's tile and shadow settings do not carry over to the next.
        gh::Json scatter = c.scatter;
        scatter["tile"] = c.tile;
        scatter["contactShadows"] = c.contactShadows;
        gh::Json doc = sceneWith(scatter);
        addHills(doc);
        gh::Scene& scene = load(doc);
        gh::SceneObject& things = *scene.findObject("Things");
        size_t meshes = 0;
        const std::vector<glm::vec3> centres =
            contactShadowsOf(things, *scene.findComponent<TerrainGenerator>(true), meshes);
        EXPECT_EQ(meshes, c.meshes);

        std::vector<glm::vec3> feet; // of the items: their colliders stand there
        for (const gh::SceneObject* child : things.children())
            if (child->name() == "Collider")
                feet.push_back(child->transform().position());
        // Without this, a scatter that placed nothing would satisfy the count below with zero
        // patches and zero items.
        ASSERT_GE(feet.size(), 3u);
        EXPECT_EQ(centres.size(), c.contactShadows ? feet.size() : 0u) << "one patch per item";
        for (const glm::vec3& centre : centres)
        {
            // Height is left out of the distance because a patch floats a little above the ground
            // its item stands on; on x and z they must agree within 1 mm.
            const auto foot =
                std::find_if(feet.begin(), feet.end(),
                             [&centre](const glm::vec3& p)
                             { return glm::distance(glm::vec2(p.x, p.z), glm::vec2(centre.x, centre.z)) < 1e-3f; });
            EXPECT_NE(foot, feet.end()) << "a patch at " << centre.x << ", " << centre.z << " under no item";
        }
    }
}

TEST_F(WorldScene, AScatterWithMeshesButNotAMaterialForEachIsALoadError)
{
    const gh::Json bad = gh::Json::parse(R"({"type": "Scatter", "kind": "trees", "parts": 2,
        "meshes": ["meshes/props/tree_pine.gltf#trunk", "meshes/props/tree_pine.gltf#foliage"],
        "materials": ["materials/propbark"]})");
    // Calls the reader directly so that the exception reaches this test.
    try
    {
        (void)reader->buildFromJson(engine, sceneWith(bad), "scenes/Test.json");
        FAIL() << "the scene loaded";
    }
    catch (const std::exception& e)
    {
        // Matches only part of the message, so the wording around it may change freely, while an
        // unrelated load error still fails the test.
        EXPECT_NE(std::string(e.what()).find("materials one per mesh"), std::string::npos) << e.what();
    }
}

} // namespace
