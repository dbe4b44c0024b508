#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class AudioSource;
class Label;
} // namespace gh

/// The lap line of a practice circuit. Every crossing by the player's truck counts, then the line goes
/// inactive until the checkpoint (PracticeStartCollider) re-activates it. The first crossing starts lap 1
/// and pays nothing; each later one completes a lap: 100 gold into the running total, saved at once.
class PracticeCollider : public gh::Component
{
public:
    static constexpr int kLapPay = 100; ///< gold for a completed lap

    static void describe(gh::TypeBuilder<PracticeCollider>& t);
    void start() override;
    /// Re-arms the line when the checkpoint activates it again.
    void onEnable() override;
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::Label> LapText;          ///< shows "Lap: N", the lap in progress
    gh::Handle<gh::AudioSource> moneySound; ///< the payout sound; on an object that stays active

private:
    float lapNum = 0.0f;  ///< crossings in this scene visit (whole numbers)
    bool m_armed = false; ///< several truck colliders entering in one step count as one crossing
};
