/*
 * Covers the scene with an opaque layer at start and lowers its alpha with the time since the
 * level loaded. Once the fade is over `gameStarted` is set and `update` has no more work.
 */
#include "levels/GameScene.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"

void GameScene::describe(gh::TypeBuilder<GameScene>& t)
{
    t.operation("ExitScene", &GameScene::ExitScene).readOnly("gameStarted", &GameScene::gameStarted);
}

void GameScene::start()
{
    fadeGroup = gh::Handle<gh::CanvasGroup>(scene().findComponent<gh::CanvasGroup>(true));
    if (auto* group = fadeGroup.get())
        group->alpha = 1.0f;
}

void GameScene::update()
{
    if (gameStarted)
        return;
    gh::CanvasGroup* group = fadeGroup.get();
    const float t = engine().time().timeSinceLevelLoad();
    if (t <= fadeInDurration)
    {
        // With a 2 second fade, alpha is 0.75 after 0.5 s and 0 at 2 s.
        if (group)
            group->alpha = 1.0f - t / fadeInDurration;
        return;
    }
    // Frames seldom land exactly on the end of the fade, so the remaining alpha is cleared here.
    if (group)
        group->alpha = 0.0f;
    gameStarted = true;
}

void GameScene::ExitScene()
{
    engine().time().setTimeScale(1.0f);
    engine().scenes().loadScene("Menu");
}
