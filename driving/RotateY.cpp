#include "driving/RotateY.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/reflect/TypeBuilder.h"

#include <glm/gtc/quaternion.hpp>

void RotateY::describe(gh::TypeBuilder<RotateY>& t)
{
    t.field("speed", &RotateY::speed);
}

void RotateY::update()
{
    const float degrees = speed * engine().time().deltaTime();
    if (degrees == 0.0f)
        return;
    // The turn Transform::rotate would make from the Euler angles (0, degrees, 0), built without the two
    // turns about x and z; multiplying by the identity keeps the result bit for bit (the signs of zeros).
    // The frame time rarely changes, so the turn is kept for the next frame.
    if (degrees != m_turnDegrees)
    {
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        m_turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * identity * identity;
        m_turnDegrees = degrees;
    }
    gh::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * m_turn);
}
