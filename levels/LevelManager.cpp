/*
 * Carries out the steps that level managers have in common, from choosing controls and truck to
 * pausing and leaving. Its choices come from the preference store and from static menu and save
 * state, and it applies them through object handles. Pausing works through the engine's time
 * scale, so every change of a pause panel goes with a change of that scale.
 */
#include "levels/LevelManager.h"

#include "gameplay/ScoreText.h"
#include "menu/MenuScene.h"
#include "platform/app/LinkOpener.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/SaveManager.h"

// The order matters: `activateChosenTruck` treats index i as truck number i + 1.
std::array<gh::Handle<gh::SceneObject>*, LevelManager::kTrucks> LevelManager::trucks()
{
    return {&truck1,  &truck2,  &truck3,  &truck4,  &truck5,  &truck6,  &truck7,  &truck8, &truck9,
            &truck10, &truck11, &truck12, &truck13, &truck14, &truck15, &truck16, &truck17};
}

void LevelManager::applyControlScheme(const gh::Handle<gh::SceneObject>& buttons,
                                      const gh::Handle<gh::SceneObject>& wheel)
{
    const gh::PreferenceStore* prefs = engine().service<gh::PreferenceStore>();
    // Without a preference store the type is 0, which shows the buttons.
    controllerType = prefs ? prefs->getInt("Controller") : 0;
    if (controllerType == 1)
    {
        setActive(buttons, false);
        setActive(wheel, true);
    }
    else if (controllerType == 0)
    {
        setActive(buttons, true);
        setActive(wheel, false);
    }
}

bool LevelManager::applyViewDistance(const std::array<float, 3>& farClips)
{
    const int quality = SaveState::settingsbutton;
    // The quality indexes the three-entry `farClips` below, so it is checked before use.
    if (quality < 0 || quality > 2)
        return false;
    if (gh::Camera* camera = gh::Camera::main(engine()))
        camera->farClipPlane = farClips[static_cast<size_t>(quality)];
    gh::RenderSettings::of(scene()).fog = true;
    // This reports a valid quality, even when no main camera was there to take the far clip.
    return true;
}

void LevelManager::activateChosenTruck(bool deactivateOthers)
{
    const int chosen = MenuScene::firstSetTruck();
    // With no truck flag set, the trucks keep the state they already have, even if
    // `deactivateOthers` is true.
    if (chosen == 0)
        return;
    const auto all = trucks();
    for (int i = 0; i < kTrucks; ++i)
    {
        // Choices count from 1 and indices from 0, so a choice of 3 activates index 2, `truck3`.
        if (i + 1 == chosen)
            setActive(*all[i], true);
        else if (deactivateOthers)
            setActive(*all[i], false);
    }
}

void LevelManager::setScoreLabel(const gh::Handle<gh::SceneObject>& object, int value)
{
    setLabelText(object, std::to_string(value));
}

void LevelManager::save()
{
    SaveManager::saveProgress();
}

void LevelManager::leaveTo(const std::string& sceneName, bool saveFirst)
{
    engine().time().setTimeScale(1.0f);
    if (saveFirst)
        save();
    engine().scenes().loadScene(sceneName);
}

void LevelManager::openStorePage()
{
    if (gh::LinkOpener* links = engine().service<gh::LinkOpener>())
        links->openNamed("store");
}

void LevelManager::onApplicationPause(bool paused)
{
    // A time scale of 0 means the level is already stopped, so no pause panel is put over a
    // finished one. Coming back to the app does not restart time here.
    if (paused && engine().time().timeScale() > 0.0f)
        showPause(pausePanelObject(), true);
}

void LevelManager::togglePause(const gh::Handle<gh::SceneObject>& panel)
{
    // The panel's own active state decides the direction; without a panel object, time is left as
    // it is.
    if (gh::SceneObject* p = panel.get())
        showPause(panel, !p->activeSelf());
}

void LevelManager::showPause(const gh::Handle<gh::SceneObject>& panel, bool show)
{
    setActive(panel, show);
    engine().time().setTimeScale(show ? 0.0f : 1.0f);
}
