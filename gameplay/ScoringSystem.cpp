/*
 * Shows the level score at start, then polls two static flags each frame; a raised flag brings a
 * redraw, a save and its own reset.
 */
#include "gameplay/ScoringSystem.h"

#include "gameplay/Coin.h"
#include "gameplay/PachetColect.h"
#include "gameplay/ScoreText.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

void ScoringSystem::describe(gh::TypeBuilder<ScoringSystem>& t)
{
    t.field("levelScoreText", &ScoringSystem::levelScoreText).staticField("levelScore", &ScoringSystem::levelScore);
}

void ScoringSystem::start()
{
    showScore();
}

void ScoringSystem::update()
{
    refreshOn(PachetColect::obiectPicat);
    refreshOn(Coin::banCules);
}

void ScoringSystem::showScore()
{
    setLabelText(levelScoreText, kCaption + std::to_string(levelScore));
}

void ScoringSystem::refreshOn(bool& flag)
{
    if (!flag)
        return;
    showScore();
    SaveManager::saveProgress();
    // Lowering the flag makes one event cost one save; left up, it would save every frame.
    flag = false;
}
