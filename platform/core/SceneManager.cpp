#include "platform/core/SceneManager.h"

#include "platform/core/AsyncLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/PreparedSceneBuild.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneSource.h"
#include "platform/core/Threads.h"
#include "platform/core/internal/AsyncLoadAccess.h"
#include "platform/core/internal/SceneAccess.h"

namespace gh
{

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_active(std::make_unique<Scene>(engine, "")),
      m_persistent(std::make_unique<Scene>(engine, "Persistent")), m_threaded(threadsEnabled())
{
    SceneAccess::goLive(*m_active);
    SceneAccess::goLive(*m_persistent);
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
        AsyncLoadAccess::markDone(*load);
        return load;
    }
    // Reading and building the scene, then the work its components can do before waking.
    auto build = std::make_unique<PreparedSceneBuild>(m_source->beginBuild(m_engine, name));
    if (m_threaded)
        AsyncLoadAccess::startThread(*load, std::move(build));
    else
        AsyncLoadAccess::startSlices(*load, std::move(build));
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
        AsyncLoadAccess::runSlice(*m_async, m_sliceBudget);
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
        SceneAccess::moveObjectTo(*m_active, *object, *m_persistent);

    for (EngineSystem* s : m_engine.systems())
        s->sceneUnloading(m_engine, *m_active);
    SceneAccess::unload(*m_active);
    m_active = std::move(scene);
    m_engine.time().markLevelLoaded();
    SceneAccess::goLive(*m_active);
    for (EngineSystem* s : m_engine.systems())
        s->sceneActivated(m_engine, *m_active);
}

void SceneManager::waitForAsyncLoad()
{
    if (m_async)
        AsyncLoadAccess::waitUntilBuilt(*m_async);
}

void SceneManager::endOfFrame()
{
    SceneAccess::flushDestroyed(*m_persistent);
    SceneAccess::flushDestroyed(*m_active);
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
    if (m_async && AsyncLoadAccess::ready(*m_async) && incomingPrepared(*m_async) && m_async->allowSceneActivation())
    {
        auto load = std::move(m_async);
        std::unique_ptr<Scene> scene = AsyncLoadAccess::takeScene(*load);
        if (!scene)
        {
            AsyncLoadAccess::markDone(*load);
            m_engine.fail(AsyncLoadAccess::error(*load).empty() ? "scene '" + load->sceneName() + "' could not be built"
                                                                : AsyncLoadAccess::error(*load));
            return;
        }
        swapIn(std::move(scene));
        AsyncLoadAccess::markDone(*load);
    }
}

bool SceneManager::incomingPrepared(AsyncLoad& load)
{
    Scene* incoming = AsyncLoadAccess::builtScene(load);
    if (!incoming)
        return true;
    // Every system gets its slice each frame, whether or not an earlier one is done.
    bool prepared = true;
    for (EngineSystem* s : m_engine.systems())
        prepared = s->prepareIncoming(m_engine, *incoming) && prepared;
    return prepared;
}

void SceneManager::unloadAll()
{
    if (m_active)
    {
        for (EngineSystem* s : m_engine.systems())
            s->sceneUnloading(m_engine, *m_active);
        SceneAccess::unload(*m_active);
    }
    if (m_persistent)
    {
        for (EngineSystem* s : m_engine.systems())
            s->sceneUnloading(m_engine, *m_persistent);
        SceneAccess::unload(*m_persistent);
    }
    if (m_async)
        AsyncLoadAccess::abandon(*m_async);
    m_async.reset();
}

} // namespace gh
