/*
 * Decides a race by the order of trigger entries. `num` remembers that the opponent came first,
 * and `m_decided` locks the result once a panel is up. The two entered flags are kept apart from
 * that result.
 */
#include "levels/FinishObjCollider.h"

#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void FinishObjCollider::describe(gh::TypeBuilder<FinishObjCollider>& t)
{
    t.field("winPanelLong", &FinishObjCollider::winPanelLong)
        .field("losePanel", &FinishObjCollider::losePanel)
        .field("raceMusic", &FinishObjCollider::raceMusic)
        .field("opponent", &FinishObjCollider::opponent)
        .readOnly("num", &FinishObjCollider::num);
}

void FinishObjCollider::start()
{
    setActive(winPanelLong, false);
    setActive(losePanel, false);
}

void FinishObjCollider::onTriggerEnter(gh::SceneObject& other)
{
    const bool player = belongsToPlayer(other);
    // Recorded ahead of the early return, so a truck arriving after the decision still counts as
    // finished.
    m_playerEntered = m_playerEntered || player;
    m_opponentEntered = m_opponentEntered || (!player && belongsTo(other, opponent.get()));
    if (m_decided)
        return;
    if (player && num != 1)
    {
        setActive(raceMusic, false);
        setActive(winPanelLong, true);
        m_decided = true;
        return;
    }
    // The opponent's entry shows nothing by itself; the lose panel waits until the player arrives
    // too.
    if (!player && num == 0 && belongsTo(other, opponent.get()))
        num = 1;
    if (player && num == 1)
    {
        setActive(raceMusic, false);
        setActive(losePanel, true);
        m_decided = true;
    }
}
