/*
 * Reads two input axes each frame and scales them by the frame time, so the pace does not depend
 * on the frame rate.
 */
#include "driving/DriveCar.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Axes.h"
#include "platform/reflect/TypeBuilder.h"

void DriveCar::describe(gh::TypeBuilder<DriveCar>& t)
{
    t.field("speed", &DriveCar::speed).field("rotationSpeed", &DriveCar::rotationSpeed);
}

void DriveCar::update()
{
    const gh::Axes* axes = engine().service<gh::Axes>();
    // Without an Axes service both inputs are 0 and the object stays put.
    const float v = axes ? axes->get("Vertical") : 0.0f;
    const float h = axes ? axes->get("Horizontal") : 0.0f;
    const float dt = engine().time().deltaTime();
    // At full input and dt = 0.02 s the defaults give 0.2 m and 2 degrees per frame.
    transform().translate(glm::vec3(0.0f, 0.0f, v * speed * dt));
    transform().rotate(glm::vec3(0.0f, h * rotationSpeed * dt, 0.0f));
}
