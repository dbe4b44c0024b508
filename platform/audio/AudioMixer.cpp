/*
 * Mixes the playing voices into one mono buffer and, with a device open, queues it to SDL as
 * stereo. endFrame() decides how many frames are due, mix() sums the voices through mixVoice(),
 * and each voice pulls its samples from its clip. play() and playOneShot() only add voices, so
 * nothing sounds until the next mix.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <span>

namespace gh
{

AudioMixer::~AudioMixer()
{
    closeDevice();
}

bool AudioMixer::openDevice(std::string& error)
{
    if (m_device)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec got{};
    // No callback is given, so sound is pushed with SDL_QueueAudio. The final 0 allows no format
    // changes: SDL converts for the hardware and the queue stays float stereo.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device == 0)
    {
        error = std::string("audio: no output device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_device = device;
    // SDL opens a device paused, so it has to be started here unless the mixer is muted.
    SDL_PauseAudioDevice(device, m_muted ? 1 : 0);
    return true;
}

void AudioMixer::closeDevice()
{
    if (!m_device)
        return;
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::setMuted(bool muted)
{
    m_muted = muted;
    if (!m_device)
        return;
    SDL_PauseAudioDevice(m_device, muted ? 1 : 0);
    // What was queued before would play stale when the game comes back.
    if (muted)
        SDL_ClearQueuedAudio(m_device);
}

void AudioMixer::setMasterVolume(float volume)
{
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::record(const AudioClip& clip, float volume, bool oneShot, bool loop)
{
    if (m_played.size() >= kPlayedKept)
        m_played.erase(m_played.begin());
    m_played.push_back(PlayRecord{clip.assetName(), volume, oneShot, loop});
}

void AudioMixer::play(AudioSource& source)
{
    // A source has at most one main voice, so playing again restarts it; with no clip set this
    // only stops. Its one-shots keep sounding.
    stop(source);
    if (!source.clip)
        return;
    m_voices.push_back(Voice{Handle<AudioSource>(&source), source.clip, 0.0, 1.0f, true});
    record(*source.clip, source.volume, false, source.loop);
}

void AudioMixer::stop(AudioSource& source)
{
    std::erase_if(m_voices, [&](const Voice& v) { return v.main && v.owner.get() == &source; });
}

const AudioMixer::Voice* AudioMixer::mainVoice(const AudioSource& source) const
{
    for (const Voice& v : m_voices)
        if (v.main && v.owner.get() == &source)
            return &v;
    return nullptr;
}

bool AudioMixer::isPlaying(const AudioSource& source) const
{
    return mainVoice(source) != nullptr;
}

float AudioMixer::time(const AudioSource& source) const
{
    const Voice* v = mainVoice(source);
    // The position counts clip samples, not output frames, so pitch is already in it: 22050 gives
    // 0.5 seconds.
    return v ? static_cast<float>(v->position / AudioClip::kSampleRate) : 0.0f;
}

void AudioMixer::playOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale)
{
    if (!clip)
        return;
    // Recorded first, because the next line moves the clip away.
    record(*clip, source.volume * volumeScale, true, false);
    m_voices.push_back(Voice{Handle<AudioSource>(&source), std::move(clip), 0.0, volumeScale, false});
}

void AudioMixer::stopAll()
{
    m_voices.clear();
}

// Adds one voice to m_lastMix and returns false when the voice is to be dropped: its source is
// gone, its clip is empty or it has played out.
bool AudioMixer::mixVoice(Voice& voice, int frames)
{
    const AudioSource* source = voice.owner.get();
    if (!source)
        return false;
    const size_t count = voice.clip->sampleCount();
    const double n = static_cast<double>(count);
    if (count == 0)
        return false;
    const bool loop = voice.main && source->loop;
    // The floor keeps the position moving forward even for a zero or negative pitch.
    const double step = std::max(0.01f, source->pitch);
    // A clip made by code is synthesised as far as this mix reads it (all of it when the mix wraps or ends).
    const double reach = voice.position + step * frames + 2.0;
    // From position 100 at step 1.5, 512 frames reach 870; the last one reads at 866.5 and needs
    // samples 866 and 867.
    const std::span<const float> s = voice.clip->prepare(reach < n ? static_cast<size_t>(reach) : count);
    const float gain = m_masterVolume * std::max(0.0f, source->volume) * voice.volumeScale;
    double pos = voice.position;
    for (int i = 0; i < frames; ++i)
    {
        if (pos >= n)
        {
            if (!loop)
                break;
            // Wrapping keeps the overshoot: 1003.5 in a clip of 1000 samples goes on at 3.5, so
            // the loop does not drift.
            pos = std::fmod(pos, n);
        }
        const auto i0 = static_cast<size_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i0));
        // Past the last sample a loop blends into the first one; otherwise the last sample is
        // held.
        const size_t i1 = i0 + 1 < count ? i0 + 1 : (loop ? 0 : i0);
        m_lastMix[i] += gain * (s[i0] + (s[i1] - s[i0]) * frac);
        pos += step;
    }
    voice.position = loop ? std::fmod(pos, n) : pos;
    return loop || pos < n;
}

void AudioMixer::mix(int frames)
{
    frames = std::max(0, frames);
    m_lastMix.assign(static_cast<size_t>(frames), 0.0f);
    // The predicate does the mixing, once for each voice, and drops those that ended. Clamping
    // waits until all are summed, so that loud voices can still cancel out.
    std::erase_if(m_voices, [&](Voice& v) { return !mixVoice(v, frames); });
    for (float& v : m_lastMix)
        v = std::clamp(v, -1.0f, 1.0f);
    m_framesMixed += frames;
    if (m_device && frames > 0)
    {
        m_stereo.resize(static_cast<size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i)
            m_stereo[2 * i] = m_stereo[2 * i + 1] = m_lastMix[i];
        SDL_QueueAudio(m_device, m_stereo.data(), static_cast<Uint32>(m_stereo.size() * sizeof(float)));
    }
}

void AudioMixer::endFrame(Engine& engine)
{
    // While muted nothing is mixed and no time is owed, so voices resume where they stopped.
    if (m_muted)
        return;
    if (m_device)
    {
        // A queued stereo frame is two floats, so 8000 bytes are 1000 frames; only the shortfall
        // to kDeviceLead is mixed.
        const auto queued = static_cast<int>(SDL_GetQueuedAudioSize(m_device) / (2 * sizeof(float)));
        mix(std::max(0, kDeviceLead - queued));
        return;
    }
    // The silent device runs on the frame clock: exactly the frame's length, fractions carried over.
    m_owedFrames += static_cast<double>(engine.time().unscaledDeltaTime()) * AudioClip::kSampleRate;
    // At 144 frames a second about 306.25 are owed: 306 are mixed and the quarter carries over,
    // making roughly every fourth mix 307.
    const auto frames = static_cast<int>(m_owedFrames);
    m_owedFrames -= frames;
    mix(frames);
}

} // namespace gh
