/*
 * Loads the shared static total from the record's gold, then shows it and hands it to the save
 * manager each frame, so other code pays gold just by changing the static.
 */
#include "gameplay/TotalScoreOpenWorld.h"

#include "gameplay/ScoreText.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

void TotalScoreOpenWorld::describe(gh::TypeBuilder<TotalScoreOpenWorld>& t)
{
    t.field("totalScoreText", &TotalScoreOpenWorld::totalScoreText)
        .staticField("totalScoreOpenWorld", &TotalScoreOpenWorld::totalScoreOpenWorld);
}

void TotalScoreOpenWorld::start()
{
    // Without a store or a record the total keeps its previous value.
    if (const SaveManager* store = SaveManager::Instance.get(); store && store->state)
        totalScoreOpenWorld = store->state->gold;
    setLabelText(totalScoreText, std::to_string(totalScoreOpenWorld));
}

void TotalScoreOpenWorld::update()
{
    setLabelText(totalScoreText, std::to_string(totalScoreOpenWorld));
    SaveManager::keepGold(totalScoreOpenWorld);
}
