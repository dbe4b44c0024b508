#include "platform/core/SceneManager.h"

#include "platform/core/AsyncLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/PreparedSceneBuild.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Threads.h"

namespace gh
{

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_active(std::make_unique<Scene>(engine, "")),
      m_persistent(std::make_unique<Scene>(engine, "Persistent")), m_threaded(threadsEnabled())
{
    m_active->goLive();
    m_persistent->goLive();
}

SceneManager::~SceneManager() = default;

void SceneManager::loadScene(const std::string& name)
{
    m_pendingName = name;
    m_pending = true;
}

void SceneManager::loadScene(int buildIndex)
{
    const std::string name = m_source ? m_source->sceneAt(buildIndex) : std::string();
    if (name.empty())
    {
        m_engine.fail("scene load: the build list has no scene at index " + std::to_string(buildIndex));
        return;
    }
    loadScene(name);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex)
{
    const std::string name = m_source ? m_source->sceneAt(buildIndex) : std::string();
    auto load = std::make_shared<AsyncLoad>(name, buildIndex);
    if (name.empty())
    {
        m_engine.fail("scene load: the build list has no scene at index " + std::to_string(buildIndex));
        load->markDone();
        return load;
    }
    // Reading and building the scene, then the work its components can do before waking.
    auto build = std::make_unique<PreparedSceneBuild>(m_source->beginBuild(m_engine, name));
    if (m_threaded)
        load->startThread(std::move(build));
    else
        load->startSlices(std::move(build));
    m_async = load;
    return load;
}

void SceneManager::setThreaded(bool threaded)
{
    m_threaded = threaded && kThreadsBuilt;
}

void SceneManager::beginFrame()
{
    if (m_async)
        m_async->runSlice(m_sliceBudget);
}

void SceneManager::loadSceneNow(const std::string& name)
{
    if (!m_source)
        throw SceneLoadError("scene '" + name + "': no scene source is set");
    swapIn(m_source->build(m_engine, name, [](float) {}));
}

void SceneManager::activate(std::unique_ptr<Scene> scene)
{
    swapIn(std::move(scene));
}

void SceneManager::swapIn(std::unique_ptr<Scene> scene)
{
    // Objects marked to survive move to the persistent scene before the old scene goes.
    std::vector<SceneObject*> kept;
    for (const auto& object : m_active->objects())
        if (object->keptOnLoad() && !object->parent() && !object->destroyRequested())
            kept.push_back(object.get());
    for (SceneObject* object : kept)
        m_active->moveObjectTo(*object, *m_persistent);

    for (EngineSystem* s : m_engine.systems())
        s->sceneUnloading(m_engine, *m_active);
    m_active->unload();
    m_active = std::move(scene);
    m_engine.time().markLevelLoaded();
    m_active->goLive();
    for (EngineSystem* s : m_engine.systems())
        s->sceneActivated(m_engine, *m_active);
}

void SceneManager::waitForAsyncLoad()
{
    if (m_async)
        m_async->waitUntilBuilt();
}

void SceneManager::endOfFrame()
{
    m_persistent->flushDestroyed();
    m_active->flushDestroyed();
    if (m_pending)
    {
        m_pending = false;
        const std::string name = std::move(m_pendingName);
        try
        {
            if (!m_source)
                throw SceneLoadError("scene '" + name + "': no scene source is set");
            swapIn(m_source->build(m_engine, name, [](float) {}));
        }
        catch (const SceneLoadError& e)
        {
            m_engine.fail(e.what());
        }
        return;
    }
    if (m_async && m_async->ready() && m_async->allowSceneActivation())
    {
        auto load = std::move(m_async);
        std::unique_ptr<Scene> scene = load->takeScene();
        if (!scene)
        {
            load->markDone();
            m_engine.fail(load->error().empty() ? "scene '" + load->sceneName() + "' could not be built"
                                                : load->error());
            return;
        }
        swapIn(std::move(scene));
        load->markDone();
    }
}

void SceneManager::unloadAll()
{
    if (m_active)
    {
        for (EngineSystem* s : m_engine.systems())
            s->sceneUnloading(m_engine, *m_active);
        m_active->unload();
    }
    if (m_persistent)
    {
        for (EngineSystem* s : m_engine.systems())
            s->sceneUnloading(m_engine, *m_persistent);
        m_persistent->unload();
    }
    if (m_async)
        m_async->abandon();
    m_async.reset();
}

} // namespace gh
