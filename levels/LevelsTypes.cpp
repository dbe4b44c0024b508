/*
 * Enters the level managers, triggers and building components into the type registry the caller
 * passes in, each under a string equal to its C++ class name. It keeps no state of its own.
 */
#include "levels/LevelsTypes.h"

#include "levels/Dashboard.h"
#include "levels/FinishObjCollider.h"
#include "levels/GameScene.h"
#include "levels/GroundSnap.h"
#include "levels/OpenWorldManager.h"
#include "levels/PracticeManager.h"
#include "levels/RaceManager.h"
#include "levels/RaceStanding.h"
#include "levels/RoadBuilder.h"
#include "levels/Scatter.h"
#include "levels/SlalomManager.h"
#include "levels/StartCollider.h"
#include "levels/StaticBatch.h"
#include "levels/TerrainGenerator.h"
#include "platform/reflect/TypeRegistry.h"

// add() is a template named with each class here, which is why their headers are included above. A
// new level component needs both its include and its own line here.
void registerLevelsTypes(gh::TypeRegistry& types)
{
    types.add<OpenWorldManager>("OpenWorldManager");
    types.add<PracticeManager>("PracticeManager");
    types.add<SlalomManager>("SlalomManager");
    types.add<RaceManager>("RaceManager");
    types.add<GameScene>("GameScene");
    types.add<FinishObjCollider>("FinishObjCollider");
    types.add<StartCollider>("StartCollider");
    types.add<TerrainGenerator>("TerrainGenerator");
    types.add<RoadBuilder>("RoadBuilder");
    types.add<Scatter>("Scatter");
    types.add<GroundSnap>("GroundSnap");
    types.add<StaticBatch>("StaticBatch");
    types.add<Dashboard>("Dashboard");
    types.add<RaceStanding>("RaceStanding");
}
