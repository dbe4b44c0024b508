/*
 * Counts the player's colliders inside this volume, raising the shared flag at the first entry and
 * lowering it when the last one leaves.
 */
#include "gameplay/GasStationBox.h"

#include "gameplay/PlayerTag.h"
#include "platform/reflect/TypeBuilder.h"

void GasStationBox::describe(gh::TypeBuilder<GasStationBox>& t)
{
    t.staticField("charging", &GasStationBox::charging);
}

void GasStationBox::start()
{
    // The flag is static, so a value left up by an earlier scene would otherwise carry over.
    charging = false;
}

void GasStationBox::onTriggerEnter(gh::SceneObject& other)
{
    if (!belongsToPlayer(other))
        return;
    if (m_playerContacts++ == 0)
        charging = true;
}

void GasStationBox::onTriggerExit(gh::SceneObject& other)
{
    if (!belongsToPlayer(other) || m_playerContacts == 0)
        return;
    if (--m_playerContacts == 0)
        charging = false;
}
