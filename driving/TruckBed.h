#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>

/// The load space of a truck's bed, as its prefab gives it: where a load stands on the bed floor and how
/// much room the bed's walls leave, in the truck's axes (+z forward). The walls themselves are the truck's
/// colliders; this says where cargo goes between them.
class TruckBed : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<TruckBed>& t);

    glm::vec3 floorCenter{0.0f}; ///< middle of the floor's top face, metres
    glm::vec2 innerSize{0.0f};   ///< room between the walls: x across, y along the truck, metres (> 0)
    float wallHeight = 0.0f;     ///< height of the walls above the floor's top, metres (≥ 0)
};
