#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace gh
{

/// A sound: mono float samples at kSampleRate. Loaded from WAV or made by code; shared as an asset.
class AudioClip : public Asset
{
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;
    explicit AudioClip(std::vector<float> samples) : m_samples(std::move(samples)) {}

    /// Reads a WAV file (any format SDL reads), mixed down to mono at kSampleRate; nullptr and `error`
    /// when it cannot.
    [[nodiscard]] static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error);

    [[nodiscard]] const std::vector<float>& samples() const { return m_samples; }
    /// Length in seconds.
    [[nodiscard]] float length() const { return static_cast<float>(m_samples.size()) / kSampleRate; }

private:
    std::vector<float> m_samples;
};

} // namespace gh
