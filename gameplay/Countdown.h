#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class Label;
}

/// The clock of a timed coin run, on the run's clock object: counts 40 seconds of game time (it stands
/// still while paused), shows "M : S", and when the time is up hides the run's coins, label and clock.
/// Each run keeps its own time, so a second run started meanwhile neither resets nor stops the first;
/// `totalTime` mirrors the time of the clock that stepped last.
class Countdown : public gh::Component
{
public:
    static constexpr float kRunSeconds = 40.0f;

    static void describe(gh::TypeBuilder<Countdown>& t);
    void start() override;
    void update() override;

    gh::Handle<gh::Label> clockText;
    gh::Handle<gh::SceneObject> coins;
    gh::Handle<gh::SceneObject> CountDownTimerText;
    gh::Handle<gh::SceneObject> clock;

    /// Seconds left in the timed coin run.
    static inline float totalTime = 0.0f;

private:
    float timeLeft = kRunSeconds; ///< this run's own clock, seconds
    float minutes = 0.0f;         ///< whole minutes shown
    float seconds = 0.0f;         ///< whole seconds shown
};
