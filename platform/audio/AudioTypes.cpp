#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/TypeRegistry.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace gh
{

namespace
{
std::string wavPath(const AssetRegistry& assets, const std::string& name)
{
    const bool hasExtension = std::filesystem::path(name).has_extension();
    return assets.path(hasExtension ? name : name + ".wav");
}

// The maker of the built-in sound `name`, or nullptr.
SoundMaker builtInSound(const std::vector<BuiltInSound>& builtIn, const std::string& name)
{
    for (const BuiltInSound& sound : builtIn)
        if (name == sound.name)
            return sound.make;
    return nullptr;
}
} // namespace

void registerAudioTypes(TypeRegistry& types)
{
    types.add<AudioSource>("AudioSource");
}

void registerAudioAssets(AssetRegistry& assets, std::vector<BuiltInSound> builtIn)
{
    // A sound file in the assets wins over the built-in sound of the same name, which is looked up only
    // when first asked for and synthesised only as it is played or read: commands and scenes that play
    // nothing pay nothing for it.
    assets.setLoader<AudioClip>(
        [builtIn = std::move(builtIn)](AssetRegistry& registry, const std::string& name,
                                       std::string& error) -> std::shared_ptr<AudioClip>
        {
            const std::string path = wavPath(registry, name);
            std::error_code ec;
            if (std::filesystem::exists(path, ec))
                return AudioClip::loadWav(path, error);
            if (const auto make = builtInSound(builtIn, name))
                return make();
            error = "sound '" + name + "': no file " + path + " and no built-in sound of that name";
            return nullptr;
        });
}

} // namespace gh
