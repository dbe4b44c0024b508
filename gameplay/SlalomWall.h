#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class AudioSource;
}

/// A slalom gate: the truck driving through its trigger volume scores 15 points, sounds the gate sound
/// and the gate vanishes. It counts once, however many of the truck's colliders enter it.
class SlalomWall : public gh::Component
{
public:
    static constexpr int kPoints = 15;

    static void describe(gh::TypeBuilder<SlalomWall>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::AudioSource> coinSound;      ///< the gate sound; it must live on an object that outlives the gate
    gh::Handle<gh::SceneObject> levelScoreText; ///< the score label

private:
    bool m_passed = false; ///< a later contact before the gate is gone scores nothing
};
