/*
 * Shows the rating panel whenever a part of the player's truck enters; a repeated entry just shows
 * it again.
 */
#include "gameplay/DestroyRateBox.h"

#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void DestroyRateBox::describe(gh::TypeBuilder<DestroyRateBox>& t)
{
    t.field("RatePannel", &DestroyRateBox::RatePannel);
}

void DestroyRateBox::onTriggerEnter(gh::SceneObject& other)
{
    if (belongsToPlayer(other))
        setActive(RatePannel, true);
}
