/*
 * Counts a lap when the player's truck enters and then switches its own object off; being enabled
 * again arms it for the next pass. From the second pass on, each one also pays into the shared
 * gold total and stores it.
 */
#include "gameplay/PracticeCollider.h"

#include "gameplay/PlayerTag.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Label.h"
#include "progress/SaveManager.h"

#include <string>

namespace
{
void showLap(const gh::Handle<gh::Label>& text, float lap)
{
    if (gh::Label* label = text.get())
        label->text = "Lap: " + std::to_string(static_cast<int>(lap));
}
} // namespace

void PracticeCollider::describe(gh::TypeBuilder<PracticeCollider>& t)
{
    t.field("LapText", &PracticeCollider::LapText)
        .field("moneySound", &PracticeCollider::moneySound)
        .readOnly("lapNum", &PracticeCollider::lapNum);
}

void PracticeCollider::start()
{
    lapNum = 0.0f;
    showLap(LapText, 1.0f);
}

void PracticeCollider::onEnable()
{
    m_armed = true;
}

void PracticeCollider::onTriggerEnter(gh::SceneObject& other)
{
    if (!m_armed || !belongsToPlayer(other))
        return;
    // Cleared at once, so that further colliders of the same truck do not count as extra laps.
    m_armed = false;
    lapNum += 1.0f;
    // The first pass makes lapNum 1 and pays nothing, leaving the "Lap: 1" from start(); the
    // second makes it 2, shows "Lap: 2" and pays.
    if (lapNum >= 2.0f)
    {
        if (gh::AudioSource* sound = moneySound.get())
            sound->play();
        showLap(LapText, lapNum);
        TotalScoreOpenWorld::totalScoreOpenWorld += kLapPay;
        // Into the saved gold now: leaving the scene before the total-score display's next frame keeps it.
        SaveManager::keepGold(TotalScoreOpenWorld::totalScoreOpenWorld);
    }
    object().setActive(false);
}
