/*
 * Passes play, stop and one-shot requests to the engine's AudioMixer service, looked up again on
 * each call, and also keeps its own playing flag, clip time and start counters. Questions about
 * playback go to the mixer when there is one and are answered from that own state otherwise.
 * Enabling and disabling go through the same play and stop, and update moves the fallback clock.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"

namespace gh
{

namespace
{
AudioMixer* mixerOf(const AudioSource& source)
{
    return source.engine().service<AudioMixer>();
}
} // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t)
{
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

void AudioSource::play()
{
    m_playing = true;
    m_time = 0.0f;
    ++m_playCount;
    if (auto* mixer = mixerOf(*this))
        mixer->play(*this);
}

void AudioSource::stop()
{
    m_playing = false;
    if (auto* mixer = mixerOf(*this))
        mixer->stop(*this);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale)
{
    if (!oneShot)
        return;
    // Counted before the mixer lookup, so a one-shot counts even when nothing can sound it; a null
    // clip does not.
    ++m_oneShotCount;
    if (auto* mixer = mixerOf(*this))
        mixer->playOneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const
{
    if (const auto* mixer = mixerOf(*this))
        return mixer->isPlaying(*this);
    return m_playing;
}

float AudioSource::time() const
{
    if (const auto* mixer = mixerOf(*this))
        return mixer->time(*this);
    return m_time;
}

void AudioSource::onEnable()
{
    if (playOnAwake)
        play();
}

void AudioSource::onDisable()
{
    stop();
}

void AudioSource::update()
{
    // With a mixer the mixer keeps the time; this is the state-only fallback.
    if (!m_playing || mixerOf(*this))
        return;
    m_time += engine().time().unscaledDeltaTime() * pitch;
    const float length = clip ? clip->length() : 0.0f;
    if (m_time >= length)
    {
        // Drops whole passes through the clip: at 5 s into a 2 s clip, two passes go and 1 s
        // remains. The length test keeps a missing or empty clip from dividing by zero.
        if (loop && length > 0.0f)
            m_time -= length * static_cast<float>(static_cast<int>(m_time / length));
        else
            m_playing = false;
    }
}

} // namespace gh
