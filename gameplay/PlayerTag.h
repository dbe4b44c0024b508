#pragma once

#include "platform/core/SceneObject.h"

/// The tag that marks the player's truck.
inline constexpr const char* kPlayerTag = "Player";

/// True when `collider` is part of the player's truck: it, or an object it hangs under, is tagged "Player".
inline bool belongsToPlayer(const gh::SceneObject& collider)
{
    for (const gh::SceneObject* o = &collider; o; o = o->parent())
        if (o->tag() == kPlayerTag)
            return true;
    return false;
}

/// True when `collider` is `vehicle` itself or one of its parts.
inline bool belongsTo(const gh::SceneObject& collider, const gh::SceneObject* vehicle)
{
    for (const gh::SceneObject* o = &collider; o && vehicle; o = o->parent())
        if (o == vehicle)
            return true;
    return false;
}
