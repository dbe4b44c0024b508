#include "gameplay/ConstructionSite.h"

#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void ConstructionSite::describe(gh::TypeBuilder<ConstructionSite>& t)
{
    t.field("constructionCompletePanel", &ConstructionSite::constructionCompletePanel)
        .field("constructionCamera", &ConstructionSite::constructionCamera);
}

void ConstructionSite::onTriggerEnter(gh::SceneObject& other)
{
    // Acts once: the trigger is gone at the end of the frame, and the physics world reports no contact to
    // an object on its way out.
    if (!belongsToPlayer(other))
        return;
    setActive(constructionCompletePanel, true);
    setActive(constructionCamera, true);
    object().destroy();
}
