#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilder.h"

#include <array>
#include <string>

/// What the four level managers share: the level's seventeen truck objects, the control scheme read at
/// start, and the steps every manager takes (show the chosen steering control, apply the quality's view
/// distance and fog, activate the chosen truck, write a score label, save, leave).
class LevelManager : public gh::Component
{
public:
    static constexpr int kTrucks = 17;

    gh::Handle<gh::SceneObject> truck1, truck2, truck3, truck4, truck5, truck6, truck7, truck8, truck9, truck10,
        truck11, truck12, truck13, truck14, truck15, truck16, truck17;

    /// The truck objects in roster order.
    [[nodiscard]] std::array<gh::Handle<gh::SceneObject>*, kTrucks> trucks();

    /// A level left running when the player turns away (focus lost, the app sent to the background)
    /// shows its pause panel; one whose time stands already (paused, finished) stays as it is.
    void onApplicationPause(bool paused) override;

protected:
    /// The manager's pause panel.
    [[nodiscard]] virtual const gh::Handle<gh::SceneObject>& pausePanelObject() const = 0;

    /// Adds the seventeen truck fields to a manager's table.
    template <typename Manager> static void describeTrucks(gh::TypeBuilder<Manager>& t)
    {
        static const char* const names[kTrucks] = {"truck1",  "truck2",  "truck3",  "truck4",  "truck5",  "truck6",
                                                   "truck7",  "truck8",  "truck9",  "truck10", "truck11", "truck12",
                                                   "truck13", "truck14", "truck15", "truck16", "truck17"};
        using Field = gh::Handle<gh::SceneObject> Manager::*;
        const Field fields[kTrucks] = {&Manager::truck1,  &Manager::truck2,  &Manager::truck3,  &Manager::truck4,
                                       &Manager::truck5,  &Manager::truck6,  &Manager::truck7,  &Manager::truck8,
                                       &Manager::truck9,  &Manager::truck10, &Manager::truck11, &Manager::truck12,
                                       &Manager::truck13, &Manager::truck14, &Manager::truck15, &Manager::truck16,
                                       &Manager::truck17};
        for (int i = 0; i < kTrucks; ++i)
            t.field(names[i], fields[i]);
        t.readOnly("controllerType", static_cast<int Manager::*>(&LevelManager::controllerType));
    }

    /// Reads "Controller": 1 shows the wheel and hides the buttons, 0 the reverse, anything else neither.
    void applyControlScheme(const gh::Handle<gh::SceneObject>& buttons, const gh::Handle<gh::SceneObject>& wheel);
    /// Applies the far clip of the quality (Low, High, Ultra) to the main camera and turns the fog on.
    /// Returns false, changing nothing, for a quality outside 0 … 2.
    bool applyViewDistance(const std::array<float, 3>& farClips);
    /// Activates the truck object of the first set menu flag; with `others` also deactivates the rest.
    void activateChosenTruck(bool deactivateOthers);
    /// Writes an integer into the label on `object`.
    static void setScoreLabel(const gh::Handle<gh::SceneObject>& object, int value);
    /// Saves the progress record (when a save store exists).
    void save();
    /// Time running again, then an optional save, then the load of `scene` at the end of the frame.
    void leaveTo(const std::string& scene, bool saveFirst);
    /// Opens the game's store page.
    void openStorePage();
    /// Flips a pause panel and stops time while it shows (resumes it when hidden).
    void togglePause(const gh::Handle<gh::SceneObject>& panel);
    /// Shows a pause panel and stops time, or hides it and lets time run.
    void showPause(const gh::Handle<gh::SceneObject>& panel, bool show);

    int controllerType = 0;
};
