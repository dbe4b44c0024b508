/*
 * Steps one run's clock by the frame time, hides the run's objects once less than a second is left
 * and writes the rest to the label. The private time decides everything; the shared total is only
 * copied from it, so writing to the total does not change a run.
 */
#include "gameplay/Countdown.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Label.h"

#include <cmath>

void Countdown::describe(gh::TypeBuilder<Countdown>& t)
{
    t.field("clockText", &Countdown::clockText)
        .field("coins", &Countdown::coins)
        .field("CountDownTimerText", &Countdown::CountDownTimerText)
        .field("clock", &Countdown::clock)
        .readOnly("timeLeft", &Countdown::timeLeft)
        .readOnly("minutes", &Countdown::minutes)
        .readOnly("seconds", &Countdown::seconds)
        .staticField("totalTime", &Countdown::totalTime);
}

void Countdown::start()
{
    totalTime = kRunSeconds;
    timeLeft = kRunSeconds;
}

void Countdown::update()
{
    if (timeLeft >= 1.0f)
        timeLeft -= engine().time().deltaTime();
    if (timeLeft < 1.0f)
    {
        setActive(coins, false);
        setActive(CountDownTimerText, false);
        setActive(clock, false);
        // Refilled before the label is written, so the frame that ends the run leaves "0 : 40"
        // there.
        timeLeft = kRunSeconds;
    }
    totalTime = timeLeft;
    minutes = std::trunc(timeLeft / 60.0f);
    seconds = std::trunc(std::fmod(timeLeft, 60.0f));
    if (gh::Label* label = clockText.get())
        label->text = std::to_string(static_cast<int>(minutes)) + " : " + std::to_string(static_cast<int>(seconds));
}
