#include "gameplay/GameplayTypes.h"

#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/reflect/TypeRegistry.h"

void registerGameplayTypes(gh::TypeRegistry& types)
{
    types.add<ScoringSystem>("ScoringSystem");
    types.add<TotalScoreOpenWorld>("TotalScoreOpenWorld");
}
