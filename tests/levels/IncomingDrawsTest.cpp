// Before a level held by its loading screen goes live, the renderer uploads and readies what it will draw.
// That works only for what the dormant scene names: every mesh the woken level draws must be among the draws
// gathered from it while it is held (its renderers and the meshes its terrain, roads, scatters and batches
// make on waking).
#include "WorldScene.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/internal/AsyncLoadAccess.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "progress/SaveState.h"

#include <set>
#include <string>

namespace
{

constexpr float kIncomingFrame = 1.0f / 60.0f;
constexpr float kHeldProgress = 0.9f;

struct IncomingCase
{
    const char* scene;
    int quality; ///< SaveState::settingsbutton: 0 Low, 1 High, 2 Ultra
};

std::ostream& operator<<(std::ostream& out, const IncomingCase& c)
{
    return out << c.scene << " at " << c.quality;
}

struct IncomingDrawsTest : WorldScene, ::testing::WithParamInterface<IncomingCase>
{
};

TEST_P(IncomingDrawsTest, EveryMeshTheWokenLevelDrawsIsNamedWhileItIsHeld)
{
    const IncomingCase& level = GetParam();
    SaveState::settingsbutton = level.quality;
    const std::shared_ptr<gh::AsyncLoad> load = engine.scenes().loadSceneAsync(reader->indexOf(level.scene));
    load->setAllowSceneActivation(false);
    engine.scenes().waitForAsyncLoad();
    for (int i = 0; i < 3 && load->progress() != kHeldProgress; ++i)
        engine.runFrame(kIncomingFrame);
    ASSERT_EQ(load->progress(), kHeldProgress);
    gh::Scene* dormant = gh::AsyncLoadAccess::builtScene(*load);
    ASSERT_NE(dormant, nullptr);
    gh::RenderFrame incoming;
    gh::Renderer::gatherIncoming(engine, *dormant, incoming);
    std::set<const gh::Mesh*> named;
    for (const gh::MeshDraw& d : incoming.meshes)
        named.insert(d.mesh.get());

    load->setAllowSceneActivation(true);
    for (int i = 0; i < 3; ++i) // swaps in, then the starts run and the batches merge
        engine.runFrame(kIncomingFrame);
    ASSERT_TRUE(load->isDone());
    ASSERT_TRUE(gh::AsyncLoadAccess::error(*load).empty()) << gh::AsyncLoadAccess::error(*load);
    int drawn = 0;
    std::string missing;
    for (const auto& object : engine.activeScene().objects())
    {
        const auto* r = object->getComponent<gh::MeshRenderer>();
        if (!object->activeInHierarchy() || object->destroyRequested() || !r || !r->enabled() || !r->mesh ||
            r->mesh->indices().empty() || r->destroyRequested())
            continue;
        ++drawn;
        if (!named.contains(r->mesh.get()))
            missing += " " + object->name();
    }
    EXPECT_GT(drawn, 10) << level.scene;
    EXPECT_EQ(missing, "") << level.scene << ": drawn but not named while held";
}

INSTANTIATE_TEST_SUITE_P(Levels, IncomingDrawsTest,
                         ::testing::Values(IncomingCase{"OpenWorld", 0}, // terrain, roads, scatters, batches
                                           IncomingCase{"Race5", 2},     // a race at Ultra
                                           IncomingCase{"Race3", 1},     // a track with barriers, tiled batch
                                           IncomingCase{"Slalom", 1}));  // a small level

} // namespace
