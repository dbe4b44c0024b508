#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The checkpoint of a practice circuit: the player's truck passing it re-activates the lap line, so a
/// lap counts only once the truck has been round to here.
class PracticeStartCollider : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<PracticeStartCollider>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> startCollider; ///< the lap line's object (the one holding PracticeCollider)
};
