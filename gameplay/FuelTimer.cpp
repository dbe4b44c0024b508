/*
 * Raises the fuel level while the shared gas-station flag is up, and derives the bar, the labels
 * and the bell from that level. The level starts exactly at the full mark, which counts as neither
 * full nor below full; a refuelling step has to carry it past the mark before tankFull() holds.
 */
#include "gameplay/FuelTimer.h"

#include "gameplay/GasStationBox.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Image.h"

void FuelTimer::describe(gh::TypeBuilder<FuelTimer>& t)
{
    t.field("maxTime", &FuelTimer::maxTime)
        .field("fuelText", &FuelTimer::fuelText)
        .field("tankFullText", &FuelTimer::tankFullText)
        .field("pumpBellSound", &FuelTimer::pumpBellSound)
        .field("acceleratie", &FuelTimer::acceleratie)
        .field("frana", &FuelTimer::frana)
        .readOnly("timeLeft", &FuelTimer::timeLeft)
        .check(
            [](FuelTimer& f, gh::LoadContext& ctx)
            {
                // The gauge shows timeLeft / maxTime.
                if (!(f.maxTime > 0.0f))
                    ctx.fail("'maxTime' must be above 0, got " + std::to_string(f.maxTime));
            });
}

void FuelTimer::start()
{
    setActive(tankFullText, false);
    setActive(fuelText, true);
    timerBar = gh::Handle<gh::Image>(object().getComponent<gh::Image>());
    timeLeft = maxTime;
    setActive(acceleratie, true);
    setActive(frana, true);
    setActive(pumpBellSound, false);
}

void FuelTimer::update()
{
    // The test includes equality because start() puts the level at the mark: with a plain "less
    // than" it would never pass it. At 20 of 20, a 0.02 s step gives 20.6, and refuelling then
    // stops.
    if (GasStationBox::charging && timeLeft <= maxTime)
    {
        timeLeft += kRefuelRate * engine().time().deltaTime();
        if (gh::Image* bar = timerBar.get())
            bar->fillAmount = timeLeft / maxTime;
    }
    if (timeLeft > maxTime)
    {
        setActive(tankFullText, true);
        setActive(pumpBellSound, true);
    }
    else if (timeLeft < maxTime)
    {
        setActive(tankFullText, false);
        setActive(pumpBellSound, false);
    }
    // With maxTime 20 the label shows only between 4 and 20, both ends excluded.
    setActive(fuelText, timeLeft < maxTime && timeLeft > maxTime / 5.0f);
}
