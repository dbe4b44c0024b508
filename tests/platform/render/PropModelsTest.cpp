// The open world's prop models as the game loads them: each file's parts read, sized like the thing they
// are, and each part seen on screen in its own colour with no GL error.
#include "RenderFixture.h"
#include "platform/render/GltfMeshReader.h"
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

struct PropCase
{
    const char* file;
    std::vector<const char*> parts;
    glm::vec3 minSize; ///< least extent of the whole model, metres
    glm::vec3 maxSize; ///< greatest extent
    size_t maxTriangles;
};

const std::vector<const char*> kHouseParts = {"walls", "roof", "windows", "door", "trim"};

const PropCase kProps[] = {
    {"house_cottage", kHouseParts, {7, 4.5f, 6}, {10, 7, 10}, 900},
    {"house_townhouse", kHouseParts, {6, 8, 7}, {9, 12, 10}, 900},
    {"house_longhouse", kHouseParts, {11, 4, 6}, {14, 7, 10}, 900},
    {"house_hall", kHouseParts, {17, 11, 13}, {21, 16, 18}, 1400},
    {"barn", kHouseParts, {15, 9, 11}, {19, 14, 15}, 1400},
    {"tree_broadleaf", {"trunk", "foliage"}, {3, 5.5f, 3}, {6, 8, 6}, 400},
    {"tree_pine", {"trunk", "foliage"}, {3, 5.5f, 3}, {5, 8, 5}, 400},
    {"bush", {"foliage"}, {1.5f, 0.8f, 1.2f}, {3.5f, 2, 3}, 300},
    {"rock", {"rock"}, {1.5f, 0.8f, 1.5f}, {3.5f, 2, 3}, 200},
    {"rock_pile", {"rock"}, {6, 2, 6}, {10, 4.5f, 10}, 400},
    {"fence", {"wood"}, {4, 1, 0.1f}, {4.5f, 1.4f, 0.4f}, 300},
    {"snow_pole", {"red", "white"}, {0.08f, 1.8f, 0.08f}, {0.2f, 2.2f, 0.2f}, 120},
    {"lamp_post", {"post", "lamp"}, {0.3f, 5.5f, 1.2f}, {0.6f, 7, 2}, 300},
    {"guard_rail", {"rail", "post"}, {4, 0.7f, 0.1f}, {4.4f, 1, 0.4f}, 300},
    {"silo", {"metal", "roof"}, {4.5f, 11, 4.5f}, {5.5f, 13, 5.5f}, 400},
    {"hay_bale", {"hay"}, {1.1f, 1.4f, 1.4f}, {1.4f, 1.6f, 1.6f}, 100},
    {"container", {"body", "trim"}, {5.9f, 2.5f, 2.3f}, {6.2f, 2.8f, 2.6f}, 600},
    {"crane", {"frame", "cab", "windows"}, {6, 22, 25}, {9, 27, 32}, 1200},
    {"conveyor", {"frame", "belt"}, {12, 5, 1.5f}, {18, 8, 3.5f}, 600},
    {"digger", {"body", "tracks", "windows"}, {6, 3, 2.5f}, {9, 5, 3.5f}, 600},
};

std::string pathOf(const char* file)
{
    return std::string(GEARHAUL_SOURCE_DIR "/assets/meshes/props/") + file + ".gltf";
}

// A distinct bright colour per part index, drawn unlit so the picture shows it exactly.
glm::vec4 partColour(size_t i)
{
    static const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
    return colours[i % 5];
}

struct PropModels : RenderFixture
{
    // Pixels within a small tolerance of `colour` (0 … 1).
    int count(const glm::vec4& colour) const
    {
        int n = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (glm::all(glm::lessThan(glm::abs(at(x, y) - glm::vec3(colour) * 255.0f), glm::vec3(4.0f))))
                    ++n;
        return n;
    }
};

TEST_F(PropModels, EachModelHasItsPartsAtASensibleSize)
{
    for (const PropCase& prop : kProps)
    {
        SCOPED_TRACE(prop.file);
        std::string error;
        const auto whole = gh::GltfMeshReader::read(pathOf(prop.file), "", error);
        ASSERT_TRUE(whole) << error;
        const glm::vec3 extent = whole->boundsMax() - whole->boundsMin();
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(extent, prop.minSize)) &&
                    glm::all(glm::lessThanEqual(extent, prop.maxSize)))
            << "extent " << extent.x << " × " << extent.y << " × " << extent.z;
        // Standing on its origin: rocks and bushes may sit a little in the ground.
        EXPECT_LE(whole->boundsMin().y, 0.05f);
        EXPECT_GE(whole->boundsMin().y, -0.45f * extent.y);
        EXPECT_LE(whole->triangleCount(), prop.maxTriangles);
        size_t triangles = 0;
        for (const char* part : prop.parts)
        {
            const auto mesh = gh::GltfMeshReader::read(pathOf(prop.file), part, error);
            ASSERT_TRUE(mesh) << part << ": " << error;
            triangles += mesh->triangleCount();
            for (const gh::Vertex& v : mesh->vertices())
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << part;
        }
        EXPECT_EQ(triangles, whole->triangleCount()) << "the named parts are the whole model";
    }
}

