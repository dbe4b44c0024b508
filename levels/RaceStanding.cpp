/*
 * Keeps the race's place, progress and clock and writes them to the HUD labels. Each update()
 * first finds the race's objects, then feeds both trucks' circuit positions to a RaceProgress,
 * records the green light and finish times, and derives the place from them. The labels come last,
 * so they show the values of the same update. A negative time means "not yet" throughout, for the
 * green light as well as for both finishes.
 */
#include "levels/RaceStanding.h"

#include "driving/CarController.h"
#include "driving/WaypointCircuit.h"
#include "gameplay/PlayerTag.h"
#include "gameplay/ScoreText.h"
#include "levels/FinishObjCollider.h"
#include "levels/RaceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const char* const kDash = "\xE2\x80\x94"; // an em dash: no time yet

glm::vec3 positionOf(const gh::SceneObject& o)
{
    return o.transform().position();
}
} // namespace

void RaceStanding::describe(gh::TypeBuilder<RaceStanding>& t)
{
    t.field("livePanels", &RaceStanding::livePanels)
        .field("positionText", &RaceStanding::positionText)
        .field("progressBar", &RaceStanding::progressBar)
        .field("progressText", &RaceStanding::progressText)
        .field("timeText", &RaceStanding::timeText)
        .field("winPlayerTime", &RaceStanding::winPlayerTime)
        .field("winOpponentTime", &RaceStanding::winOpponentTime)
        .field("losePlayerTime", &RaceStanding::losePlayerTime)
        .field("loseOpponentTime", &RaceStanding::loseOpponentTime)
        .property("raceTime", &RaceStanding::RaceTime)
        .property("playerTime", &RaceStanding::PlayerTime)
        .property("opponentTime", &RaceStanding::OpponentTime)
        .property("playerFinished", &RaceStanding::PlayerFinished)
        .property("opponentFinished", &RaceStanding::OpponentFinished)
        .property("place", &RaceStanding::CurrentPlace);
}

// The finish times outrank the distances, so a truck that has finished stays ahead even if its
// measured distance still falls a little short.
std::int32_t RaceStanding::Place(float playerToGo, float opponentToGo, float playerTime, float opponentTime)
{
    const bool playerDone = playerTime >= 0.0f;
    const bool opponentDone = opponentTime >= 0.0f;
    if (playerDone && opponentDone)
        return playerTime <= opponentTime ? 1 : 2;
    if (playerDone || opponentDone)
        return playerDone ? 1 : 2;
    return playerToGo <= opponentToGo ? 1 : 2;
}

