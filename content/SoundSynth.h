#pragma once

#include <memory>

namespace gh
{

class AudioClip;

/// The game's built-in sounds, made by code (no sound files needed). Each clip is synthesised only when it
/// is first played or read, the longer ones a block at a time as the mixer reaches them. Loops are cut so
/// that their end joins their start; one-shots fade in and out over a few milliseconds so they do not click.
class SoundSynth
{
public:
    /// A one-second loop of a diesel idle; pitch it up with speed.
    [[nodiscard]] static std::shared_ptr<AudioClip> engineHum();
    /// A one-second loop of tyre squeal over filtered noise.
    [[nodiscard]] static std::shared_ptr<AudioClip> skid();
    /// A short low thump for collisions.
    [[nodiscard]] static std::shared_ptr<AudioClip> collisionThump();
    /// Two bright rising notes for a collected coin.
    [[nodiscard]] static std::shared_ptr<AudioClip> coinChime();
    /// A struck bell for a gas station.
    [[nodiscard]] static std::shared_ptr<AudioClip> pumpBell();
    /// An eight-second music loop (four bars at 120 beats per minute).
    [[nodiscard]] static std::shared_ptr<AudioClip> musicLoop();
};

} // namespace gh
