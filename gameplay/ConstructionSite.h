#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The trigger at the construction site: when the player's truck arrives it shows the
/// construction-complete panel and its camera view once, then goes away until the scene is loaded again.
class ConstructionSite : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ConstructionSite>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> constructionCompletePanel;
    gh::Handle<gh::SceneObject> constructionCamera;
};
