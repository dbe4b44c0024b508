#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <cstring>

namespace gh
{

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
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(std::move(samples));
}

} // namespace gh
