#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The total-score display: starts the running gold total from the saved gold, then every frame shows
/// it and copies it into the saved gold. Every scene that pays gold holds one, so what the level adds
/// reaches the saved record before the scene is left. Saving an unchanged record costs nothing.
class TotalScoreOpenWorld : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<TotalScoreOpenWorld>& t);
    void start() override;
    void update() override;

    gh::Handle<gh::SceneObject> totalScoreText; ///< the object carrying the running-total label

    /// The player's gold as the current level counts it.
    static inline int totalScoreOpenWorld = 0;
};
