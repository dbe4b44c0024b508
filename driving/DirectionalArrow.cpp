/*
 * Turns the object toward its target afresh each frame; while the handle yields no object, the
 * last rotation stays.
 */
#include "driving/DirectionalArrow.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

void DirectionalArrow::describe(gh::TypeBuilder<DirectionalArrow>& t)
{
    t.field("target", &DirectionalArrow::target);
}

void DirectionalArrow::update()
{
    if (gh::SceneObject* goal = target.get())
        transform().lookAt(goal->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f));
}
