#include "gameplay/SpawnCoins.h"

#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void SpawnCoins::describe(gh::TypeBuilder<SpawnCoins>& t)
{
    t.field("coins", &SpawnCoins::coins);
}

void SpawnCoins::onTriggerEnter(gh::SceneObject& other)
{
    // Acts once: the box is gone at the end of the frame, and the physics world reports no contact to
    // an object on its way out.
    if (!belongsToPlayer(other))
        return;
    setActive(coins, true);
    object().destroy();
}
