#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace gh
{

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
}

void AudioSource::stop()
{
    m_playing = false;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float /*volumeScale*/)
{
    if (oneShot)
        ++m_oneShotCount;
}

bool AudioSource::isPlaying() const
{
    return m_playing;
}

void AudioSource::onEnable()
{
    if (playOnAwake)
        play();
}

void AudioSource::onDisable()
{
    m_playing = false;
}

void AudioSource::update()
{
    if (!m_playing)
        return;
    m_time += engine().time().unscaledDeltaTime() * pitch;
    const float length = clip ? clip->length() : 0.0f;
    if (m_time >= length)
    {
        if (loop && length > 0.0f)
            m_time -= length * static_cast<float>(static_cast<int>(m_time / length));
        else
            m_playing = false;
    }
}

} // namespace gh
