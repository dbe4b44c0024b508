#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// A box on the map that reveals a hidden group of coins for good when the truck drives into it, then
/// goes away until the scene is loaded again.
class SpawnCoins : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<SpawnCoins>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> coins; ///< the group revealed
};
