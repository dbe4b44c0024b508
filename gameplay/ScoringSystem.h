#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

/// The level score display. For now it holds the process-wide level score that the level managers,
/// cargo, coins and the slalom share; its label refresh comes with the open-world gameplay.
class ScoringSystem : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ScoringSystem>& t) { t.staticField("levelScore", &ScoringSystem::levelScore); }

    /// The score of the current level (cargo value in the open world, points in the slalom); may be negative.
    static inline int levelScore = 0;
};
