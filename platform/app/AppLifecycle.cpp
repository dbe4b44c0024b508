/*
 * Turns SDL events into one paused flag and keeps the mixer's device in step with the hardware.
 * Focus, minimise and app-state events all end in setPaused(), which acts only on a change: it
 * mutes or unmutes, checkpoints the store when pausing, then tells the running components. Device
 * events go to audioDeviceEvent(), which leaves the pause flag alone.
 */
#include "platform/app/AppLifecycle.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"

#include <SDL2/SDL.h>
#include <memory>
#include <vector>

namespace gh
{

AppLifecycle::AppLifecycle(Engine& engine, AudioMixer* audio) : m_engine(engine), m_audio(audio)
{
}

void AppLifecycle::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                setPaused(true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                setPaused(false);
            break;
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            audioDeviceEvent(event);
            break;
        default:
            break;
    }
}

void AppLifecycle::setPaused(bool paused)
{
    // Several events can report one departure, such as WILLENTERBACKGROUND followed by
    // DIDENTERBACKGROUND; only the first gets past here, so components hear each change once.
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (m_audio)
        m_audio->setMuted(paused);
    // The game may be closed from the background without another word: a quiet moment to checkpoint.
    if (PreferenceStore* store = m_engine.service<PreferenceStore>(); store && paused)
        store->checkpoint();
    // Components may load scenes or change the hierarchy in answer: tell the ones running now.
    std::vector<std::shared_ptr<Component>> running;
    // Collecting shared pointers first keeps the second loop's list fixed and its components
    // alive, even if a handler destroys their objects.
    for (Scene* scene : {&m_engine.scenes().activeScene(), &m_engine.scenes().persistentScene()})
        for (const auto& object : scene->objects())
            for (const auto& component : object->components())
                if (component->isActiveAndEnabled())
                    running.push_back(component);
    for (const auto& component : running)
        component->onApplicationPause(paused);
    m_engine.log().info(paused ? "the game is in the background: paused, sound held" : "the game is back: sound on");
}

void AppLifecycle::audioDeviceEvent(const SDL_Event& event)
{
    if (!m_audio || event.adevice.iscapture != 0)
        return;
    if (event.type == SDL_AUDIODEVICEREMOVED)
    {
        // For a removal SDL puts the id of the opened device in `which` (for an addition it is an
        // index), so losing an output the game is not playing on changes nothing.
        if (m_audio->hasDevice() && event.adevice.which == m_audio->deviceId())
        {
            m_audio->closeDevice();
            m_engine.log().warning("audio: the sound device went away; playing silently until one comes");
        }
        return;
    }
    if (m_audio->hasDevice())
        return;
    if (std::string why; m_audio->openDevice(why))
        m_engine.log().info("audio: a sound device came; playing on it");
    else
        m_engine.log().warning(why);
}

} // namespace gh
