#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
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

/// What a control does in the game: one row of the control table (inputControls()).
struct InputControlInfo
{
    /// Which of the analog values an axis control sets.
    enum class Analog : std::uint8_t
    {
        None,     ///< a digital control: held or not
        Steer,    ///< the stick's steering, through the dead zone
        Throttle, ///< the stick's "Vertical", through the dead zone
        Wheel     ///< a racing wheel's turn, at once
    };
    /// The on-screen pedal a held control presses.
    enum class Pedal : std::uint8_t
    {
        None,
        Forward,
        Backward
    };

    InputControl control = InputControl::Gas;
    const char* name = "";        ///< its name in a settings file
    Analog analog = Analog::None; ///< an axis control (keys and buttons cannot take one)
    bool deadZone = false;        ///< an axis read through the stick's dead zone
    float steer = 0.0f;           ///< held: added to the steering (−1 left, 1 right)
    float throttle = 0.0f;        ///< held: added to "Vertical"
    Pedal pedal = Pedal::None;    ///< held: this pedal is pressed
    bool escape = false;          ///< pressed: runs the scene's escape action
};

/// Every control, in InputControl order.
[[nodiscard]] std::span<const InputControlInfo> inputControls();
/// The row of `control`.
[[nodiscard]] const InputControlInfo& controlInfo(InputControl control);

/// The kinds of input a binding names.
enum class InputDevice : std::uint8_t
{
    Key,
    PadButton,
    PadAxis,
    JoystickButton,
    JoystickAxis
};

/// One key, button or axis: its kind and its code (SDL key code, button or axis number).
struct InputSource
{
    InputDevice device = InputDevice::Key;
    int code = 0;
    auto operator<=>(const InputSource&) const = default;
    /// An axis: its value moves; a key or button is down or up.
    [[nodiscard]] bool isAxis() const { return device == InputDevice::PadAxis || device == InputDevice::JoystickAxis; }
};

/// What one key, button or axis drives. For an axis: for Steer, Throttle and Wheel the value (−1 … 1, `invert`
/// flips it); for Gas and Brake a pedal's travel, 0 at `released` and 1 at `pressed` (raw values in −1 … 1; a
/// wheel's pedals often rest at 1 and press towards −1), which presses the pedal past the input's trigger
/// threshold. Keys and buttons use only `control`.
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
/// "start", "leftx", "righttrigger"), joystick axes and buttons are numbers; controls are named in
/// inputControls() ("steer-left", "steer-right", "gas", "brake", "pause", "steer", "throttle", "wheel").
class InputBindings
{
public:
    /// The game's own bindings.
    InputBindings();

    /// Reads `path` over the current table; on any error (one line: file, section, entry) nothing changes.
    [[nodiscard]] bool load(const std::string& path, std::string& error);
    /// The same from text; `file` names it in errors.
    [[nodiscard]] bool loadText(const std::string& text, const std::string& file, std::string& error);

    /// What `source` drives, or nullptr when it is not bound.
    [[nodiscard]] const AxisBinding* find(InputSource source) const;
    /// The control of a key, if it has one.
    [[nodiscard]] std::optional<InputControl> key(int keycode) const;

private:
    std::map<InputSource, AxisBinding> m_table;
};

} // namespace gh
