#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The start line: once the player's truck has passed it, its start object gives way to the finish object.
class StartCollider : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<StartCollider>& t);
    /// Sets the start and finish objects up when the scene loads (the scene field `start` hides the
    /// engine's start hook in this class, so the set-up runs on waking, before any frame).
    void awake() override;
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> start;   ///< shown until the player passes
    gh::Handle<gh::SceneObject> finnish; ///< shown once the player has passed
};
