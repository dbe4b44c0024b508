#pragma once

#include "platform/audio/AudioTypes.h"
#include "platform/render/RenderTypes.h"

#include <vector>

namespace gh
{

class AssetRegistry;
class SceneFileReader;
class TypeRegistry;

/// What a game makes by code for the asset loaders; a file of the same name in the assets wins.
struct BuiltInAssets
{
    std::vector<BuiltInSound> sounds; ///< sounds by asset name
    TextureMaker textures;            ///< textures by asset name, after the engine's own painted ones
};

/// Registers every engine subsystem's components, asset loaders and scene sections; `builtIn` are the
/// game's sounds and textures made by code.
void registerPlatformTypes(TypeRegistry& types, AssetRegistry& assets, SceneFileReader& reader,
                           const BuiltInAssets& builtIn = {});

} // namespace gh
