#pragma once

#include "platform/core/Scene.h"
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

/// The first running component of type T on an active object of `scene` tagged "Player" (the truck the
/// player drives), or nullptr.
template <typename T> T* findOnPlayer(const gh::Scene& scene)
{
    for (const auto& o : scene.objects())
        if (o->activeInHierarchy() && !o->destroyRequested() && o->tag() == kPlayerTag)
            if (T* c = o->getComponent<T>(); c && c->isActiveAndEnabled())
                return c;
    return nullptr;
}
