#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <memory>

namespace gh
{

class AudioClip;

/// Plays sounds from its object: one main clip (play, loop, stop) plus one-shots that overlap it.
/// It mixes through the engine's AudioMixer service when there is one (its volume and pitch are read
/// live while it plays); without one it still keeps its state, so tests can read what played.
class AudioSource : public Component
{
public:
    static void describe(TypeBuilder<AudioSource>& t);

    std::shared_ptr<AudioClip> clip; ///< the main clip
    float volume = 1.0f;             ///< 0 … 1
    float pitch = 1.0f;              ///< playback rate; 1 plays as recorded
    bool loop = false;               ///< the main clip repeats until stopped
    bool playOnAwake = false;        ///< plays the main clip when the component becomes enabled

    /// Plays the main clip from its start (restarting it when it plays).
    void play();
    /// Stops the main clip.
    void stop();
    /// Plays `oneShot` once at `volumeScale` × volume, over whatever plays.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// The main clip is playing (a looping clip plays until stopped; others until their end).
    [[nodiscard]] bool isPlaying() const;
    /// Seconds into the main clip.
    [[nodiscard]] float time() const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    friend struct AudioSourceAccess;

    // For the tests, through AudioSourceAccess (internal/AudioSourceAccess.h).
    [[nodiscard]] int playCount() const { return m_playCount; }
    [[nodiscard]] int oneShotCount() const { return m_oneShotCount; }

    bool m_playing = false;
    float m_time = 0.0f;
    int m_playCount = 0;
    int m_oneShotCount = 0;
};

} // namespace gh
