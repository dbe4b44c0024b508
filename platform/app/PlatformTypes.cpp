/*
 * Fans one call out to the registration functions of the engine's subsystems, which fill the type
 * registry, asset registry and scene reader the caller passes in.
 */
#include "platform/app/PlatformTypes.h"

#include "platform/ads/AdsTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/input/InputTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehiclesTypes.h"

namespace gh
{

void registerPlatformTypes(TypeRegistry& types, AssetRegistry& assets, SceneFileReader& reader,
                           const BuiltInAssets& builtIn)
{
    registerPhysicsTypes(types);
    registerRenderTypes(types);
    // `builtIn` is split by kind: its textures go here, its sounds to registerAudioAssets.
    registerRenderAssets(assets, builtIn.textures);
    registerRenderSections(reader);
    registerUiTypes(types);
    registerInputTypes(types);
    registerAudioTypes(types);
    registerAudioAssets(assets, builtIn.sounds);
    registerVehiclesTypes(types);
    registerAdsTypes(types);
}

} // namespace gh
