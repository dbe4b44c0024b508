#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gh
{

class AudioClip;
class AudioSource;

/// One sound that started playing (what tests and diagnostics read).
struct PlayRecord
{
    std::string clip;    ///< the clip's asset name ("" for clips made by code and not registered)
    float volume = 1.0f; ///< the source's volume times the one-shot's scale, when it started
    bool oneShot = false;
    bool loop = false;
};

/// The mixer, an engine system and an engine service: every playing source's clip, resampled by its
/// pitch and scaled by its volume and the master volume, summed into one mono stream. At the end of each
/// frame it mixes that frame's share: with an SDL audio device open, enough to keep the device's queue
/// about kDeviceLead frames ahead; without one (headless, tests, no device) it mixes exactly the frame's
/// length into a silent device, so what played can still be read back. Main thread only.
class AudioMixer : public EngineSystem
{
public:
    static constexpr int kDeviceLead = 4096; ///< sample frames kept queued on a real device (≈ 93 ms)
    static constexpr size_t kPlayedKept = 1024;

    AudioMixer() = default;
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens SDL's default output (stereo float at the clip rate); false and `error` when there is none,
    /// and the mixer stays on its silent device.
    [[nodiscard]] bool openDevice(std::string& error);
    void closeDevice();
    [[nodiscard]] bool hasDevice() const { return m_device != 0; }
    /// SDL's id of the open output (0 on the silent device), to recognise its removal.
    [[nodiscard]] std::uint32_t deviceId() const { return m_device; }

    /// Holds every sound where it is, silent, while the game is in the background; false lets them go on.
    void setMuted(bool muted);
    [[nodiscard]] bool muted() const { return m_muted; }

    /// Scales everything that plays, 0 … 1.
    void setMasterVolume(float volume);
    [[nodiscard]] float masterVolume() const { return m_masterVolume; }

    /// (Re)starts the source's main clip from its beginning.
    void play(AudioSource& source);
    /// Stops the source's main clip (its one-shots play on).
    void stop(AudioSource& source);
    /// Whether the source's main clip is playing.
    [[nodiscard]] bool isPlaying(const AudioSource& source) const;
    /// Seconds into the source's main clip (0 when it does not play).
    [[nodiscard]] float time(const AudioSource& source) const;
    /// Plays `clip` once from the source at the source's volume times `volumeScale`.
    void playOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
    /// Stops everything.
    void stopAll();
    /// Sounds playing now (main clips and one-shots).
    [[nodiscard]] size_t voiceCount() const { return m_voices.size(); }

    /// Mixes `frames` sample frames now (the frame hook calls it); the result is lastMix().
    void mix(int frames);
    /// The mono samples of the last mix, after the master volume, clamped to −1 … 1.
    [[nodiscard]] const std::vector<float>& lastMix() const { return m_lastMix; }
    /// Sample frames mixed since the mixer was made.
    [[nodiscard]] std::int64_t framesMixed() const { return m_framesMixed; }
    /// What started playing, oldest first (the last kPlayedKept).
    [[nodiscard]] const std::vector<PlayRecord>& played() const { return m_played; }
    void clearPlayed() { m_played.clear(); }

    void endFrame(Engine& engine) override;

private:
    struct Voice
    {
        Handle<AudioSource> owner;
        std::shared_ptr<AudioClip> clip;
        double position = 0.0; // in samples of the clip
        float volumeScale = 1.0f;
        bool main = false;
    };

    void record(const AudioClip& clip, float volume, bool oneShot, bool loop);
    /// Adds one voice into m_lastMix; false when it has ended.
    bool mixVoice(Voice& voice, int frames);
    [[nodiscard]] const Voice* mainVoice(const AudioSource& source) const;

    std::vector<Voice> m_voices;
    std::vector<float> m_lastMix;
    std::vector<float> m_stereo;
    std::vector<PlayRecord> m_played;
    float m_masterVolume = 1.0f;
    bool m_muted = false;
    double m_owedFrames = 0.0;
    std::int64_t m_framesMixed = 0;
    std::uint32_t m_device = 0;
};

} // namespace gh
