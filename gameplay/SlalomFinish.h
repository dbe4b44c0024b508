#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The finish of a slalom course. The truck entering its trigger volume ends the run: time stops, the
/// finish panel shows the run's score and the new gold total, the score is noted as the record's slalom
/// score (`level1Gold`) and paid into the running gold total, which is saved as the player's gold at
/// once. It pays only if the run has not ended already (by a finish or by the clock).
class SlalomFinish : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<SlalomFinish>& t);
    void start() override;
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> FinishPanel;    ///< the finish panel
    gh::Handle<gh::SceneObject> totalScoreText; ///< the panel's gold total label
    gh::Handle<gh::SceneObject> levelScoreText; ///< the panel's score label
};
