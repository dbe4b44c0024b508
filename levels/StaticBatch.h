#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

/// Merges the scenery under its object into one mesh per material when the scene starts: every mesh
/// renderer of the object's descendants (placed prefabs: houses, fences, cranes …) is drawn by a merged
/// child instead. Colliders and other components stay where they are. Put it only above things that never
/// move; it waits until start so that ground snapping has placed the pieces.
///
/// Scenery spread along a whole race track is batched by `tile`: pieces in the same square of the ground
/// (world metres) share meshes, so that the renderer still leaves out the squares out of view.
class StaticBatch : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<StaticBatch>& t);
    void start() override;

    /// Side of the square tiles (world metres) whose pieces are merged apart; 0: everything in one batch.
    float tile = 0.0f;

    /// Renderers merged at start (the draw calls saved are this less the merged children).
    [[nodiscard]] int mergedRenderers() const { return m_merged; }

private:
    int m_merged = 0;
};
