#include "gameplay/ConstructionSite.h"

#include "gameplay/PlayerTag.h"

void ConstructionSite::describe(gh::TypeBuilder<ConstructionSite>& t)
{
    t.field("constructionCompletePanel", &ConstructionSite::constructionCompletePanel)
        .field("constructionCamera", &ConstructionSite::constructionCamera);
}

void ConstructionSite::onTriggerEnter(gh::SceneObject& other)
{
    if (m_reached || !belongsToPlayer(other))
        return;
    m_reached = true;
    setActive(constructionCompletePanel, true);
    setActive(constructionCamera, true);
    object().destroy();
}
