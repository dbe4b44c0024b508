// Asynchronous loads prepare the scenery on the loader thread (terrain, roads, scattered items, merged
// batches, ground snaps); what the player gets must be what a load at once gives, object for object and
// vertex for vertex.
#include "WorldScene.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/Preparable.h"
#include "platform/core/Threads.h"
#include "platform/core/internal/AsyncLoadAccess.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "progress/SaveState.h"

#include <cstring>
#include <sstream>
#include <string>

namespace
{

constexpr float kFrame = 1.0f / 60.0f;

// FNV-1a over the bytes of a mesh's corners and triangles.
std::uint64_t hashOf(const gh::Mesh& mesh)
{
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* data, size_t bytes)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    };
    for (const gh::Vertex& v : mesh.vertices())
    {
        add(&v.position, sizeof v.position);
        add(&v.normal, sizeof v.normal);
        add(&v.uv, sizeof v.uv);
        add(&v.color, sizeof v.color);
    }
    add(mesh.indices().data(), mesh.indices().size() * sizeof(std::uint32_t));
    return h;
}

// True for an object that physics moves (or one carried by such): its place after the first steps depends on
// how the frames fell against the fixed steps, not on how the scene was loaded.
bool moving(const gh::SceneObject& object)
{
    for (const gh::SceneObject* o = &object; o; o = o->parent())
        if (const auto* body = o->getComponent<gh::RigidBody>(); body && !body->isKinematic)
            return true;
    return false;
}

// One line per object of the active scene, in creation order: name, activity, exact world position (but of
// what physics moves), the components, and for a drawn mesh its size, its content and how it is drawn.
std::vector<std::string> snapshot(const gh::Scene& scene)
{
    std::vector<std::string> out;
    for (const auto& object : scene.objects())
    {
        std::ostringstream line;
        if (moving(*object))
        {
            line << object->name() << " moving";
            out.push_back(line.str());
            continue;
        }
        const glm::vec3 p = object->transform().position();
        line.precision(9);
        line << object->name() << (object->activeInHierarchy() ? " on " : " off ") << p.x << ' ' << p.y << ' ' << p.z;
        for (const auto& c : object->components())
            line << ' ' << c->typeName();
        if (const auto* r = object->getComponent<gh::MeshRenderer>(); r && r->mesh)
        {
            const gh::Material* m = r->drawnMaterial();
            line << " mesh " << r->mesh->vertices().size() << '/' << r->mesh->indices().size() << ' '
                 << hashOf(*r->mesh) << " material " << (m ? m->assetName() : "none") << ' '
                 << (m ? m->color.r + m->color.g * 10 + m->color.b * 100 : 0.0f) << " shadows " << r->castShadows
                 << r->receiveShadows << (r->destroyRequested() ? " merged" : "");
        }
        out.push_back(line.str());
    }
    return out;
}

void expectSame(const std::vector<std::string>& atOnce, const std::vector<std::string>& other, const std::string& what)
{
    ASSERT_EQ(atOnce.size(), other.size()) << what << ": the same objects";
    for (size_t i = 0; i < atOnce.size(); ++i)
        ASSERT_EQ(atOnce[i], other[i]) << what << ": object " << i;
}

struct LevelCase
{
    const char* scene;
    int quality; ///< SaveState::settingsbutton: 0 Low, 1 High, 2 Ultra
};

std::ostream& operator<<(std::ostream& out, const LevelCase& c)
{
    return out << c.scene << " at " << c.quality;
}

struct PreparedLevelTest : WorldScene, ::testing::WithParamInterface<LevelCase>
{
};

TEST_P(PreparedLevelTest, ALevelLoadedAsynchronouslyEqualsOneLoadedAtOnce)
{
    const LevelCase& level = GetParam();
    SaveState::settingsbutton = level.quality;
    engine.scenes().loadSceneNow(level.scene);
    for (int i = 0; i < 2; ++i) // the starts run, the quality's scenery wakes and merges
        engine.runFrame(kFrame);
    const std::vector<std::string> atOnce = snapshot(engine.activeScene());

    const std::shared_ptr<gh::AsyncLoad> load = engine.scenes().loadSceneAsync(reader->indexOf(level.scene));
    engine.scenes().waitForAsyncLoad();
    engine.runFrame(kFrame); // swaps in at the frame's end
    ASSERT_TRUE(load->isDone());
    ASSERT_TRUE(gh::AsyncLoadAccess::error(*load).empty()) << gh::AsyncLoadAccess::error(*load);
    for (int i = 0; i < 2; ++i)
        engine.runFrame(kFrame);
    expectSame(atOnce, snapshot(engine.activeScene()), level.scene);
}

