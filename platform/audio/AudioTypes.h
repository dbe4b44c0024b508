#pragma once

#include <memory>
#include <vector>

namespace gh
{

class AssetRegistry;
class AudioClip;
class TypeRegistry;

/// Returns a clip made by code; its samples are synthesised as they are first read.
using SoundMaker = std::shared_ptr<AudioClip> (*)();

/// A sound made by code under an asset name ("sounds/engine").
struct BuiltInSound
{
    const char* name = "";
    SoundMaker make = nullptr;
};

/// Registers AudioSource.
void registerAudioTypes(TypeRegistry& types);

/// Lets scenes name sounds: "sounds/NAME" is read from assets/sounds/NAME.wav when that file exists;
/// otherwise the game's `builtIn` sounds answer to their names.
void registerAudioAssets(AssetRegistry& assets, std::vector<BuiltInSound> builtIn = {});

} // namespace gh
