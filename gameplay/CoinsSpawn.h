#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The box that starts a timed coin run: it shows the run's coins, clock label and clock picture (whose
/// Countdown then counts 40 seconds), then goes away until the scene is loaded again.
class CoinsSpawn : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<CoinsSpawn>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> coins;              ///< the run's coins
    gh::Handle<gh::SceneObject> CountDownTimerText; ///< the object carrying the run's clock label
    gh::Handle<gh::SceneObject> clock;              ///< the run's clock picture, with its Countdown
};
