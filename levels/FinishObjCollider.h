#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The finish line of a race: whoever enters its trigger first decides the race. The player entering
/// before the opponent shows the win panel; after it, the lose panel. The first outcome stands.
class FinishObjCollider : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<FinishObjCollider>& t);
    void start() override;
    void onTriggerEnter(gh::SceneObject& other) override;

    gh::Handle<gh::SceneObject> winPanelLong;
    gh::Handle<gh::SceneObject> losePanel;
    gh::Handle<gh::SceneObject> raceMusic;
    /// The opponent truck: the only other vehicle that can take the finish (debris and props cannot).
    gh::Handle<gh::SceneObject> opponent;

    /// Whether each truck has entered the finish, whatever the race's outcome (for the race clock).
    [[nodiscard]] bool PlayerFinished() const { return m_playerEntered; }
    [[nodiscard]] bool OpponentFinished() const { return m_opponentEntered; }

private:
    int num = 0;            ///< 1 once the opponent has entered the finish first
    bool m_decided = false; ///< a panel has been shown; later entries change nothing
    bool m_playerEntered = false;
    bool m_opponentEntered = false;
};
