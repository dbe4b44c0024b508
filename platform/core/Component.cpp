/*
 * Reaches the scene and engine through the owning object, and folds the woken, enabled,
 * destroy-requested and object-active conditions into one running flag. setEnabled changes just
 * its own condition; refreshRunning then works out the flag again and calls a hook if it changed.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace gh
{

Transform& Component::transform() const
{
    return object().transform();
}

Scene& Component::scene() const
{
    return object().scene();
}

Engine& Component::engine() const
{
    return object().scene().engine();
}

void Component::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    refreshRunning();
}

void Component::destroy()
{
    if (m_destroyRequested)
        return;
    scene().requestDestroy(*this);
}

void Component::callLater(float seconds, std::function<void()> fn)
{
    engine().callLater(*this, seconds, std::move(fn));
}

void Component::startStepFunction(std::unique_ptr<StepFunction> step)
{
    engine().startStepFunction(*this, std::move(step));
}

void Component::refreshRunning()
{
    const bool should = m_awake && m_enabled && !m_destroyRequested && m_object->activeInHierarchy();
    if (should == m_running)
        return;
    // Stored before the hooks run, so a hook that calls setEnabled re-enters here and compares
    // against the current state.
    m_running = should;
    m_object->subtreeChanged();
    if (should)
    {
        onEnable();
        // onEnable may have disabled the component again, so m_running is read afresh before start
        // is queued.
        if (!m_started && m_running)
            scene().queueStart(*this);
    }
    else
    {
        onDisable();
    }
}

} // namespace gh
