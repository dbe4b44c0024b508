#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace gh
{

/// A sound: mono float samples at kSampleRate. Loaded from WAV or made by code; shared as an asset.
/// A clip made by code can be synthesised lazily: its length is known at once, its samples are made in
/// order, a block at a time, only when something reads them (the mixer asks for what it is about to
/// play, samples() for all of them), so a long sound never stalls the frame that starts it.
class AudioClip : public Asset
{
public:
    static constexpr int kSampleRate = 44100;

    /// Fills `out` with the samples [begin, begin + out.size()) of a clip made by code. It is called
    /// with consecutive ranges from 0 to the clip's end, each once, so it may carry state from one block
    /// to the next.
    using Synthesis = std::function<void(size_t begin, std::span<float> out)>;

    AudioClip() = default;
    explicit AudioClip(std::vector<float> samples);
    /// A clip of `length` samples made by `synthesis`, `block` samples at a time (the last block may be
    /// shorter; 0 or at least `length`: all at once, when first read). Nothing is made here.
    AudioClip(size_t length, size_t block, Synthesis synthesis);

    /// Reads a WAV file (any format SDL reads), mixed down to mono at kSampleRate; nullptr and `error`
    /// when it cannot.
    [[nodiscard]] static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error);

    /// Every sample (what is not made yet is made now). Any thread.
    [[nodiscard]] const std::vector<float>& samples() const;
    /// Makes the samples [0, end) if they are not made yet (whole blocks, so possibly a few more) and
    /// returns every sample made so far, at least min(end, sampleCount()); the mixer reads through it what
    /// it is about to play. Any thread.
    [[nodiscard]] std::span<const float> prepare(size_t end) const;
    /// How many samples are made so far (all of them for a loaded clip).
    [[nodiscard]] size_t samplesMade() const;
    /// Length in samples, known before the samples are made.
    [[nodiscard]] size_t sampleCount() const { return m_samples.size(); }
    /// Length in seconds.
    [[nodiscard]] float length() const { return static_cast<float>(m_samples.size()) / kSampleRate; }

private:
    // The samples are allocated at their full length up front and never move: a made sample is final and
    // can be read without the lock once samplesMade() covered it.
    mutable std::vector<float> m_samples;
    mutable std::mutex m_mutex;
    mutable size_t m_made = 0;
    size_t m_block = 0;
    mutable Synthesis m_synthesis;
};

} // namespace gh
