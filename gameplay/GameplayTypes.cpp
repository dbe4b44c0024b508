/*
 * Adds the gameplay component types to the given registry, one call each, with the class as
 * template argument and its name as text. The function keeps no state and makes no choices, so
 * each call adds the same types in the same order. Nothing here checks the text against the class:
 * a mistyped name still builds, and renaming a class leaves its registered name as it was.
 */
#include "gameplay/GameplayTypes.h"

#include "gameplay/BuildingComplete.h"
#include "gameplay/CargoLoader.h"
#include "gameplay/Coin.h"
#include "gameplay/CoinsSpawn.h"
#include "gameplay/ConstructionSite.h"
#include "gameplay/Countdown.h"
#include "gameplay/CountdownSlalom.h"
#include "gameplay/DestroyRateBox.h"
#include "gameplay/DestroySign.h"
#include "gameplay/FuelTimer.h"
#include "gameplay/GasStationBox.h"
#include "gameplay/PachetColect.h"
#include "gameplay/PointerArrow.h"
#include "gameplay/PracticeCollider.h"
#include "gameplay/PracticeStartCollider.h"
#include "gameplay/RateGameOpenWorld.h"
#include "gameplay/ScoringSystem.h"
#include "gameplay/SlalomFinish.h"
#include "gameplay/SlalomObstacles.h"
#include "gameplay/SlalomWall.h"
#include "gameplay/SpawnCoins.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/reflect/TypeRegistry.h"

void registerGameplayTypes(gh::TypeRegistry& types)
{
    types.add<FuelTimer>("FuelTimer");
    types.add<GasStationBox>("GasStationBox");
    types.add<Coin>("Coin");
    // This type and the next are separate classes whose names differ only in word order, so a
    // swapped class and text would compile unnoticed.
    types.add<SpawnCoins>("SpawnCoins");
    types.add<CoinsSpawn>("CoinsSpawn");
    types.add<Countdown>("Countdown");
    types.add<PachetColect>("PachetColect");
    types.add<CargoLoader>("CargoLoader");
    types.add<DestroySign>("DestroySign");
    types.add<ScoringSystem>("ScoringSystem");
    types.add<TotalScoreOpenWorld>("TotalScoreOpenWorld");
    types.add<DestroyRateBox>("DestroyRateBox");
    types.add<RateGameOpenWorld>("RateGameOpenWorld");
    types.add<BuildingComplete>("BuildingComplete");
    types.add<ConstructionSite>("ConstructionSite");
    types.add<PointerArrow>("PointerArrow");
    types.add<CountdownSlalom>("CountdownSlalom");
    types.add<SlalomWall>("SlalomWall");
    types.add<SlalomObstacles>("SlalomObstacles");
    types.add<SlalomFinish>("SlalomFinish");
    types.add<PracticeCollider>("PracticeCollider");
    types.add<PracticeStartCollider>("PracticeStartCollider");
}
