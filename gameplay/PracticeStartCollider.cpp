/*
 * Turns the lap line back on when the player's truck enters this trigger; other objects are
 * ignored, and a missing line is passed over.
 */
#include "gameplay/PracticeStartCollider.h"

#include "gameplay/PlayerTag.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

void PracticeStartCollider::describe(gh::TypeBuilder<PracticeStartCollider>& t)
{
    t.field("startCollider", &PracticeStartCollider::startCollider);
}

void PracticeStartCollider::onTriggerEnter(gh::SceneObject& other)
{
    if (!belongsToPlayer(other))
        return;
    if (gh::SceneObject* line = startCollider.get())
        line->setActive(true);
}
