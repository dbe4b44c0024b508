/*
 * Adds the same z turn on every update, so a higher frame rate spins it faster.
 */
#include "driving/RotateZ.h"

#include "platform/core/Transform.h"
#include "platform/reflect/TypeBuilder.h"

void RotateZ::describe(gh::TypeBuilder<RotateZ>& t)
{
    t.field("speed", &RotateZ::speed);
}

void RotateZ::update()
{
    transform().rotate(glm::vec3(0.0f, 0.0f, speed));
}
