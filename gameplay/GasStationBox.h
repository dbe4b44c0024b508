#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// A gas station's volume: `charging` is up while the player's truck is inside it. All stations share
/// the one flag, so leaving any of two overlapping stations lowers it.
class GasStationBox : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<GasStationBox>& t);
    void start() override;
    void onTriggerEnter(gh::SceneObject& other) override;
    void onTriggerExit(gh::SceneObject& other) override;

    /// The player's truck is inside a gas-station volume.
    static inline bool charging = false;

private:
    /// The player's colliders inside this volume: several colliders of one truck count as one entry.
    int m_playerContacts = 0;
};
