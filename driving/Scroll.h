#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Scrolls the main texture of its object's own material copy vertically with the game clock (water,
/// conveyor belts); only this object scrolls.
class Scroll : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<Scroll>& t);
    void update() override;

    float speed = 0.05f; ///< texture lengths per second of game time
};
