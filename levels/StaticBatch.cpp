#include "levels/StaticBatch.h"

#include "levels/MeshBatch.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <utility>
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
    t.field("tile", &StaticBatch::tile)
        .readOnly("mergedRenderers", &StaticBatch::m_merged)
        .check(
            [](StaticBatch& b, gh::LoadContext& ctx)
            {
                if (b.tile < 0.0f || (b.tile > 0.0f && b.tile < 20.0f))
                    ctx.fail("tile must be 0 (one batch) or at least 20 m");
            });
}

void StaticBatch::start()
{
    std::vector<gh::MeshRenderer*> renderers;
    collect(object(), renderers);
    if (renderers.size() < 2)
        return;
    std::map<std::pair<int, int>, MeshBatch> batches;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    for (gh::MeshRenderer* renderer : renderers)
    {
        const glm::mat4 world = renderer->transform().localToWorldMatrix();
        std::pair<int, int> square{0, 0};
        if (tile > 0.0f)
            square = {static_cast<int>(std::floor(world[3].x / tile)), static_cast<int>(std::floor(world[3].z / tile))};
        batches[square].add(*renderer->mesh, renderer->sharedMaterial, toLocal * world, renderer->castShadows,
                            renderer->receiveShadows);
        renderer->destroy();
    }
    m_merged = static_cast<int>(renderers.size());
    for (const auto& entry : batches)
        entry.second.build(object(), "Static batch");
}
