/*
 * Holds a sound's samples, either handed over whole, converted from a WAV file, or synthesised on
 * demand. Lazy clips fill through prepare(), which moves m_made forward under the mutex; samples()
 * is the same path run to the end.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>

namespace gh
{

// m_made counts the member, not the moved-from parameter, so m_samples must stay declared before
// it.
AudioClip::AudioClip(std::vector<float> samples) : m_samples(std::move(samples)), m_made(m_samples.size())
{
}

AudioClip::AudioClip(size_t length, size_t block, Synthesis synthesis)
    : m_samples(length, 0.0f), m_block(block == 0 ? length : std::min(block, length)), m_synthesis(std::move(synthesis))
{
}

std::span<const float> AudioClip::prepare(size_t end) const
{
    // The synthesis runs with this lock held, so it must not read its own clip.
    std::lock_guard lock(m_mutex);
    end = std::min(end, m_samples.size());
    while (m_made < end)
    {
        // With 10 samples in blocks of 4, prepare(5) makes 4 and 4 and returns 8; a later
        // prepare(10) makes the last 2.
        const size_t count = std::min(m_block, m_samples.size() - m_made);
        m_synthesis(m_made, std::span<float>(m_samples.data() + m_made, count));
        m_made += count;
    }
    if (m_made == m_samples.size())
        m_synthesis = nullptr; // done: whatever the synthesis held is freed
    return {m_samples.data(), m_made};
}

const std::vector<float>& AudioClip::samples() const
{
    (void)prepare(m_samples.size());
    return m_samples;
}

size_t AudioClip::samplesMade() const
{
    std::lock_guard lock(m_mutex);
    return m_made;
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string& error)
{
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length))
    {
        error = "sound '" + path + "': " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 1, kSampleRate) < 0)
    {
        error = "sound '" + path + "': cannot convert: " + SDL_GetError();
        SDL_FreeWAV(data);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
    {
        error = "sound '" + path + "': cannot convert: " + SDL_GetError();
        return nullptr;
    }
    // len_cvt is the size after conversion; without one the input length already is the result.
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(std::move(samples));
}

} // namespace gh
