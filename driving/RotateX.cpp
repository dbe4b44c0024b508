/*
 * Turns the object about x by a fixed angle per update, not scaled by frame time.
 */
#include "driving/RotateX.h"

#include "platform/core/Transform.h"
#include "platform/reflect/TypeBuilder.h"

void RotateX::describe(gh::TypeBuilder<RotateX>& t)
{
    t.field("speed", &RotateX::speed);
}

void RotateX::update()
{
    transform().rotate(glm::vec3(speed, 0.0f, 0.0f));
}
