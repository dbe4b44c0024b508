#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

/// The running gold total display. For now it holds the process-wide running total that coins, cargo,
/// races, practice laps and the slalom add to; its per-frame display comes with the open-world gameplay.
class TotalScoreOpenWorld : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<TotalScoreOpenWorld>& t)
    {
        t.staticField("totalScoreOpenWorld", &TotalScoreOpenWorld::totalScoreOpenWorld);
    }

    /// The player's gold as the current level counts it.
    static inline int totalScoreOpenWorld = 0;
};
