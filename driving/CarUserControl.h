#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <cstdint>

class BackButton;
class CarController;
class ForwardButton;

/// The player's controls of a truck: every physics step the steering axis "Horizontal" and the pedal
/// state go to the CarController on the same object. At start it hands its truck to the two on-screen
/// pedals. Every new contact of the truck's body restarts the truck's collision sound (its AudioSource).
class CarUserControl : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<CarUserControl>& t);

    /// Accelerator pressed: pedal state +1.
    void Forward();
    /// Brake/reverse pedal pressed: pedal state −1.
    void Backward();
    /// A pedal released: pedal state 0.
    void PointerUp();
    /// +1 accelerator, −1 brake or reverse, 0 neither.
    [[nodiscard]] std::int32_t pedalState() const { return input; }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const gh::Collision& collision) override;

private:
    gh::Handle<CarController> m_Car;
    std::int32_t input = 0;
    gh::Handle<ForwardButton> forwardButton;
    gh::Handle<BackButton> backButton;
};
