#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

/// Merges the scenery under its object into one mesh per material when the scene starts: every mesh
/// renderer of the object's descendants (placed prefabs: houses, fences, cranes …) is drawn by a merged
/// child instead. Colliders and other components stay where they are. Put it only above things that never
/// move; it waits until start so that ground snapping has placed the pieces.
class StaticBatch : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<StaticBatch>& t);
    void start() override;

    /// Renderers merged at start (the draw calls saved are this less the merged children).
    [[nodiscard]] int mergedRenderers() const { return m_merged; }

private:
    int m_merged = 0;
};
