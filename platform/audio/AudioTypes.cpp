#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSynth.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/TypeRegistry.h"

#include <filesystem>
#include <functional>
#include <utility>

namespace gh
{

namespace
{
std::string wavPath(const AssetRegistry& assets, const std::string& name)
{
    const bool hasExtension = std::filesystem::path(name).has_extension();
    return assets.path(hasExtension ? name : name + ".wav");
}
} // namespace

void registerAudioTypes(TypeRegistry& types)
{
    types.add<AudioSource>("AudioSource");
}

void registerAudioAssets(AssetRegistry& assets)
{
    assets.setLoader<AudioClip>(
        [](AssetRegistry& registry, const std::string& name, std::string& error) -> std::shared_ptr<AudioClip>
        {
            const std::string path = wavPath(registry, name);
            std::error_code ec;
            if (!std::filesystem::exists(path, ec))
            {
                error = "sound '" + name + "': no file " + path + " and no built-in sound of that name";
                return nullptr;
            }
            return AudioClip::loadWav(path, error);
        });
    const std::pair<const char*, std::function<std::shared_ptr<AudioClip>()>> builtIn[] = {
        {"sounds/engine", SoundSynth::engineHum},
        {"sounds/skid", SoundSynth::skid},
        {"sounds/collision", SoundSynth::collisionThump},
        {"sounds/coin", SoundSynth::coinChime},
        {"sounds/bell", SoundSynth::pumpBell},
        {"sounds/music", SoundSynth::musicLoop},
    };
    for (const auto& [name, make] : builtIn)
    {
        // A sound file of the same name in the assets wins over the built-in one.
        std::error_code ec;
        if (!std::filesystem::exists(wavPath(assets, name), ec))
            assets.put<AudioClip>(name, make());
    }
}

} // namespace gh
