#pragma once

#include <map>
#include <optional>
#include <string>

namespace gh
{

/// What a key, button or axis does in the game.
enum class InputControl
{
    SteerLeft,  ///< held: steer left (smoothed)
    SteerRight, ///< held: steer right (smoothed)
    Gas,        ///< held: presses the on-screen gas pedal and pushes "Vertical" up
    Brake,      ///< held: presses the on-screen brake pedal and pushes "Vertical" down
    Pause,      ///< pressed: the scene's escape action (pause panel, back a screen)
    Steer,      ///< an axis: steers (dead zone, smoothed) — a stick
    Throttle,   ///< an axis: "Vertical" (dead zone, smoothed) — a stick
    Wheel,      ///< an axis: steers at once, unsmoothed — a racing wheel
};

/// How an axis is read: for Steer, Throttle and Wheel the value (−1 … 1, `invert` flips it); for Gas and Brake
/// a pedal's travel, 0 at `released` and 1 at `pressed` (raw values in −1 … 1; a wheel's pedals often rest at 1
/// and press towards −1), which presses the pedal past the input's trigger threshold.
struct AxisBinding
{
    InputControl control = InputControl::Steer;
    bool invert = false;
    float released = 0.0f;
    float pressed = 1.0f;
};

/// The table from keys, gamepad buttons and axes, and plain joysticks' (racing wheels') axes and buttons to
/// the game's controls. It starts with the game's defaults; a settings file replaces any of its sections:
///
///     {"keys": {"Up": "gas", "Space": "brake"},
///      "padButtons": {"a": "gas", "x": "brake"},
///      "padAxes": {"leftx": "steer", "lefty": {"control": "throttle", "invert": true}},
///      "joystickAxes": {"0": "wheel", "2": {"control": "gas", "released": 1, "pressed": -1}},
///      "joystickButtons": {"9": "pause"}}
///
/// Key names are SDL's ("Up", "W", "Escape", "AC Back"), pad names SDL's game-controller names ("a", "dpup",
/// "start", "leftx", "righttrigger"), joystick axes and buttons are numbers; controls are "steer-left",
/// "steer-right", "gas", "brake", "pause", "steer", "throttle" and "wheel".
class InputBindings
{
public:
    /// The game's own bindings.
    InputBindings();

    /// Reads `path` over the current table; on any error (one line: file, section, entry) nothing changes.
    [[nodiscard]] bool load(const std::string& path, std::string& error);
    /// The same from text; `file` names it in errors.
    [[nodiscard]] bool loadText(const std::string& text, const std::string& file, std::string& error);

    [[nodiscard]] std::optional<InputControl> key(int keycode) const { return find(m_keys, keycode); }
    [[nodiscard]] std::optional<InputControl> padButton(int button) const { return find(m_padButtons, button); }
    [[nodiscard]] std::optional<InputControl> joystickButton(int button) const
    {
        return find(m_joystickButtons, button);
    }
    [[nodiscard]] const AxisBinding* padAxis(int axis) const { return findAxis(m_padAxes, axis); }
    [[nodiscard]] const AxisBinding* joystickAxis(int axis) const { return findAxis(m_joystickAxes, axis); }

private:
    using Table = std::map<int, InputControl>;
    using AxisTable = std::map<int, AxisBinding>;

    static std::optional<InputControl> find(const Table& table, int code);
    static const AxisBinding* findAxis(const AxisTable& table, int code);

    Table m_keys;
    Table m_padButtons;
    Table m_joystickButtons;
    AxisTable m_padAxes;
    AxisTable m_joystickAxes;
};

} // namespace gh
