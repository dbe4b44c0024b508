#include "levels/StaticBatch.h"

#include "levels/Scatter.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <map>
#include <utility>

namespace
{
// A renderer that can be merged: enabled, with a mesh and a shared material.
bool mergeable(const gh::MeshRenderer* renderer)
{
    return renderer && renderer->enabled() && renderer->mesh && renderer->sharedMaterial && !renderer->hasOwnMaterial();
}

// The mesh renderers that can be merged, on active objects.
void collect(gh::SceneObject& object, std::vector<gh::MeshRenderer*>& out)
{
    for (gh::SceneObject* child : object.children())
    {
        if (!child->activeInHierarchy())
            continue;
        if (auto* renderer = child->getComponent<gh::MeshRenderer>(); mergeable(renderer))
            out.push_back(renderer);
        collect(*child, out);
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

StaticBatch::Piece StaticBatch::pieceOf(const gh::MeshRenderer& r)
{
    return {r.mesh,        r.mesh->version(), r.sharedMaterial, r.transform().localToWorldMatrix(),
            r.castShadows, r.receiveShadows};
}

std::vector<MeshBatch> StaticBatch::merge(const std::vector<Piece>& pieces) const
{
    std::map<std::pair<int, int>, MeshBatch> batches;
    const glm::mat4 toLocal = glm::inverse(transform().localToWorldMatrix());
    for (const Piece& piece : pieces)
    {
        std::pair<int, int> square{0, 0};
        if (tile > 0.0f)
            square = {static_cast<int>(std::floor(piece.world[3].x / tile)),
                      static_cast<int>(std::floor(piece.world[3].z / tile))};
        batches[square].add(*piece.mesh, piece.material, toLocal * piece.world, piece.castShadows,
                            piece.receiveShadows);
    }
    std::vector<MeshBatch> out;
    for (auto& entry : batches)
        out.push_back(std::move(entry.second));
    return out;
}

void StaticBatch::collectPrepared(gh::SceneObject& object, std::vector<Piece>& out) const
{
    // As collect() will find them at start: each child's renderer, its own children, then the children its
    // scatter makes when it wakes (one renderer per merged mesh, at the scatter's place).
    for (gh::SceneObject* child : object.children())
    {
        if (!gh::Preparable::wakesWithScene(*child))
            continue;
        if (const auto* renderer = child->getComponent<gh::MeshRenderer>(); mergeable(renderer))
            out.push_back(pieceOf(*renderer));
        collectPrepared(*child, out);
        if (const auto* scatter = child->getComponent<Scatter>())
        {
            const glm::mat4 world = child->transform().localToWorldMatrix();
            (void)scatter->forEachPreparedGroup(
                [&out, &world](const std::shared_ptr<gh::Mesh>& mesh, const std::shared_ptr<gh::Material>& material,
                               bool cast, bool receive)
                {
                    if (mesh && material)
                        out.push_back({mesh, mesh->version(), material, world, cast, receive});
                });
        }
    }
}

void StaticBatch::addPreparedDraws(std::vector<gh::MeshDraw>& out) const
{
    if (m_prepared)
        for (const MeshBatch& batch : m_prepared->batches)
            batch.addDraws(out);
}

void StaticBatch::prepareStart()
{
    // In the dormant scene, the pieces as they will stand once it has woken (its ground snaps and scatters
    // are prepared by then).
    auto merged = std::make_unique<Merge>();
    collectPrepared(object(), merged->pieces);
    if (merged->pieces.size() < 2)
        return;
    merged->place = transform().localToWorldMatrix();
    merged->batches = merge(merged->pieces);
    m_prepared = std::move(merged);
    readyPreparedTextures();
}

void StaticBatch::start()
{
    std::vector<gh::MeshRenderer*> renderers;
    collect(object(), renderers);
    std::unique_ptr<Merge> prepared = std::move(m_prepared);
    if (renderers.size() < 2)
        return;
    std::vector<Piece> pieces;
    pieces.reserve(renderers.size());
    for (const gh::MeshRenderer* renderer : renderers)
        pieces.push_back(pieceOf(*renderer));
    // What was merged on the loader thread serves for the same pieces in the same places.
    std::vector<MeshBatch> batches;
    if (prepared && prepared->place == transform().localToWorldMatrix() && prepared->pieces == pieces)
        batches = std::move(prepared->batches);
    else
        batches = merge(pieces);
    for (gh::MeshRenderer* renderer : renderers)
        renderer->destroy();
    m_merged = static_cast<int>(renderers.size());
    for (const MeshBatch& batch : batches)
        batch.build(object(), "Static batch");
}
