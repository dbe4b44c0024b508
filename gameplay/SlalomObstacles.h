#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class AudioSource;
}

/// A slalom obstacle (a cone, a barrel, a barrier): the truck touching its trigger volume loses 10
/// points, sounds the penalty and the obstacle vanishes. The score is noted as the record's slalom score
/// (`level1Gold`, not saved here). It counts once, however many of the truck's colliders touch it.
class SlalomObstacles : public gh::Component
{
public:
    static constexpr int kPenalty = 10;

    static void describe(gh::TypeBuilder<SlalomObstacles>& t);
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::AudioSource> wrongSound;     ///< the penalty sound; it must outlive the obstacle
    gh::Handle<gh::SceneObject> levelScoreText; ///< the score label

private:
    bool m_hit = false; ///< a later contact before the obstacle is gone costs nothing
};
