/*
 * Feeds the player's input to the truck's drive model: the pedal operations only store a sign, and
 * the next physics step passes it with the steering axis to CarController::Move. The drive
 * component is looked up in awake, and start hands the truck's object to the pedals. The pedal
 * state is a single value, so the latest press or release wins, whichever pedal it came from.
 */
#include "driving/CarUserControl.h"

#include "driving/BackButton.h"
#include "driving/CarController.h"
#include "driving/ForwardButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Axes.h"
#include "platform/reflect/TypeBuilder.h"

void CarUserControl::describe(gh::TypeBuilder<CarUserControl>& t)
{
    t.readOnly("input", &CarUserControl::input)
        .operation("Forward", &CarUserControl::Forward)
        .operation("Backward", &CarUserControl::Backward)
        .operation("PointerUp", &CarUserControl::PointerUp)
        .check(
            [](CarUserControl& control, gh::LoadContext& ctx)
            {
                // A missing controller is reported here by truck name, because fixedUpdate would
                // merely skip the move.
                if (!control.object().getComponent<CarController>())
                    ctx.fail("truck '" + control.object().name() +
                             "': CarUserControl needs a CarController on its object");
            });
}

void CarUserControl::Forward()
{
    input = 1;
}

void CarUserControl::Backward()
{
    input = -1;
}

void CarUserControl::PointerUp()
{
    input = 0;
}

void CarUserControl::awake()
{
    m_Car = gh::Handle<CarController>(object().getComponent<CarController>());
}

void CarUserControl::start()
{
    // A level without one of the pedals simply leaves that pedal unwired.
    gh::SceneObject* back = engine().findObject("Backward");
    backButton = gh::Handle<BackButton>(back ? back->getComponent<BackButton>() : nullptr);
    gh::SceneObject* forward = engine().findObject("Forward");
    forwardButton = gh::Handle<ForwardButton>(forward ? forward->getComponent<ForwardButton>() : nullptr);
    if (ForwardButton* pedal = ForwardButton::instance.get())
        pedal->SetPlayer(&object());
    if (BackButton* pedal = BackButton::instance.get())
        pedal->SetPlayer(&object());
}

void CarUserControl::fixedUpdate()
{
    const gh::Axes* axes = engine().service<gh::Axes>();
    // Without an axes service the steering stays at 0 and the pedals still work.
    const float steering = axes ? axes->get("Horizontal") : 0.0f;
    // One signed value serves both pedal arguments: +1 opens the accelerator, and −1 acts as the
    // foot brake, which takes negative values.
    if (CarController* car = m_Car.get())
        car->Move(steering, static_cast<float>(input), static_cast<float>(input), 0.0f);
}

void CarUserControl::onCollisionEnter(const gh::Collision&)
{
    if (gh::AudioSource* sound = object().getComponent<gh::AudioSource>())
        sound->play();
}
