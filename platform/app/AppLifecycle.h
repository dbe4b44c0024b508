#pragma once

union SDL_Event;

namespace gh
{

class AudioMixer;
class Engine;

/// What the game does when it loses the player and gets them back, as a phone game does: the window losing
/// focus, being minimised or the app going to the background tells every running component
/// (`onApplicationPause(true)`, levels show their pause panel) and holds the sound; coming back lets the sound
/// go on and tells the components again (`false`; a paused level stays paused until the player resumes).
/// It also follows the sound outputs: the game's own going away leaves it silent, and an output appearing
/// while it has none is opened.
class AppLifecycle
{
public:
    /// `audio` may be null (a game that plays without a sound device).
    AppLifecycle(Engine& engine, AudioMixer* audio);

    /// Takes one SDL event; those that are not about focus, the app's state or audio devices are ignored.
    void handleEvent(const SDL_Event& event);

    [[nodiscard]] bool paused() const { return m_paused; }

private:
    void setPaused(bool paused);
    void audioDeviceEvent(const SDL_Event& event);

    Engine& m_engine;
    AudioMixer* m_audio;
    bool m_paused = false;
};

} // namespace gh
