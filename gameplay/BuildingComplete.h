#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The construction-complete panel and its camera view of the construction, closed with one button.
class BuildingComplete : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<BuildingComplete>& t);
    void start() override;

    /// The panel's close button: hides the panel, then the camera view.
    void CloseBuildingCompletePanel();

    gh::Handle<gh::SceneObject> constructionCompletePanel;
    gh::Handle<gh::SceneObject> constructionCamera;
};
