#include "gameplay/SpawnCoins.h"

#include "gameplay/PlayerTag.h"

void SpawnCoins::describe(gh::TypeBuilder<SpawnCoins>& t)
{
    t.field("coins", &SpawnCoins::coins);
}

void SpawnCoins::onTriggerEnter(gh::SceneObject& other)
{
    if (m_used || !belongsToPlayer(other))
        return;
    m_used = true;
    setActive(coins, true);
    object().destroy();
}