TEST_P(PreparedLevelTest, ALevelLoadedInSlicesEqualsOneLoadedOnTheLoaderThread)
{
    if (!gh::kThreadsBuilt)
        GTEST_SKIP() << "a build without threads has no loader thread to compare with";
    const LevelCase& level = GetParam();
    SaveState::settingsbutton = level.quality;
    const int index = reader->indexOf(level.scene);
    const auto loadWith = [&](bool threaded, int& frames)
    {
        engine.scenes().setThreaded(threaded);
        const std::shared_ptr<gh::AsyncLoad> load = engine.scenes().loadSceneAsync(index);
        EXPECT_EQ(load->sliced(), !threaded);
        if (threaded)
            engine.scenes().waitForAsyncLoad();
        for (frames = 0; frames < 100000 && !load->isDone(); ++frames)
            engine.runFrame(kFrame); // swaps in at the end of the frame that finds it built
        EXPECT_TRUE(gh::AsyncLoadAccess::error(*load).empty()) << gh::AsyncLoadAccess::error(*load);
        for (int i = 0; i < 2; ++i)
            engine.runFrame(kFrame);
        return snapshot(engine.activeScene());
    };
    int threadedFrames = 0;
    const std::vector<std::string> threaded = loadWith(true, threadedFrames);
    // Small slices, so that the build spreads over many frames whatever the machine's speed.
    engine.scenes().setSliceBudget({.seconds = 1e9, .steps = 16});
    int slicedFrames = 0;
    expectSame(threaded, loadWith(false, slicedFrames), level.scene);
    EXPECT_EQ(threadedFrames, 1);
    EXPECT_GT(slicedFrames, 4);
}

INSTANTIATE_TEST_SUITE_P(Levels, PreparedLevelTest,
                         ::testing::Values(LevelCase{"OpenWorld", 0}, // the High scenery stays, all snaps and batches
                                           LevelCase{"OpenWorld", 2}, // the Ultra scenery wakes at start
                                           LevelCase{"Race3", 1},     // a track with barriers and a tiled batch
                                           LevelCase{"Slalom", 1}));  // three roads meeting at junctions

// A small world: terrain, a road, trees beside it, and fences merged by a static batch under a snapped yard.
const char* const kWorld = R"({"scene": "Test", "objects": [
    {"id": "terrain", "name": "Terrain", "components": [
        {"type": "TerrainGenerator", "size": [300, 300], "cellSize": 6, "seed": 4}, {"type": "MeshRenderer"}],
     "position": [-150, 0, -150]},
    {"id": "road", "name": "Road", "components": [
        {"type": "RoadBuilder", "points": [[-100, 0, -20], [0, 0, 10], [100, 0, -10]], "width": 8}]},
    {"id": "trees", "name": "Trees", "components": [
        {"type": "Scatter", "kind": "trees", "area": [0, 0, 200, 200], "count": 40, "seed": 3}]},
    {"id": "yard", "name": "Yard", "position": [30, 0, 40],
     "components": [{"type": "GroundSnap"}, {"type": "StaticBatch"}], "children": [
        {"id": "a", "prefab": "world/fence", "position": [0, 0, 0]},
        {"id": "b", "prefab": "world/fence", "position": [4, 0, 0]}]}]})";

struct ChangeCase
{
    const char* name;
    bool prepared;    ///< made on the loader thread's way before waking
    glm::vec3 moveBy; ///< the trees and the yard moved after that, before waking
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c)
{
    return out << c.name;
}

struct PreparedChangeTest : WorldScene, ::testing::WithParamInterface<ChangeCase>
{
    std::vector<std::string> wake(bool prepared, const glm::vec3& moveBy)
    {
        std::unique_ptr<gh::Scene> scene = reader->buildFromJson(engine, gh::Json::parse(kWorld), "scenes/Test.json");
        if (prepared)
            gh::Preparable::prepareScene(*scene, {});
        for (const char* id : {"trees", "yard"})
        {
            gh::Transform& t = scene->findByFileId(id)->transform();
            t.setPosition(t.position() + moveBy);
        }
        gh::SceneManagerAccess::activate(engine.scenes(), std::move(scene));
        engine.runFrame(kFrame);
        return snapshot(engine.activeScene());
    }
};

TEST_P(PreparedChangeTest, PreparedSceneryServesOnlyWhileWhatItWasMadeFromIsUnchanged)
{
    const ChangeCase& change = GetParam();
    const std::vector<std::string> atOnce = wake(false, change.moveBy);
    expectSame(atOnce, wake(change.prepared, change.moveBy), change.name);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PreparedChangeTest,
    ::testing::Values(ChangeCase{"prepared", true, {0, 0, 0}},            // the prepared work is used as made
                      ChangeCase{"preparedThenMoved", true, {7, 2, -5}}), // stale: snaps, items, merge made again
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
