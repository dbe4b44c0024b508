// Before a level held by its loading screen goes live, the renderer uploads and readies what it will draw.
// That works only for what the dormant scene names: every mesh the woken level draws must be among the draws
// gathered from it while it is held (its renderers and the meshes its terrain, roads, scatters and batches
// make on waking, also under objects its starts switch on), and every texture among theirs or its UI's,
// painted on the loader thread already.
#include "WorldScene.h"
#include "menu/MenuScene.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/internal/AsyncLoadAccess.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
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
    int quality;            ///< SaveState::settingsbutton: 0 Low, 1 High, 2 Ultra
    bool* course = nullptr; ///< a course flag of the menu set for the load (the slalom's)
};

std::ostream& operator<<(std::ostream& out, const IncomingCase& c)
{
    return out << c.scene << " at " << c.quality << (c.course ? " with a course chosen" : "");
}

struct IncomingDrawsTest : WorldScene, ::testing::WithParamInterface<IncomingCase>
{
    std::shared_ptr<gh::AsyncLoad> load;

    ~IncomingDrawsTest() override
    {
        if (GetParam().course)
            *GetParam().course = false;
    }

    // Loads the case's level until its loading screen holds it, and gathers what it will draw into `incoming`.
    void holdLevel(gh::RenderFrame& incoming)
    {
        SaveState::settingsbutton = GetParam().quality;
        if (GetParam().course)
            *GetParam().course = true;
        load = engine.scenes().loadSceneAsync(reader->indexOf(GetParam().scene));
        load->setAllowSceneActivation(false);
        engine.scenes().waitForAsyncLoad();
        for (int i = 0; i < 3 && load->progress() != kHeldProgress; ++i)
            engine.runFrame(kIncomingFrame);
        ASSERT_EQ(load->progress(), kHeldProgress);
        gh::Scene* dormant = gh::AsyncLoadAccess::builtScene(*load);
        ASSERT_NE(dormant, nullptr);
        gh::Renderer::gatherIncoming(engine, *dormant, incoming);
    }

    // Lets the held level go live and run its first frames.
    void wakeLevel()
    {
        load->setAllowSceneActivation(true);
        for (int i = 0; i < 3; ++i) // swaps in, then the starts run and the batches merge
            engine.runFrame(kIncomingFrame);
        ASSERT_TRUE(load->isDone());
        ASSERT_TRUE(gh::AsyncLoadAccess::error(*load).empty()) << gh::AsyncLoadAccess::error(*load);
    }
};

TEST_P(IncomingDrawsTest, EveryMeshTheWokenLevelDrawsIsNamedWhileItIsHeld)
{
    const IncomingCase& level = GetParam();
    gh::RenderFrame incoming;
    ASSERT_NO_FATAL_FAILURE(holdLevel(incoming));
    std::set<const gh::Mesh*> named;
    for (const gh::MeshDraw& d : incoming.meshes)
        named.insert(d.mesh.get());

    ASSERT_NO_FATAL_FAILURE(wakeLevel());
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

TEST_P(IncomingDrawsTest, EveryTextureTheWokenLevelDrawsIsNamedAndPaintedWhileItIsHeld)
{
    const IncomingCase& level = GetParam();
    gh::RenderFrame incoming;
    ASSERT_NO_FATAL_FAILURE(holdLevel(incoming));
    // Nothing on the main thread has asked for pixels yet: what is painted now was painted by the loader.
    std::set<const gh::Texture*> named;
    std::string unpainted;
    auto name = [&](const std::shared_ptr<const gh::Texture>& texture)
    {
        if (texture && named.insert(texture.get()).second && !texture->pixelsMade())
            unpainted += " " + std::to_string(texture->width()) + "x" + std::to_string(texture->height());
    };
    for (const gh::MeshDraw& d : incoming.meshes)
        name(d.material->mainTexture);
    for (const auto& texture : incoming.textures)
        name(texture);
    EXPECT_EQ(unpainted, "") << level.scene << ": textures named while held but not painted yet";

    ASSERT_NO_FATAL_FAILURE(wakeLevel());
    int drawn = 0;
    std::string missing;
    for (const auto& object : engine.activeScene().objects())
    {
        if (!object->activeInHierarchy() || object->destroyRequested())
            continue;
        const auto* r = object->getComponent<gh::MeshRenderer>();
        const gh::Material* material = r && r->enabled() && r->mesh ? r->drawnMaterial() : nullptr;
        const auto* image = object->getComponent<gh::Image>();
        for (const gh::Texture* texture : {material ? material->mainTexture.get() : nullptr,
                                           image && image->enabled() ? image->texture.get() : nullptr})
        {
            if (!texture)
                continue;
            ++drawn;
            if (!named.contains(texture))
                missing += " " + object->name();
        }
    }
    EXPECT_GT(drawn, 2) << level.scene;
    EXPECT_EQ(missing, "") << level.scene << ": textures drawn but not named while held";
}

INSTANTIATE_TEST_SUITE_P(Levels, IncomingDrawsTest,
                         ::testing::Values(IncomingCase{"OpenWorld", 0}, // terrain, roads, scatters, batches
                                           IncomingCase{"OpenWorld", 2}, // the Ultra scenery its start switches on
                                           IncomingCase{"Race5", 2},     // a race at Ultra
                                           IncomingCase{"Race3", 1},     // a track with barriers, tiled batch
                                           IncomingCase{"Slalom", 1},    // a small level
                                           IncomingCase{"Slalom", 1, &MenuScene::mediumLap})); // a course chosen

} // namespace
