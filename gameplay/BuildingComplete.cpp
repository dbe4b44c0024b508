/*
 * Hides the camera object when the component starts, and hides both the panel and the camera when
 * the close operation runs. start() leaves the panel alone, so its first state comes from
 * elsewhere.
 */
#include "gameplay/BuildingComplete.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

void BuildingComplete::describe(gh::TypeBuilder<BuildingComplete>& t)
{
    t.field("constructionCompletePanel", &BuildingComplete::constructionCompletePanel)
        .field("constructionCamera", &BuildingComplete::constructionCamera)
        .operation("CloseBuildingCompletePanel", &BuildingComplete::CloseBuildingCompletePanel);
}

void BuildingComplete::start()
{
    setActive(constructionCamera, false);
}

void BuildingComplete::CloseBuildingCompletePanel()
{
    setActive(constructionCompletePanel, false);
    setActive(constructionCamera, false);
}
