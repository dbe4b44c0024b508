#include "content/SoundSynth.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace gh
{

namespace
{
constexpr float kTwoPi = 6.28318530718f;
constexpr float kRate = static_cast<float>(AudioClip::kSampleRate);
// Samples made at a time by the sounds synthesised in order: about 23 ms of sound, well under a
// millisecond of work, so the mixer's first request is cheap.
constexpr size_t kBlock = 1024;

size_t samplesIn(float seconds)
{
    return static_cast<size_t>(seconds * kRate);
}

// The gain of short ramps at both ends of a one-shot of `length` samples, at sample `i`.
float endRamp(size_t i, size_t length, float seconds = 0.004f)
{
    const size_t n = std::min(length / 2, static_cast<size_t>(seconds * kRate));
    if (i < n)
        return static_cast<float>(i) / static_cast<float>(n);
    if (length - 1 - i < n)
        return static_cast<float>(length - 1 - i) / static_cast<float>(n);
    return 1.0f;
}

// A repeatable noise source (the same sounds on every run).
class Noise
{
public:
    float next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t m_state = 0x9E3779B9u;
};

// A clip of `length` samples whose sample i is `voice(i)` (clamped), made kBlock samples at a time.
// `voice` is called once per sample, in order, so it may keep state.
template <typename Voice> std::shared_ptr<AudioClip> inOrder(size_t length, Voice voice)
{
    return std::make_shared<AudioClip>(length, kBlock,
                                       [voice](size_t begin, std::span<float> out) mutable
                                       {
                                           for (size_t k = 0; k < out.size(); ++k)
                                               out[k] = std::clamp(voice(begin + k), -1.0f, 1.0f);
                                       });
}

float midiToHz(int note)
{
    return 440.0f * std::exp2((note - 69) / 12.0f);
}

// The skid loop before its seam is cross-faded: band-limited hiss under a wobbling squeal.
std::vector<float> rawSkid(size_t length)
{
    std::vector<float> s(length);
    Noise noise;
    float low = 0.0f, high = 0.0f;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const float t = static_cast<float>(i) / kRate;
        // Band-limited hiss: a low-pass of the noise minus a slower low-pass.
        const float n = noise.next();
        low += 0.25f * (n - low);
        high += 0.02f * (n - high);
        const float hiss = low - high;
        // The squeal wobbles four times a second around 900 Hz; its phase is whole at the loop's end.
        const float phase = kTwoPi * (900.0f * t + 6.0f * std::sin(kTwoPi * 4.0f * t) / kTwoPi);
        s[i] = 0.35f * hiss + 0.18f * std::sin(phase);
    }
    return s;
}
} // namespace

std::shared_ptr<AudioClip> SoundSynth::engineHum()
{
    // Whole numbers of cycles in one second, so the loop joins seamlessly.
    return inOrder(samplesIn(1.0f),
                   [](size_t i)
                   {
                       const float harmonics[] = {1.0f, 0.5f, 0.3f, 0.15f, 0.08f};
                       const float t = static_cast<float>(i) / kRate;
                       float v = 0.0f;
                       for (int h = 0; h < 5; ++h)
                           v += harmonics[h] * std::sin(kTwoPi * 50.0f * static_cast<float>(h + 1) * t);
                       const float firing = 1.0f + 0.3f * std::sin(kTwoPi * 25.0f * t);
                       return 0.3f * v * firing / 2.0f;
                   });
}

std::shared_ptr<AudioClip> SoundSynth::skid()
{
    // The seam's cross-fade mixes the loop's end into its start, so this one is made whole when first read.
    constexpr size_t kFade = 2000;
    const size_t raw = samplesIn(1.0f);
    return std::make_shared<AudioClip>(raw - kFade, 0,
                                       [raw](size_t, std::span<float> out)
                                       {
                                           std::vector<float> s = rawSkid(raw);
                                           for (size_t i = 0; i < kFade; ++i)
                                           {
                                               const float g = static_cast<float>(i) / kFade;
                                               s[i] = s[i] * g + s[s.size() - kFade + i] * (1.0f - g);
                                           }
                                           for (size_t i = 0; i < out.size(); ++i)
                                               out[i] = std::clamp(s[i], -1.0f, 1.0f);
                                       });
}

