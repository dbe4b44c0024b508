/*
 * Pays a fixed value into the level score and the open-world total when the player first touches
 * the coin. The total is raised before keepGold() receives it, so this coin is included.
 */
#include "gameplay/Coin.h"

#include "gameplay/PlayerTag.h"
#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

void Coin::describe(gh::TypeBuilder<Coin>& t)
{
    t.field("coinSound", &Coin::coinSound).staticField("banCules", &Coin::banCules);
}

void Coin::awake()
{
    // Shared by all coins, so a flag left raised earlier is cleared here.
    banCules = false;
}

void Coin::onTriggerEnter(gh::SceneObject& other)
{
    if (m_taken || !belongsToPlayer(other))
        return;
    m_taken = true;
    if (gh::AudioSource* sound = coinSound.get())
        sound->play();
    banCules = true;
    ScoringSystem::levelScore += kValue;
    TotalScoreOpenWorld::totalScoreOpenWorld += kValue;
    object().destroy();
    SaveManager::keepGold(TotalScoreOpenWorld::totalScoreOpenWorld);
}
