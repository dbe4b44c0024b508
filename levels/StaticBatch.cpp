#include "levels/StaticBatch.h"

#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <utility>

namespace
{
// The mesh renderers that can be merged: enabled, active (`active` says which children are), with a mesh
// and a shared material.
template <typename Active>
void collect(gh::SceneObject& object, const Active& active, std::vector<gh::MeshRenderer*>& out)
{
    for (gh::SceneObject* child : object.children())
    {
        if (!active(*child))
            continue;
        auto* renderer = child->getComponent<gh::MeshRenderer>();
        if (renderer && renderer->enabled() && renderer->mesh && renderer->sharedMaterial &&
            !renderer->hasOwnMaterial())
            out.push_back(renderer);
        collect(*child, active, out);
    }
}
} // namespace

StaticBatch::StaticBatch() = default;
StaticBatch::~StaticBatch() = default;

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

std::vector<StaticBatch::Piece> StaticBatch::piecesOf(const std::vector<gh::MeshRenderer*>& renderers) const
{
    std::vector<Piece> out;
    out.reserve(renderers.size());
    for (const gh::MeshRenderer* r : renderers)
        out.push_back({r, r->mesh.get(), r->mesh->version(), r->sharedMaterial.get(),
                       r->transform().localToWorldMatrix(), r->castShadows, r->receiveShadows});
    return out;
}

std::vector<MeshBatch> StaticBatch::merge(const std::vector<gh::MeshRenderer*>& renderers) const
{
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
    }
    std::vector<MeshBatch> out;
    for (auto& entry : batches)
        out.push_back(std::move(entry.second));
    return out;
}

void StaticBatch::prepare()
{
    // In the dormant scene, the pieces that will be active once it wakes (ground snaps are prepared before).
    std::vector<gh::MeshRenderer*> renderers;
    collect(
        object(), [](const gh::SceneObject& o) { return gh::Preparable::wakesWithScene(o); }, renderers);
    if (renderers.size() < 2)
        return;
    auto merged = std::make_unique<Merge>();
    merged->place = transform().localToWorldMatrix();
    merged->pieces = piecesOf(renderers);
    merged->batches = merge(renderers);
    m_prepared = std::move(merged);
}

void StaticBatch::start()
{
    std::vector<gh::MeshRenderer*> renderers;
    collect(
        object(), [](const gh::SceneObject& o) { return o.activeInHierarchy(); }, renderers);
    std::unique_ptr<Merge> prepared = std::move(m_prepared);
    if (renderers.size() < 2)
        return;
    // What was merged on the loader thread serves for the same pieces in the same places.
    std::vector<MeshBatch> batches;
    if (prepared && prepared->place == transform().localToWorldMatrix() && prepared->pieces == piecesOf(renderers))
        batches = std::move(prepared->batches);
    else
        batches = merge(renderers);
    for (gh::MeshRenderer* renderer : renderers)
        renderer->destroy();
    m_merged = static_cast<int>(renderers.size());
    for (const MeshBatch& batch : batches)
        batch.build(object(), "Static batch");
}
