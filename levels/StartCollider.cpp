/*
 * Swaps two scene objects at a trigger: waking shows `start` and hides `finnish`, and the player's
 * entry reverses both.
 */
#include "levels/StartCollider.h"

#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void StartCollider::describe(gh::TypeBuilder<StartCollider>& t)
{
    t.field("start", &StartCollider::start).field("finnish", &StartCollider::finnish);
}

void StartCollider::awake()
{
    if (auto* s = start.get())
        s->setActive(true);
    if (auto* f = finnish.get())
        f->setActive(false);
}

void StartCollider::onTriggerEnter(gh::SceneObject& other)
{
    if (!belongsToPlayer(other))
        return;
    // A second pass sets the same states again; an unset handle is skipped.
    if (auto* s = start.get())
        s->setActive(false);
    if (auto* f = finnish.get())
        f->setActive(true);
}
