#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"

/// Sets its object on the scene's generated terrain when it wakes: scenery and markers are authored by
/// their place on the map, and their height comes from the land there.
class GroundSnap : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<GroundSnap>& t) { t.field("offset", &GroundSnap::offset); }
    void awake() override;

    float offset = 0.0f; ///< metres above the ground
};