TEST_F(PropModels, EveryPartOfEveryModelShowsOnScreen)
{
    gh::Camera& camera = addCamera(glm::vec3(0, 0, -10), glm::vec3(0));
    for (const PropCase& prop : kProps)
    {
        SCOPED_TRACE(prop.file);
        std::string error;
        glm::vec3 lo(1e9f);
        glm::vec3 hi(-1e9f);
        std::vector<gh::SceneObject*> objects;
        for (size_t i = 0; i < prop.parts.size(); ++i)
        {
            gh::SceneObject& o = scene().createObject(prop.parts[i]);
            objects.push_back(&o);
            auto& r = o.addComponent<gh::MeshRenderer>();
            r.mesh = gh::GltfMeshReader::read(pathOf(prop.file), prop.parts[i], error);
            ASSERT_TRUE(r.mesh) << error;
            // Each part is found by its exact colour: the baked occlusion would shade it, so it is left out.
            std::vector<gh::Vertex> vertices = r.mesh->vertices();
            for (gh::Vertex& v : vertices)
                v.color = glm::vec3(1.0f);
            r.mesh->set(std::move(vertices), r.mesh->indices());
            lo = glm::min(lo, r.mesh->boundsMin());
            hi = glm::max(hi, r.mesh->boundsMax());
            auto material = std::make_shared<gh::Material>();
            material->color = partColour(i);
            material->shading = gh::Shading::Unlit;
            r.setSharedMaterial(material);
        }
        // From the front (+z) and from behind, to one side and above, and from the side a little below (a
        // trunk under low foliage), far enough to see all of it: each part shows in at least one picture.
        const glm::vec3 centre = (lo + hi) * 0.5f;
        const float radius = glm::length(hi - lo) * 0.5f;
        std::vector<int> seen(prop.parts.size(), 0);
        for (const glm::vec3 view :
             {glm::vec3(0.6f, 0.45f, 1.0f), glm::vec3(-0.6f, 0.45f, -1.0f), glm::vec3(1.0f, -0.15f, 0.1f)})
        {
            camera.transform().setPosition(centre + glm::normalize(view) * radius * 2.4f);
            camera.transform().lookAt(centre);
            draw();
            int covered = 0;
            for (size_t i = 0; i < prop.parts.size(); ++i)
            {
                const int n = count(partColour(i));
                seen[i] += n;
                covered += n;
            }
            EXPECT_GT(covered, size.x * size.y / 200) << "the model covers too little of the picture";
        }
        for (size_t i = 0; i < prop.parts.size(); ++i)
            EXPECT_GT(seen[i], 0) << "part '" << prop.parts[i] << "' is not seen";
        for (gh::SceneObject* o : objects)
            o->setActive(false);
    }
}

} // namespace

namespace
{

// The showroom's garage is two walls, a roller door and a ceiling around the turntable, seen from the
// open corner where the menu's camera stands: every named part loads, and from that camera, looking at the
// turntable and panning left and right, the room and its floor fill the picture (a wall wound the wrong
// way would be culled and let the sky through).
TEST_F(PropModels, TheGarageFillsTheShowroomCamerasView)
{
    const std::string file = GEARHAUL_SOURCE_DIR "/assets/meshes/garage.gltf";
    std::string error;
    const auto room = gh::GltfMeshReader::read(file, "", error);
    ASSERT_TRUE(room) << error;
    const glm::vec3 extent = room->boundsMax() - room->boundsMin();
    EXPECT_TRUE(extent.x > 20 && extent.x <= 40 && extent.y > 5 && extent.y < 12 && extent.z > 20 && extent.z <= 40)
        << "extent " << extent.x << " × " << extent.y << " × " << extent.z;
    for (const char* part : {"walls", "ceiling", "door", "turntable", "plate", "lamp"})
    {
        const auto mesh = gh::GltfMeshReader::read(file, part, error);
        ASSERT_TRUE(mesh) << part << ": " << error;
        EXPECT_GT(mesh->triangleCount(), 0u) << part;
    }
    gh::RenderSettings::of(scene()).fog = false;
    auto white = std::make_shared<gh::Material>();
    white->shading = gh::Shading::Unlit;
    for (const auto& mesh : {room, gh::Mesh::plane(40.0f)})
    {
        auto& r = scene().createObject("Garage").addComponent<gh::MeshRenderer>();
        r.mesh = mesh;
        r.setSharedMaterial(white);
    }
    // Where the menu scene puts its camera.
    gh::Camera& camera = addCamera({6.2f, 3.0f, -7.6f}, {0, 0.5f, 0});
    for (const glm::vec3 target : {glm::vec3(0, 0.5f, 0), glm::vec3(-6, 1, -3), glm::vec3(4, 1, 6)})
    {
        camera.transform().lookAt(target);
        draw();
        // The unlit white room is grey where its baked occlusion shades it; the sky is blue.
        int open = 0;
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
            {
                const glm::vec3 c = at(x, y);
                open += c.b - std::min(c.r, c.g) > 12.0f;
            }
        EXPECT_LT(open, size.x * size.y / 100) << "sky seen looking at " << target.x << "," << target.z;
    }
}

} // namespace
