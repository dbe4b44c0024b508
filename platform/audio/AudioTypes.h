#pragma once

namespace gh
{

class AssetRegistry;
class TypeRegistry;

/// Registers AudioSource.
void registerAudioTypes(TypeRegistry& types);

/// Lets scenes name sounds: "sounds/NAME" is read from assets/sounds/NAME.wav when that file exists;
/// otherwise the built-in sounds answer to "sounds/engine", "sounds/skid", "sounds/collision",
/// "sounds/coin", "sounds/bell" and "sounds/music".
void registerAudioAssets(AssetRegistry& assets);

} // namespace gh
