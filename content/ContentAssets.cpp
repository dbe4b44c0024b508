/*
 * Hands the engine functions rather than finished data: each sound name maps to its synthesiser
 * and textures go through RimTextures::make, so nothing is synthesised or painted here.
 */
#include "content/ContentAssets.h"

#include "content/RimTextures.h"
#include "content/SoundSynth.h"

gh::BuiltInAssets contentAssets()
{
    gh::BuiltInAssets assets;
    assets.sounds = {
        {"sounds/engine", gh::SoundSynth::engineHum},
        {"sounds/skid", gh::SoundSynth::skid},
        {"sounds/collision", gh::SoundSynth::collisionThump},
        {"sounds/coin", gh::SoundSynth::coinChime},
        {"sounds/bell", gh::SoundSynth::pumpBell},
        {"sounds/music", gh::SoundSynth::musicLoop},
    };
    assets.textures = RimTextures::make;
    return assets;
}
