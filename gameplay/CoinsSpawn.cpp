#include "gameplay/CoinsSpawn.h"

#include "gameplay/Countdown.h"
#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void CoinsSpawn::describe(gh::TypeBuilder<CoinsSpawn>& t)
{
    t.field("coins", &CoinsSpawn::coins)
        .field("CountDownTimerText", &CoinsSpawn::CountDownTimerText)
        .field("clock", &CoinsSpawn::clock);
}

void CoinsSpawn::onTriggerEnter(gh::SceneObject& other)
{
    // Acts once: the box is gone at the end of the frame, and the physics world reports no contact to
    // an object on its way out.
    if (!belongsToPlayer(other))
        return;
    setActive(coins, true);
    setActive(CountDownTimerText, true);
    setActive(clock, true);
    Countdown::totalTime = Countdown::kRunSeconds;
    object().destroy();
}
