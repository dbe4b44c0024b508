#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The rating panel's two buttons: rate (opens the store page) or close. Either removes the rating box,
/// so the prompt comes at most once a visit; nothing is stored, so the next visit prompts again.
class RateGameOpenWorld : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<RateGameOpenWorld>& t);
    void start() override;

    /// The rate button: removes the box, hides the panel and opens the store page.
    void RateGameOpenW();
    /// The close button: removes the box and hides the panel.
    void CloseRatePannelOpenW();

    gh::Handle<gh::SceneObject> RatePannel; ///< the rating panel
    gh::Handle<gh::SceneObject> rateBox;    ///< the trigger box that opens it
};
