#pragma once

#include "levels/MeshBatch.h"
#include "platform/core/Component.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/render/PreparedDraws.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{
class Material;
class Mesh;
class MeshRenderer;
} // namespace gh

/// Merges the scenery under its object into one mesh per material when the scene starts: every mesh
/// renderer of the object's descendants (placed prefabs: houses, fences, cranes …) is drawn by a merged
/// child instead. Colliders and other components stay where they are. Put it only above things that never
/// move; it waits until start so that ground snapping has placed the pieces.
///
/// Scenery spread along a whole race track is batched by `tile`: pieces in the same square of the ground
/// (world metres) share meshes, so that the renderer still leaves out the squares out of view.
class StaticBatch : public gh::Component, public gh::Preparable, public gh::PreparedDraws
{
public:
    StaticBatch();
    ~StaticBatch() override;
    static void describe(gh::TypeBuilder<StaticBatch>& t);
    void start() override;
    /// Merges the pieces on the loader thread, as they will stand once the scene has woken.
    void prepareStart() override;
    /// The merged meshes of the prepared merge.
    void addPreparedDraws(std::vector<gh::MeshDraw>& out) const override;

    /// Side of the square tiles (world metres) whose pieces are merged apart; 0: everything in one batch.
    float tile = 0.0f;

    /// Renderers merged at start (the draw calls saved are this less the merged children).
    [[nodiscard]] int mergedRenderers() const { return m_merged; }

private:
    /// One piece to merge as it stands: a merge is used only for the same pieces in the same places.
    struct Piece
    {
        std::shared_ptr<gh::Mesh> mesh;
        unsigned meshVersion;
        std::shared_ptr<gh::Material> material;
        glm::mat4 world;
        bool castShadows;
        bool receiveShadows;
        bool operator==(const Piece&) const = default;
    };
    struct Merge
    {
        glm::mat4 place{1.0f}; ///< the object's local-to-world matrix
        std::vector<Piece> pieces;
        std::vector<MeshBatch> batches;
    };
    [[nodiscard]] static Piece pieceOf(const gh::MeshRenderer& renderer);
    /// The pieces the dormant scene will hold once it has woken: its renderers, and the merged meshes that
    /// prepared scatters under the object will add.
    void collectPrepared(gh::SceneObject& object, std::vector<Piece>& out) const;
    [[nodiscard]] std::vector<MeshBatch> merge(const std::vector<Piece>& pieces) const;

    int m_merged = 0;
    std::unique_ptr<Merge> m_prepared; ///< made by prepare(), until start takes it
};
