/*
 * Runs the frame's phases in order and holds the work that components leave for later: step
 * functions and delayed calls. Each of these carries a handle to its owner and is dropped once
 * that owner is gone. Component phases serve the persistent scene before the active one, whereas
 * lookup by name tries the active scene first. Quitting and failing just record a request and an
 * exit code, so the current frame still runs to its end.
 */
#include "platform/core/Engine.h"

#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/StepFunction.h"
#include "platform/core/internal/SceneAccess.h"

#include <algorithm>

namespace gh
{

Engine::Engine() : m_scenes(*this)
{
}

Engine::~Engine()
{
    m_scenes.unloadAll();
    // Cleared after the unloading, so anything components queue on their way out is dropped as
    // well.
    m_steps.clear();
    m_delayed.clear();
}

void Engine::addSystem(EngineSystem& system)
{
    // A system added twice would get each of its hooks twice per frame.
    if (std::find(m_systems.begin(), m_systems.end(), &system) == m_systems.end())
        m_systems.push_back(&system);
}

void Engine::removeSystem(EngineSystem& system)
{
    std::erase(m_systems, &system);
}

void Engine::runFrame(float unscaledSeconds)
{
    m_scenes.beginFrame();
    Scene& persistent = m_scenes.persistentScene();
    for (EngineSystem* s : m_systems)
        s->beginFrame(*this);
    const int steps = m_time.beginFrame(unscaledSeconds);
    SceneAccess::runStarts(persistent);
    SceneAccess::runStarts(m_scenes.activeScene());
    for (int i = 0; i < steps; ++i)
    {
        m_time.beginFixedStep();
        SceneAccess::runFixedUpdates(persistent);
        SceneAccess::runFixedUpdates(m_scenes.activeScene());
        for (EngineSystem* s : m_systems)
            s->fixedStep(*this, Time::kFixedStep);
        m_time.endFixedStep();
    }
    // Components that became active during the fixed steps get their start here, before their
    // first update.
    SceneAccess::runStarts(persistent);
    SceneAccess::runStarts(m_scenes.activeScene());
    SceneAccess::runUpdates(persistent);
    SceneAccess::runUpdates(m_scenes.activeScene());
    resumeStepFunctions();
    runDelayedCalls();
    SceneAccess::runLateUpdates(persistent);
    SceneAccess::runLateUpdates(m_scenes.activeScene());
    for (EngineSystem* s : m_systems)
        s->render(*this);
    m_scenes.endOfFrame();
    for (EngineSystem* s : m_systems)
        s->endFrame(*this);
}

SceneObject* Engine::findObject(const std::string& name) const
{
    if (SceneObject* o = m_scenes.activeScene().findObject(name))
        return o;
    return m_scenes.persistentScene().findObject(name);
}

void Engine::callLater(Component& owner, float seconds, std::function<void()> fn)
{
    // A negative delay counts as 0. A call made at time 10 with 0.5 seconds is due at 10.5 and
    // runs in the first frame whose clock has reached that.
    m_delayed.push_back({Handle<Component>(&owner), m_time.time() + std::max(0.0f, seconds), std::move(fn)});
}

void Engine::startStepFunction(Component& owner, std::unique_ptr<StepFunction> step)
{
    // The first resumption runs at once, in the frame that starts the function.
    if (!step || !step->moveNext())
        return;
    m_steps.push_back({Handle<Component>(&owner), std::move(step)});
}

void Engine::resumeStepFunctions()
{
    // Functions started while resuming begin with the next frame's pass.
    const size_t n = m_steps.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* owner = m_steps[i].owner.get();
        if (!owner || !owner->isActiveAndEnabled() || !m_steps[i].step)
        {
            // An inactive owner ends its step function for good; enabling it again does not resume
            // it. The entry stays until the pass is over, so the indices still hold.
            m_steps[i].step.reset();
            continue;
        }
        // moveNext may start another function and grow m_steps, which moves the entries but not
        // the StepFunction they own, so this pointer stays good where a reference to the entry
        // would not.
        StepFunction* step = m_steps[i].step.get();
        if (!step->moveNext())
            m_steps[i].step.reset();
    }
    std::erase_if(m_steps, [](const RunningStep& s) { return !s.step || !s.owner; });
}

void Engine::runDelayedCalls()
{
    const double now = m_time.time();
    // Calls made while running wait for the next frame; calls run in the order they were made.
    std::vector<DelayedCall> due;
    for (auto it = m_delayed.begin(); it != m_delayed.end();)
    {
        if (!it->owner)
            it = m_delayed.erase(it);
        else if (it->due <= now)
        {
            due.push_back(std::move(*it));
            it = m_delayed.erase(it);
        }
        else
            ++it;
    }
    // The due calls sit in a local list, so they can add to m_delayed freely. The owner is checked
    // again because an earlier call in the batch may have removed it.
    for (auto& call : due)
        if (call.owner)
            call.fn();
}

void Engine::quit(int exitCode)
{
    // The first request's exit code stands; later ones do not change it.
    if (!m_quit)
        m_exitCode = exitCode;
    m_quit = true;
}

void Engine::fail(const std::string& message)
{
    m_log.error(message);
    // A failure replaces a clean exit code but keeps an earlier nonzero one: after quit(0) the
    // code becomes 2, after quit(3) it stays 3.
    if (!m_quit || m_exitCode == 0)
        m_exitCode = 2;
    m_quit = true;
}

} // namespace gh