std::shared_ptr<AudioClip> SoundSynth::collisionThump()
{
    const size_t length = samplesIn(0.4f);
    return inOrder(length,
                   [length, noise = Noise(), phase = 0.0f](size_t i) mutable
                   {
                       const float t = static_cast<float>(i) / kRate;
                       const float freq = 40.0f + 50.0f * std::exp(-t / 0.05f);
                       phase += kTwoPi * freq / kRate;
                       const float body = std::sin(phase) * std::exp(-t / 0.08f);
                       const float crack = noise.next() * std::exp(-t / 0.01f);
                       return (0.8f * body + 0.35f * crack) * endRamp(i, length);
                   });
}

std::shared_ptr<AudioClip> SoundSynth::coinChime()
{
    const size_t length = samplesIn(0.6f);
    return inOrder(length,
                   [length](size_t i)
                   {
                       const struct
                       {
                           float start, freq;
                       } notes[] = {{0.0f, 987.77f}, {0.09f, 1318.51f}};
                       const float t = static_cast<float>(i) / kRate;
                       float v = 0.0f;
                       for (const auto& note : notes)
                           if (t >= note.start)
                           {
                               const float u = t - note.start;
                               v +=
                                   (std::sin(kTwoPi * note.freq * u) + 0.3f * std::sin(kTwoPi * 2.0f * note.freq * u)) *
                                   std::exp(-u / 0.15f);
                           }
                       return 0.35f * v * endRamp(i, length);
                   });
}

std::shared_ptr<AudioClip> SoundSynth::pumpBell()
{
    const size_t length = samplesIn(1.5f);
    return inOrder(length,
                   [length](size_t i)
                   {
                       // The partials of a small bell: inharmonic ratios, the higher ones dying sooner.
                       const float ratios[] = {1.0f, 2.76f, 5.40f, 8.93f};
                       const float amps[] = {1.0f, 0.5f, 0.25f, 0.12f};
                       const float decays[] = {0.5f, 0.3f, 0.15f, 0.08f};
                       const float t = static_cast<float>(i) / kRate;
                       float v = 0.0f;
                       for (int p = 0; p < 4; ++p)
                           v += amps[p] * std::sin(kTwoPi * 1200.0f * ratios[p] * t) * std::exp(-t / decays[p]);
                       return 0.3f * v * endRamp(i, length);
                   });
}

std::shared_ptr<AudioClip> SoundSynth::musicLoop()
{
    constexpr float kBeat = 0.5f; // 120 beats per minute
    return inOrder(samplesIn(16 * kBeat),
                   [](size_t i)
                   {
                       // C, A minor, F, G: root notes and chord tones (MIDI numbers), one bar each.
                       const int roots[4] = {36, 33, 29, 31};
                       const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
                       const float t = static_cast<float>(i) / kRate;
                       const int bar = std::min(3, static_cast<int>(t / (4 * kBeat)));
                       // Bass on every beat.
                       const float beatTime = std::fmod(t, kBeat);
                       const float bassHz = midiToHz(roots[bar] + 12);
                       const float bass =
                           (std::sin(kTwoPi * bassHz * beatTime) + 0.3f * std::sin(kTwoPi * 3.0f * bassHz * beatTime)) *
                           std::exp(-beatTime / 0.25f);
                       // Arpeggio in eighth notes through the chord, an octave up.
                       const float eighth = kBeat / 2.0f;
                       const int step = static_cast<int>(t / eighth);
                       const float noteTime = std::fmod(t, eighth);
                       const float arpHz = midiToHz(chords[bar][step % 3] + 12);
                       const float tri = 2.0f / 3.14159265f * std::asin(std::sin(kTwoPi * arpHz * noteTime));
                       const float arp = tri * std::exp(-noteTime / 0.12f);
                       // A soft pad holding the chord.
                       float pad = 0.0f;
                       for (int k = 0; k < 3; ++k)
                           pad += std::sin(kTwoPi * midiToHz(chords[bar][k]) * t);
                       const float attack = std::min(1.0f, beatTime / 0.01f);
                       return attack * (0.22f * bass + 0.12f * arp) + 0.03f * pad;
                   });
}

} // namespace gh
