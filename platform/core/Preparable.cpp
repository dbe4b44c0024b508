/*
 * Runs the advance work of a dormant scene's components and predicts which objects will be active
 * once the scene is live. Both prepareScene and callers that work in slices take their components
 * from preparablesOf, so the order is the same. The predictions walk the objects' own active flags
 * up the parent chain, and startSwitchesOf supplies the switches that activeOnceStarted lays over
 * those flags.
 */
#include "platform/core/Preparable.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace gh
{

void Preparable::prepareScene(Scene& scene, const std::function<void(float)>& progress)
{
    const std::vector<Preparable*> preparables = preparablesOf(scene);
    // Each component counts twice, once per pass: with 3 components, progress reaches 3/6 after
    // the prepare() calls and 1 after the last prepareStart(). An empty scene never reports
    // progress, so nothing is divided by zero.
    const auto steps = static_cast<float>(2 * preparables.size());
    for (size_t i = 0; i < preparables.size(); ++i)
    {
        preparables[i]->prepare();
        if (progress)
            progress(static_cast<float>(i + 1) / steps);
    }
    for (size_t i = 0; i < preparables.size(); ++i)
    {
        preparables[i]->prepareStart();
        if (progress)
            progress(static_cast<float>(preparables.size() + i + 1) / steps);
    }
}

std::vector<Preparable*> Preparable::preparablesOf(Scene& scene)
{
    GH_ASSERT(!scene.live(), "a scene is prepared while dormant, before it goes live");
    // The components as the scene was built, in waking order.
    std::vector<Preparable*> preparables;
    for (const auto& object : scene.objects())
        for (const auto& component : object->components())
            if (auto* preparable = dynamic_cast<Preparable*>(component.get()))
                preparables.push_back(preparable);
    return preparables;
}

bool Preparable::wakesWithScene(const SceneObject& object)
{
    for (const SceneObject* o = &object; o; o = o->parent())
        if (!o->activeSelf())
            return false;
    return true;
}

Preparable::StartSwitches Preparable::startSwitchesOf(Scene& scene)
{
    StartSwitches switches;
    for (const auto& object : scene.objects())
    {
        // Components of an object that does not wake with the scene do not start with it either,
        // so their switches must not count.
        if (!wakesWithScene(*object))
            continue;
        for (const auto& component : object->components())
            if (const auto* preparable = dynamic_cast<const Preparable*>(component.get()))
                preparable->addStartSwitches(switches);
    }
    return switches;
}

bool Preparable::activeOnceStarted(const SceneObject& object, const StartSwitches& switches)
{
    for (const SceneObject* o = &object; o; o = o->parent())
    {
        bool active = o->activeSelf();
        // The search runs on after a match so that a later switch of the same object overrides an
        // earlier one. Switching an object on does not help it while a parent stays off, because
        // the walk goes on upwards.
        for (const auto& [switched, on] : switches)
            if (switched == o)
                active = on;
        if (!active)
            return false;
    }
    return true;
}

} // namespace gh
