#include "gameplay/CoinsSpawn.h"

#include "gameplay/Countdown.h"
#include "gameplay/PlayerTag.h"

void CoinsSpawn::describe(gh::TypeBuilder<CoinsSpawn>& t)
{
    t.field("coins", &CoinsSpawn::coins)
        .field("CountDownTimerText", &CoinsSpawn::CountDownTimerText)
        .field("clock", &CoinsSpawn::clock);
}

void CoinsSpawn::onTriggerEnter(gh::SceneObject& other)
{
    if (m_used || !belongsToPlayer(other))
        return;
    m_used = true;
    setActive(coins, true);
    setActive(CountDownTimerText, true);
    setActive(clock, true);
    Countdown::totalTime = Countdown::kRunSeconds;
    object().destroy();
}
