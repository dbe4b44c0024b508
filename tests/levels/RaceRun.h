#pragma once

// Runs one race of the real game headless, with the player's truck on the computer driver beside the
// opponent, and reports what each truck did: whether it moved before the green light, when it crossed the
// finish line, and its longest spell without progress along the circuit. Shared by the race tests and the
// race pace benchmark.
#include "app/GameSetup.h"
#include "driving/ComputerDriver.h"
#include "driving/WaypointCircuit.h"
#include "gameplay/PlayerTag.h"
#include "levels/FinishObjCollider.h"
#include "levels/RaceManager.h"
#include "platform/core/Scene.h"
#include "progress/SaveState.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <unistd.h>

namespace race_run
{

/// What one truck did in a race. Times are seconds of game time from the green light.
struct TruckRun
{
    bool movedBeforeGreen = false;
    float finishTime = -1.0f;  ///< first entry into the finish trigger after most of a lap; -1: never
    float longestStall = 0.0f; ///< longest game time between the finish-bound gains of 1 m along the circuit
    float distance = 0.0f;     ///< metres along the circuit at the end of the run
};

struct RaceResult
{
    bool loaded = false;
    TruckRun player;
    TruckRun opponent;
    bool winPanel = false;
    bool losePanel = false;
};

/// Notes when each truck enters the finish line's trigger (added beside the FinishObjCollider).
class FinishWatch : public gh::Component
{
public:
    gh::SceneObject* player = nullptr;
    gh::SceneObject* opponent = nullptr;
    bool playerEntered = false;
    bool opponentEntered = false;

    void onTriggerEnter(gh::SceneObject& other) override
    {
        if (player && belongsTo(other, player))
            playerEntered = true;
        if (opponent && belongsTo(other, opponent))
            opponentEntered = true;
    }
};

/// Follows one truck's progress along the circuit and its finish.
struct Follower
{
    gh::SceneObject* truck = nullptr;
    ComputerDriver* driver = nullptr;
    glm::vec2 startPosition{};
    float best = 0.0f;
    double bestAt = 0.0;

    void begin()
    {
        const glm::vec3 p = truck->transform().position();
        startPosition = {p.x, p.z};
    }
    void beforeGreen(TruckRun& run) const
    {
        const glm::vec3 p = truck->transform().position();
        if (glm::distance(glm::vec2(p.x, p.z), startPosition) > 0.25f)
            run.movedBeforeGreen = true;
    }
    void racing(TruckRun& run, double now, double green, bool entered, float lapLength)
    {
        if (run.finishTime >= 0.0f)
            return;
        const float progress = driver->Progress();
        if (progress > best + 1.0f)
        {
            best = progress;
            bestAt = now;
        }
        run.longestStall = std::max(run.longestStall, static_cast<float>(now - bestAt));
        run.distance = progress;
        if (entered && progress > lapLength * 0.5f)
            run.finishTime = static_cast<float>(now - green);
    }
};

/// Changes the drivers before the race (the player's, the opponent's), e.g. to try another pace.
using DriverSetUp = std::function<void(ComputerDriver& player, ComputerDriver& opponent)>;

/// Runs race `race` (1 … 8) with truck `truck` (1 … 17) on the computer driver for at most `limit`
/// seconds after the green light, or until both trucks have finished.
inline RaceResult runRace(int race, int truck, float limit = 200.0f, const DriverSetUp& setUp = {})
{
    RaceResult result;
    const std::string scene = "Race" + std::to_string(race);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("gh_race_" + std::to_string(::getpid()) + "_" + scene + "_" + std::to_string(truck));
    gh::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.assetDir = GEARHAUL_SOURCE_DIR "/assets";
    options.choice = truck;
    SaveState::settingsbutton = 0;
    {
        gh::GameApp app(options, gameHooks());
        if (!app.start())
            return result;
        gh::Engine& engine = app.engine();
        engine.log().setEcho(false);
        engine.scenes().loadSceneNow(scene);
        engine.runFrame(gh::Time::kHeadlessFrame);
        gh::Scene& level = engine.activeScene();
        Follower player{level.findObject("Truck" + std::to_string(truck))};
        Follower opponent{level.findObject("Opponent")};
        auto* manager = level.findComponent<RaceManager>();
        auto* finish = level.findComponent<FinishObjCollider>();
        if (!player.truck || !opponent.truck || !manager || !finish)
            return result;
        player.driver = player.truck->getComponent<ComputerDriver>();
        opponent.driver = opponent.truck->getComponent<ComputerDriver>();
        if (!player.driver || !opponent.driver || !player.driver->circuit)
            return result;
        result.loaded = true;
        if (setUp)
            setUp(*player.driver, *opponent.driver);
        const float lapLength = player.driver->circuit->Length();
        auto& watch = finish->object().addComponent<FinishWatch>();
        watch.player = player.truck;
        watch.opponent = opponent.truck;
        player.driver->setEnabled(true);
        // Let both trucks settle on their wheels before watching for a start before the green light.
        for (int i = 0; i < 30; ++i)
            engine.runFrame(gh::Time::kHeadlessFrame);
        player.begin();
        opponent.begin();
        while (!manager->verde || !manager->verde->activeInHierarchy())
        {
            engine.runFrame(gh::Time::kHeadlessFrame);
            player.beforeGreen(result.player);
            opponent.beforeGreen(result.opponent);
            if (engine.time().timeSinceLevelLoad() > 10.0f)
                return result;
        }
        const double green = engine.time().time();
        player.bestAt = opponent.bestAt = green;
        while (engine.time().time() - green < limit &&
               (result.player.finishTime < 0.0f || result.opponent.finishTime < 0.0f))
        {
            engine.runFrame(gh::Time::kHeadlessFrame);
            const double now = engine.time().time();
            player.racing(result.player, now, green, watch.playerEntered, lapLength);
            opponent.racing(result.opponent, now, green, watch.opponentEntered, lapLength);
            watch.playerEntered = watch.opponentEntered = false;
        }
        result.winPanel = finish->winPanelLong && finish->winPanelLong->activeSelf();
        result.losePanel = finish->losePanel && finish->losePanel->activeSelf();
    }
    std::filesystem::remove_all(data);
    return result;
}

} // namespace race_run
