#include "platform/core/Preparable.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"

namespace gh
{

void Preparable::prepareScene(Scene& scene, const std::function<void(float)>& progress)
{
    GH_ASSERT(!scene.live(), "a scene is prepared while dormant, before it goes live");
    // The objects as the scene was built; what a prepare() might add is not walked.
    std::vector<SceneObject*> order;
    order.reserve(scene.objects().size());
    for (const auto& object : scene.objects())
        order.push_back(object.get());
    for (size_t i = 0; i < order.size(); ++i)
    {
        for (const auto& component : order[i]->components())
            if (auto* preparable = dynamic_cast<Preparable*>(component.get()))
                preparable->prepare();
        if (progress)
            progress(static_cast<float>(i + 1) / static_cast<float>(order.size()));
    }
}

bool Preparable::wakesWithScene(const SceneObject& object)
{
    for (const SceneObject* o = &object; o; o = o->parent())
        if (!o->activeSelf())
            return false;
    return true;
}

} // namespace gh
