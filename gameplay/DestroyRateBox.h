#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The trigger box on the map that opens the rating prompt when the player's truck drives into it.
class DestroyRateBox : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<DestroyRateBox>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> RatePannel; ///< the rating panel
};
