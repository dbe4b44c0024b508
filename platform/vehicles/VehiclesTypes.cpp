/*
 * Adds the vehicle component classes to the type registry, each under a string equal to its class
 * name.
 */
#include "platform/vehicles/VehiclesTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/vehicles/CameraRig.h"
#include "platform/vehicles/GroundOverlay.h"
#include "platform/vehicles/WheelEffects.h"

namespace gh
{

void registerVehiclesTypes(TypeRegistry& types)
{
    types.add<WheelEffects>("WheelEffects");
    types.add<CameraRig>("CameraRig");
    types.add<GroundOverlay>("GroundOverlay");
}

} // namespace gh
