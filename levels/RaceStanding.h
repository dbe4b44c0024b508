#pragma once

#include "levels/RaceProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <string>
#include <vector>

class CarController;
class FinishObjCollider;
class RaceManager;
class WaypointCircuit;

/// The race's standing on the HUD: the player's place (1st or 2nd, from how far each truck still has to go
/// to the finish along the circuit), the share of the lap driven, and the race clock from the green light,
/// stopped when the player's truck takes the finish. After the finish the running standing and the
/// instruments give way to the result panels, which show the player's time and the opponent's (a dash until the
/// opponent has finished).
///
/// It finds the rest of the race in its scene: the opponent and the green light from the RaceManager, the
/// race's one WaypointCircuit, the finish line's FinishObjCollider, and the active truck tagged "Player".
class RaceStanding : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<RaceStanding>& t);
    void update() override;

    std::vector<gh::Handle<gh::SceneObject>> livePanels; ///< the running standing and instruments, hidden
                                                         ///< once the player has finished
    gh::Handle<gh::SceneObject> positionText;            ///< label: "1st" or "2nd"
    gh::Handle<gh::SceneObject> progressBar;             ///< image whose fill amount is the share of the lap driven
    gh::Handle<gh::SceneObject> progressText;            ///< label: the share of the lap in whole percent
    gh::Handle<gh::SceneObject> timeText;                ///< label: the race clock
    gh::Handle<gh::SceneObject> winPlayerTime;           ///< label on the win panel: the player's time
    gh::Handle<gh::SceneObject> winOpponentTime;         ///< label on the win panel: the opponent's time
    gh::Handle<gh::SceneObject> losePlayerTime;          ///< label on the lose panel: the player's time
    gh::Handle<gh::SceneObject> loseOpponentTime;        ///< label on the lose panel: the opponent's time

    /// The player's place: a truck that has finished is ahead of one that has not, two finished trucks
    /// stand in the order they finished, else the one with less of the lap to go leads (a tie stays 1st).
    /// Times are seconds from the green light, negative while not finished.
    [[nodiscard]] static std::int32_t Place(float playerToGo, float opponentToGo, float playerTime, float opponentTime);
    /// "1st", "2nd", … for a place.
    [[nodiscard]] static std::string PlaceName(std::int32_t place);
    /// Seconds as minutes, seconds and hundredths, "m:ss.hh"; a negative time (not finished) is "—".
    [[nodiscard]] static std::string FormatTime(float seconds);

    /// The race clock now, seconds from the green light (0 before it); stops at the player's finish.
    [[nodiscard]] float RaceTime() const;
    /// Seconds from the green light to each truck's finish; negative until it has finished.
    [[nodiscard]] float PlayerTime() const { return m_playerTime; }
    [[nodiscard]] float OpponentTime() const { return m_opponentTime; }
    [[nodiscard]] bool PlayerFinished() const { return m_playerTime >= 0.0f; }
    [[nodiscard]] bool OpponentFinished() const { return m_opponentTime >= 0.0f; }
    [[nodiscard]] std::int32_t CurrentPlace() const { return m_place; }

private:
    bool findRace();
    void showResults();

    gh::Handle<RaceManager> m_manager;
    gh::Handle<FinishObjCollider> m_finish;
    gh::Handle<WaypointCircuit> m_circuit;
    gh::Handle<CarController> m_player;
    gh::Handle<gh::SceneObject> m_opponent;
    RaceProgress m_playerProgress;
    RaceProgress m_opponentProgress;
    double m_greenAt = -1.0; ///< game clock at the green light; negative before it
    float m_playerTime = -1.0f;
    float m_opponentTime = -1.0f;
    std::int32_t m_place = 1;
};