std::string RaceStanding::PlaceName(std::int32_t place)
{
    // The last two digits decide first, because 11 to 13 take "th" in every hundred: 12 gives
    // "12th" and 112 gives "112th", but 22 gives "22nd".
    const std::int32_t lastTwo = place % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13)
    {
        if (place % 10 == 1)
            suffix = "st";
        else if (place % 10 == 2)
            suffix = "nd";
        else if (place % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

std::string RaceStanding::FormatTime(float seconds)
{
    if (seconds < 0.0f)
        return kDash;
    // Rounding to whole hundredths before splitting lets the carry reach the minutes: 59.999
    // becomes 6000 and prints "1:00.00", not "0:60.00". Likewise 83.456 becomes 8346 and prints
    // "1:23.46".
    const long hundredths = std::lround(static_cast<double>(seconds) * 100.0);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
    return text;
}

float RaceStanding::RaceTime() const
{
    // The recorded finish is checked first, which is what freezes the clock for the player while
    // the opponent may still be driving.
    if (m_playerTime >= 0.0f)
        return m_playerTime;
    if (m_greenAt < 0.0)
        return 0.0f;
    // The subtraction is done in double and only the small difference is narrowed, so a
    // long-running game clock costs no precision.
    return static_cast<float>(engine().time().time() - m_greenAt);
}

// Looks up only the handles still empty, so it can be called every update and picks up objects
// that appear later. The finish line may stay missing: the standing then runs on distance alone
// and no finish time is recorded.
bool RaceStanding::findRace()
{
    if (!m_manager)
        if (auto* manager = scene().findComponent<RaceManager>())
            m_manager = gh::Handle<RaceManager>(manager);
    if (!m_finish)
        if (auto* finish = scene().findComponent<FinishObjCollider>())
            m_finish = gh::Handle<FinishObjCollider>(finish);
    // The opponent comes from the manager, so this has to follow the manager's lookup.
    if (!m_opponent && m_manager)
        m_opponent = m_manager->truck1Oponent;
    if (!m_circuit)
        if (auto* circuit = scene().findComponent<WaypointCircuit>())
            m_circuit = gh::Handle<WaypointCircuit>(circuit);
    if (!m_player)
        if (CarController* car = findOnPlayer<CarController>(scene()))
            m_player = gh::Handle<CarController>(car);
    return m_manager && m_circuit && m_player && m_opponent;
}

void RaceStanding::update()
{
    if (!findRace())
        return;
    const WaypointCircuit& circuit = *m_circuit;
    const gh::SceneObject& player = m_player->object();
    const gh::SceneObject& opponent = *m_opponent;
    // Runs once, on the first update with the whole race found. If the circuit's length is still
    // 0, started() stays false and the next update tries again.
    if (!m_playerProgress.started())
    {
        // The finish line's place on the circuit; without one, the lap ends where it began.
        const float length = circuit.Length();
        const float playerStart = circuit.Project(positionOf(player));
        const float opponentStart = circuit.Project(positionOf(opponent));
        const auto finishAt = [&](float start)
        { return m_finish ? circuit.Project(positionOf(m_finish->object())) : start; };
        // Each truck's lap runs from its own starting place to the shared finish. One that starts
        // 10 m further on has a lap 10 m shorter, so comparing the metres to go compares real
        // positions on the road.
        m_playerProgress.begin(length, playerStart, finishAt(playerStart));
        m_opponentProgress.begin(length, opponentStart, finishAt(opponentStart));
    }
    // Reading every update keeps each step well under half the loop, which follow() needs to tell
    // forward from backward.
    m_playerProgress.follow(circuit.Project(positionOf(player)));
    m_opponentProgress.follow(circuit.Project(positionOf(opponent)));

    const double now = engine().time().time();
    // The clock starts at the first update that sees the green light active, and later updates
    // keep that moment.
    if (m_greenAt < 0.0)
        if (gh::SceneObject* green = m_manager->verde.get(); green && green->activeInHierarchy())
            m_greenAt = now;
    if (m_greenAt >= 0.0 && m_finish)
    {
        const auto elapsed = static_cast<float>(now - m_greenAt);
        // Each finish is written once, while its time is still negative; otherwise the time would
        // keep growing after the truck had crossed. The opponent's is taken separately and may
        // come after the player's.
        if (m_playerTime < 0.0f && m_finish->PlayerFinished())
            m_playerTime = elapsed;
        if (m_opponentTime < 0.0f && m_finish->OpponentFinished())
            m_opponentTime = elapsed;
    }

    // The result panel takes over from the running standing.
    if (m_playerTime >= 0.0f)
        for (const auto& panel : livePanels)
            setActive(panel, false);
    m_place = Place(m_playerProgress.toGo(), m_opponentProgress.toGo(), m_playerTime, m_opponentTime);
    setLabelText(positionText, PlaceName(m_place));
    // A recorded finish counts as the full lap, so the bar ends full even when the measured
    // distance stops slightly short.
    const float share = m_playerTime >= 0.0f ? 1.0f : m_playerProgress.fraction();
    if (gh::SceneObject* o = progressBar.get())
        if (auto* image = o->getComponent<gh::Image>())
            image->fillAmount = share;
    // Rounded down, so 99.6 percent still reads "99%" and "100%" waits for the full lap.
    setLabelText(progressText, std::to_string(static_cast<int>(std::floor(share * 100.0f))) + "%");
    setLabelText(timeText, FormatTime(RaceTime()));
    showResults();
}

// Written on every update, whether or not a result panel is open, so the opponent's dash turns
// into a time if that truck finishes after the player. The win and lose panels get the same two
// texts.
void RaceStanding::showResults()
{
    const std::string mine = "YOUR TIME  " + FormatTime(m_playerTime);
    const std::string theirs = "OPPONENT  " + FormatTime(m_opponentTime);
    setLabelText(winPlayerTime, mine);
    setLabelText(losePlayerTime, mine);
    setLabelText(winOpponentTime, theirs);
    setLabelText(loseOpponentTime, theirs);
}
