#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class Image;
}

/// The fuel gauge: a bar image on the gauge's own object whose fill shows the fuel level, a fuel label,
/// and a tank-full label with the pump bell. At a gas station the level rises at 30 a second until it
/// passes the full mark; the tank-full label and the bell then come on. Nothing lowers the level.
class FuelTimer : public gh::Component
{
public:
    static constexpr float kRefuelRate = 30.0f; ///< units of maxTime a second

    static void describe(gh::TypeBuilder<FuelTimer>& t);
    void start() override;
    void update() override;
    /// Refuelling has taken the level past the full mark.
    [[nodiscard]] bool tankFull() const { return timeLeft > maxTime; }

    float maxTime = 20.0f; ///< the full mark (> 0)
    gh::Handle<gh::SceneObject> fuelText;
    gh::Handle<gh::SceneObject> tankFullText;
    gh::Handle<gh::SceneObject> pumpBellSound; ///< rings while it is shown
    gh::Handle<gh::SceneObject> acceleratie;   ///< the on-screen accelerator pedal
    gh::Handle<gh::SceneObject> frana;         ///< the on-screen brake pedal

private:
    gh::Handle<gh::Image> timerBar; ///< the image on the gauge's own object
    float timeLeft = 0.0f;          ///< the fuel level, in the unit of maxTime
};
