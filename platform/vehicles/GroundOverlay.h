#pragma once

#include "platform/core/Component.h"
#include "platform/physics/GroundSurface.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{

/// Lays the ground under the meshes this object and its children draw as `surface` for the wheels: a road
/// ribbon drawn just above grass terrain grips as asphalt. Only upward-facing triangles count (a barrier's
/// walls do not). The area is taken when the component starts, after the meshes were built at wake.
class GroundOverlay : public Component
{
public:
    static void describe(TypeBuilder<GroundOverlay>& t);

    GroundSurface surface = GroundSurface::Asphalt;

    void start() override;
    void onDestroy() override;

private:
    int m_id = 0;
};

} // namespace gh
