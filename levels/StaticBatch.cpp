#include "levels/StaticBatch.h"

#include "levels/MeshBatch.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

namespace
{
// The mesh renderers that can be merged: enabled, active, with a mesh and a shared material.
void collect(gh::SceneObject& object, std::vector<gh::MeshRenderer*>& out)
{
    for (gh::SceneObject* child : object.children())
    {
        if (!child->activeInHierarchy())
            continue;
        auto* renderer = child->getComponent<gh::MeshRenderer>();
        if (renderer && renderer->enabled() && renderer->mesh && renderer->sharedMaterial &&
            !renderer->hasOwnMaterial())
            out.push_back(renderer);
        collect(*child, out);
    }
}
} // namespace

void StaticBatch::describe(gh::TypeBuilder<StaticBatch>& t)
{
    t.readOnly("mergedRenderers", &StaticBatch::m_merged);
}

void StaticBatch::start()
{
    std::vector<gh::MeshRenderer*> renderers;
    collect(object(), renderers);
    if (renderers.size() < 2)
        return;
    MeshBatch batch;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    for (gh::MeshRenderer* renderer : renderers)
    {
        batch.add(*renderer->mesh, renderer->sharedMaterial, toLocal * renderer->transform().localToWorldMatrix(),
                  renderer->castShadows, renderer->receiveShadows);
        renderer->destroy();
    }
    m_merged = static_cast<int>(renderers.size());
    batch.build(object(), "Static batch");
}
