#include "driving/RotateY.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/reflect/TypeBuilder.h"

void RotateY::describe(gh::TypeBuilder<RotateY>& t)
{
    t.field("speed", &RotateY::speed);
}

void RotateY::update()
{
    transform().rotate(glm::vec3(0.0f, speed * engine().time().deltaTime(), 0.0f));
}
