#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/input/AxisSmoother.h"
#include "platform/input/InputBindings.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <utility>

union SDL_Event;
struct SDL_TouchFingerEvent;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace gh
{

class Engine;
class SceneObject;
class UiSystem;

/// Turns the devices into the named axes and pointer events. The app hands it every SDL event before
/// the frame runs (handleEvent); at the start of each frame it writes into the Axes service:
///  - "Horizontal": the steer controls (arrow keys / A D, the gamepad's left stick and d-pad, by default)
///    and the on-screen steering buttons, smoothed (rising and falling over a tenth of a second, snapping
///    through zero when the direction turns), plus the on-screen steering wheel's and a racing wheel's own
///    turn; clamped to −1 … 1.
///  - "Vertical": the gas and brake controls and the throttle axis (the left stick), smoothed the same way.
///  - "Mouse X": horizontal pointer movement since the last frame (mouse or first finger), in pixels
///    times `mouseSensitivity`.
/// Which key, button or axis is which control is the `bindings` table. Mouse buttons and fingers become UI
/// pointers. The gas controls (Up, W, gamepad A, d-pad up or right trigger) and the brake controls press the
/// on-screen pedals — the objects named `forwardPedal` and `backwardPedal` — through the same pointer path
/// as a finger. The pause controls (Escape, the back button, the gamepad's Start or Back) run the scene's
/// EscapeAction. Where no truck is driven (menus, panels, a paused level) the arrows and the d-pad move the
/// UI's focus between buttons and Enter, Space or the gamepad's A click the focused one.
class InputSystem : public EngineSystem
{
public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    float mouseSensitivity = 0.1f;          ///< "Mouse X" units per pixel of movement
    float stickDeadZone = 0.2f;             ///< stick deflection below this reads as 0
    float triggerThreshold = 0.5f;          ///< trigger travel that presses a pedal
    std::string forwardPedal = "Forward";   ///< object pressed by the accelerator keys
    std::string backwardPedal = "Backward"; ///< object pressed by the brake keys

    /// What keys, gamepads and plain joysticks (racing wheels) do; replace or load it before play.
    InputBindings bindings;

    /// Takes one SDL event (keys, mouse, fingers, gamepads, joysticks, focus).
    void handleEvent(const SDL_Event& event);
    /// Starts SDL's gamepad support with the mappings of `mappingFile` (SDL's gamecontrollerdb format; none
    /// when empty) and opens the gamepads and plain joysticks already attached (windowed play).
    void openGamepads(const std::string& mappingFile = "");
    /// The window size in SDL's mouse coordinates, when it differs from the drawable size (high DPI).
    void setWindowSize(glm::vec2 windowPoints) { m_windowPoints = windowPoints; }

    /// An on-screen steering button's direction while held (0 when released); `source` identifies it.
    void setButtonSteer(const void* source, float direction);
    /// An on-screen steering wheel's value, −1 … 1 (0 when centred); `source` identifies it.
    void setWheelSteer(const void* source, float value);

    void beginFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    /// Runs the escape action of the scene that answers now, as the Escape key does.
    void escape();

private:
    /// Where a hold comes from: the kind of input and its code (key, button or axis number).
    using Source = InputSource;
    using Device = InputDevice;
    struct Pedal
    {
        bool down = false; // some gas (or brake) control is held
        Handle<SceneObject> pressed;
    };

    /// A key or button went down or up: its control, if bound, is held or let go.
    void button(Source source, bool down);
    /// A digital control held or let go by `source`; an escape control runs the escape action when first pressed.
    void hold(InputControl control, Source source, bool down);
    /// An axis moved: analog controls take the value, the others are held past the trigger threshold.
    void axis(Source source, float raw);
    /// Lets go of every hold from one kind of device (a gamepad unplugged).
    void releaseDevice(Device device);
    [[nodiscard]] bool held(InputControl control) const;
    void pedal(Pedal& pedal, const std::string& name, bool down);
    void refreshPedals();
    void openJoystick(int deviceIndex);
    /// Menus and panels are driven by arrows / d-pad (focus) and Enter, Space or A (click) when no truck is.
    [[nodiscard]] bool navigating() const;
    void navigateByKey(int keycode);
    void navigateByPad(int button);
    /// A pointing device: the mouse, or one finger of one touch device (finger ids repeat across devices).
    using Contact = std::pair<std::int64_t, std::int64_t>;
    static constexpr Contact kMouse{-1, 0};

    int pointerSlot(Contact contact, bool create);
    void freeSlot(Contact contact);
    void finger(const SDL_TouchFingerEvent& event, UiSystem* ui);
    [[nodiscard]] glm::vec2 mousePixel(int x, int y) const;
    [[nodiscard]] glm::vec2 screen() const;
    [[nodiscard]] glm::vec2 pixelsPerPoint() const;
    void releaseEverything();

    Engine& m_engine;
    std::map<InputControl, std::set<Source>> m_held;
    std::map<const void*, float> m_buttonSteer;
    std::map<const void*, float> m_wheelSteer;
    std::map<Contact, int> m_slots; // mouse or finger → pointer id
    Contact m_firstFinger{};
    bool m_hasFirstFinger = false;
    std::array<float, 4> m_analog{}; // by InputControlInfo::Analog: the stick's steer and throttle, the wheel
    float m_mouseDelta = 0.0f;       // pixels since the last frame
    glm::vec2 m_windowPoints{0.0f};
    AxisSmoother m_horizontal;
    AxisSmoother m_vertical;
    Pedal m_forward;
    Pedal m_backward;
    std::map<int, _SDL_GameController*> m_pads; // by joystick instance id
    std::map<int, _SDL_Joystick*> m_joysticks;  // plain joysticks (no gamepad mapping), by instance id
};

} // namespace gh
