/*
 * Records what keys, pads, joysticks, the mouse and fingers are doing as SDL events arrive, then
 * sums it once a frame. handleEvent() sorts the events: buttons, and axes used as switches, end in
 * hold(), which files the source under its control; analog axes overwrite a slot of m_analog; the
 * mouse and fingers go straight to the UI under a pointer id. A hold that changes a pedal presses
 * or releases the on-screen object at once, without waiting for the frame. beginFrame() adds the
 * held controls, the analog values and the on-screen widgets' values, smooths the sums and writes
 * the axes.
 */
#include "platform/input/InputSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/input/EscapeAction.h"
#include "platform/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace gh
{

namespace
{
// With a dead zone of 0.2, 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and -0.6 becomes -0.5; copysign
// keeps both directions symmetric.
float stickValue(float v, float deadZone)
{
    if (std::abs(v) < deadZone)
        return 0.0f;
    // Rescaled so the edge of the dead zone reads 0 and full travel reads 1.
    return (v - std::copysign(deadZone, v)) / (1.0f - deadZone);
}

using Analog = InputControlInfo::Analog;

size_t slot(Analog analog)
{
    return static_cast<size_t>(analog);
}

// What the keys do while the UI is navigated: move the focus, or (no direction) click the focused button.
struct NavigationKey
{
    int key;
    // Up is +1 because the UI's y axis points up.
    float dx, dy;
};
constexpr NavigationKey kNavigationKeys[] = {
    {SDLK_LEFT, -1, 0},  {SDLK_RIGHT, 1, 0},    {SDLK_UP, 0, 1},    {SDLK_DOWN, 0, -1},
    {SDLK_RETURN, 0, 0}, {SDLK_KP_ENTER, 0, 0}, {SDLK_SPACE, 0, 0},
};
// The gamepad buttons that navigate, as the key each stands for.
constexpr std::pair<int, int> kNavigationButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDLK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, SDLK_UP},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDLK_DOWN},
    {SDL_CONTROLLER_BUTTON_A, SDLK_RETURN},
};
} // namespace

InputSystem::InputSystem(Engine& engine) : m_engine(engine)
{
}

InputSystem::~InputSystem()
{
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(pad);
    for (auto& [id, joystick] : m_joysticks)
        SDL_JoystickClose(joystick);
}

void InputSystem::openGamepads(const std::string& mappingFile)
{
    // SDL reads $SDL_GAMECONTROLLERCONFIG itself when the subsystem starts; the game's database adds to it.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        m_engine.log().warning(std::string("input: no gamepad support: ") + SDL_GetError());
        return;
    }
    // The mappings must be loaded before the loop below, because SDL_IsGameController() answers by
    // them: a pad known only to this file would otherwise be opened as a plain joystick. A file
    // that fails to load is only logged.
    if (!mappingFile.empty() && SDL_GameControllerAddMappingsFromFile(mappingFile.c_str()) < 0)
        m_engine.log().warning("input: " + mappingFile + ": " + SDL_GetError());
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (!SDL_IsGameController(i))
            openJoystick(i);
        else if (SDL_GameController* pad = SDL_GameControllerOpen(i))
            m_pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
    }
}

// Both the scan at startup and SDL's device-added event lead here, so a device that is already
// open is skipped.
void InputSystem::openJoystick(int deviceIndex)
{
    // A joystick without a gamepad mapping (a racing wheel, pedals, a flight stick) is read through the
    // joystick bindings.
    if (m_joysticks.contains(SDL_JoystickGetDeviceInstanceID(deviceIndex)))
        return;
    if (SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex))
    {
        // Keyed by instance id, which stays with the device while it is attached; the device index
        // can shift when another one comes or goes.
        m_joysticks[SDL_JoystickInstanceID(joystick)] = joystick;
        m_engine.log().info(std::string("input: joystick '") + SDL_JoystickName(joystick) + "' with " +
                            std::to_string(SDL_JoystickNumAxes(joystick)) + " axes");
    }
}

glm::vec2 InputSystem::screen() const
{
    const auto* ui = m_engine.service<UiSystem>();
    return ui ? ui->screenSize() : glm::vec2(1280.0f, 720.0f);
}

glm::vec2 InputSystem::pixelsPerPoint() const
{
    // A 1280-pixel-wide screen in a 640-point-wide window gives a ratio of 2. Until
    // setWindowSize() supplies a size, points count as pixels.
    const glm::vec2 pixels = screen();
    return m_windowPoints.x > 0.0f && m_windowPoints.y > 0.0f ? pixels / m_windowPoints : glm::vec2(1.0f);
}

glm::vec2 InputSystem::mousePixel(int x, int y) const
{
    // SDL counts rows from the top in window points; the UI wants pixels from the bottom.
    const glm::vec2 ratio = pixelsPerPoint();
    // With a ratio of 2 and a screen 720 high, row 100 becomes 720 - 200 = 520.
    return {static_cast<float>(x) * ratio.x, screen().y - static_cast<float>(y) * ratio.y};
}

// Returns the pointer id of a contact that is down. For an unknown contact it assigns one if
// `create` is set and otherwise returns -1, which callers must check before using it.
int InputSystem::pointerSlot(Contact contact, bool create)
{
    if (auto it = m_slots.find(contact); it != m_slots.end())
        return it->second;
    if (!create)
        return -1;
    // The lowest free id, so the first finger (or the mouse) is pointer 0.
    int slot = 0;
    // With ids 0 and 2 in use, the pass for 0 finds it taken and the pass for 1 finds it free. The
    // break leaves before the loop's ++slot, which would otherwise step past the free id.
    for (bool taken = true; taken; ++slot)
    {
        taken = false;
        for (const auto& [d, s] : m_slots)
            taken = taken || s == slot;
        if (!taken)
            break;
    }
    m_slots[contact] = slot;
    return slot;
}

void InputSystem::freeSlot(Contact contact)
{
    m_slots.erase(contact);
}

void InputSystem::finger(const SDL_TouchFingerEvent& event, UiSystem* ui)
{
    // Touches SDL makes up from the mouse (its mouse-to-touch hint, on by default on phones) would press
    // everything a second time: the mouse itself is a pointer already.
    if (event.touchId == SDL_MOUSE_TOUCHID)
        return;
    const glm::vec2 s = screen();
    // SDL gives finger positions as fractions of the window from the top left, so they are scaled
    // to pixels and y is flipped.
    const glm::vec2 pixel{event.x * s.x, (1.0f - event.y) * s.y};
    const Contact contact{event.touchId, event.fingerId};
    if (event.type == SDL_FINGERDOWN)
    {
        // One finger at a time feeds "Mouse X". When it lifts, fingers already down do not take
        // over; the next one to land does.
        if (!m_hasFirstFinger)
        {
            m_firstFinger = contact;
            m_hasFirstFinger = true;
        }
        const int slot = pointerSlot(contact, true);
        if (ui)
        {
            ui->navigator().clear();
            ui->pointerDown(slot, pixel);
        }
        return;
    }
    const bool first = m_hasFirstFinger && contact == m_firstFinger;
    if (event.type == SDL_FINGERMOTION)
    {
        if (first)
            m_mouseDelta += event.dx * s.x;
        if (int slot = pointerSlot(contact, false); slot >= 0 && ui)
            ui->pointerMove(slot, pixel);
        return;
    }
    if (first)
        m_hasFirstFinger = false;
    if (int slot = pointerSlot(contact, false); slot >= 0)
    {
        // The id is freed even when there is no UI, so it does not stay taken.
        freeSlot(contact);
        if (ui)
            ui->pointerUp(slot, pixel);
    }
}

void InputSystem::handleEvent(const SDL_Event& event)
{
    UiSystem* ui = m_engine.service<UiSystem>();
    switch (event.type)
    {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Navigation also gets the key repeats, so a held arrow keeps moving the focus; holds
            // take only the first press.
            if (event.type == SDL_KEYDOWN)
                navigateByKey(event.key.keysym.sym);
            if (event.key.repeat == 0)
                button({Device::Key, event.key.keysym.sym}, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // SDL made this event from a touch, which finger() handles already; taking both would
            // count the movement twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            m_mouseDelta += static_cast<float>(event.motion.xrel) * pixelsPerPoint().x;
            // The mouse has a slot only while its left button is down, so the UI gets no moves
            // from a hovering mouse.
            if (int slot = pointerSlot(kMouse, false); slot >= 0 && ui)
                ui->pointerMove(slot, mousePixel(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !ui)
                break;
            ui->navigator().clear();
            ui->pointerDown(pointerSlot(kMouse, true), mousePixel(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            if (int slot = pointerSlot(kMouse, false); slot >= 0)
            {
                freeSlot(kMouse);
                if (ui)
                    ui->pointerUp(slot, mousePixel(event.button.x, event.button.y));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger, ui);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis range is -32768 to 32767, so the quotient can fall just below -1; axis()
            // clamps it.
            axis({Device::PadAxis, event.caxis.axis}, event.caxis.value / 32767.0f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // One press can do both: navigate the UI here and hold the control bound to the button
            // below.
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                navigateByPad(event.cbutton.button);
            button({Device::PadButton, event.cbutton.button}, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_JOYAXISMOTION:
            // Gamepads send these too, under their mapped events: only plain joysticks are read here.
            if (m_joysticks.contains(event.jaxis.which))
                axis({Device::JoystickAxis, event.jaxis.axis}, event.jaxis.value / 32767.0f);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (m_joysticks.contains(event.jbutton.which))
                button({Device::JoystickButton, event.jbutton.button}, event.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYDEVICEADDED:
            // For an added device `which` is the device index; for a removed one it is the
            // instance id, the key of the maps.
            if (!SDL_IsGameController(event.jdevice.which))
                openJoystick(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (auto it = m_joysticks.find(event.jdevice.which); it != m_joysticks.end())
            {
                SDL_JoystickClose(it->second);
                m_joysticks.erase(it);
                // An unplugged device sends no event to bring its axes back to rest, so the last
                // value would go on steering.
                m_analog[slot(Analog::Wheel)] = 0.0f;
                releaseDevice(Device::JoystickAxis);
                releaseDevice(Device::JoystickButton);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                m_pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m_pads.find(event.cdevice.which); it != m_pads.end())
            {
                SDL_GameControllerClose(it->second);
                m_pads.erase(it);
                m_analog[slot(Analog::Steer)] = m_analog[slot(Analog::Throttle)] = 0.0f;
                releaseDevice(Device::PadButton);
                releaseDevice(Device::PadAxis);
            }
            break;
        case SDL_WINDOWEVENT:
            // Releases made while another window has the focus may not arrive here, so nothing is
            // kept held across the loss.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                releaseEverything();
            break;
        default:
            break;
    }
}

void InputSystem::button(Source source, bool down)
{
    if (const AxisBinding* b = bindings.find(source))
        hold(b->control, source, down);
}

// A control stays held while at least one source is left in its set: with two keys bound to it,
// letting go of one changes nothing.
void InputSystem::hold(InputControl control, Source source, bool down)
{
    std::set<Source>& sources = m_held[control];
    // Read before the insert. Afterwards the source would count as held already, and an axis could
    // not run the escape action at all.
    const bool wasHeld = sources.contains(source);
    if (down)
        sources.insert(source);
    else
        sources.erase(source);
    // Every press of a key or button counts (SDL sends no repeats of them here); an axis past its
    // threshold counts once until it comes back.
    const InputControlInfo& info = controlInfo(control);
    if (info.escape && down && !(source.isAxis() && wasHeld))
        escape();
    if (info.pedal != InputControlInfo::Pedal::None)
        refreshPedals();
}

void InputSystem::axis(Source source, float raw)
{
    const AxisBinding* binding = bindings.find(source);
    if (!binding)
        return;
    // Inversion comes first, so a binding's `released` and `pressed` are in terms of the inverted
    // value.
    const float v = std::clamp(raw, -1.0f, 1.0f) * (binding->invert ? -1.0f : 1.0f);
    const InputControlInfo& info = controlInfo(binding->control);
    if (info.analog != Analog::None)
    {
        m_analog[slot(info.analog)] = info.deadZone ? stickValue(v, stickDeadZone) : v;
        return;
    }
    // A pedal or trigger: its travel from rest, pressed past the threshold.
    const float travel = std::clamp((v - binding->released) / (binding->pressed - binding->released), 0.0f, 1.0f);
    // For a pedal resting at 1 and fully pressed at -1, a reading of 0 is (0 - 1) / (-1 - 1) = 0.5
    // of the travel, which meets the default threshold. The two ends must differ. Repeated calls
    // with the same state leave the set unchanged.
    hold(binding->control, source, travel >= triggerThreshold);
}

bool InputSystem::held(InputControl control) const
{
    const auto it = m_held.find(control);
    return it != m_held.end() && !it->second.empty();
}

// A source names the kind of device and not which one, so the holds of a second device of that
// kind are dropped too.
void InputSystem::releaseDevice(Device device)
{
    for (auto& [control, sources] : m_held)
        std::erase_if(sources, [device](const Source& s) { return s.device == device; });
    refreshPedals();
}

// Works both pedals out afresh from all the held controls, so letting go of one gas control does
// not lift the pedal while another is held.
void InputSystem::refreshPedals()
{
    bool forward = false;
    bool backward = false;
    for (const InputControlInfo& c : inputControls())
        if (held(c.control))
        {
            forward = forward || c.pedal == InputControlInfo::Pedal::Forward;
            backward = backward || c.pedal == InputControlInfo::Pedal::Backward;
        }
    pedal(m_forward, forwardPedal, forward);
    pedal(m_backward, backwardPedal, backward);
}

void InputSystem::pedal(Pedal& pedal, const std::string& name, bool down)
{
    if (down == pedal.down)
        return;
    // Recorded even if no object can be pressed. A missing pedal is therefore not tried again
    // until the controls are let go and pressed anew.
    pedal.down = down;
    auto* ui = m_engine.service<UiSystem>();
    if (!ui)
        return;
    if (down)
    {
        SceneObject* object = m_engine.findObject(name);
        // The handle remembers the object that took the press, so the release goes to that one and
        // not to whatever bears the name by then.
        if (object && ui->pressObject(*object) >= 0)
            pedal.pressed = Handle<SceneObject>(object);
    }
    else if (SceneObject* object = pedal.pressed.get())
    {
        (void)ui->releaseObject(*object);
        pedal.pressed.reset();
    }
}

bool InputSystem::navigating() const
{
    // While a truck is driven the arrows steer; on menus, panels and a paused level they move the focus.
    if (m_engine.time().timeScale() <= 0.0f)
        return true;
    // An active forward pedal is the sign that a truck is being driven.
    const SceneObject* pedal = m_engine.findObject(forwardPedal);
    return !pedal || !pedal->activeInHierarchy();
}

void InputSystem::navigateByKey(int keycode)
{
    UiSystem* ui = m_engine.service<UiSystem>();
    if (!ui || !navigating())
        return;
    // A key outside the table does nothing here.
    for (const NavigationKey& k : kNavigationKeys)
        if (k.key == keycode)
        {
            if (k.dx == 0.0f && k.dy == 0.0f)
                (void)ui->navigator().activate(*ui);
            else
                (void)ui->navigator().move(*ui, {k.dx, k.dy});
            return;
        }
}

void InputSystem::navigateByPad(int button)
{
    for (const auto& [padButton, key] : kNavigationButtons)
        if (padButton == button)
            navigateByKey(key);
}

// The active scene is searched before the persistent one, and the first action that answers is the
// only one run. Returning straight after trigger() also means the loops do not go on over lists it
// may have changed.
void InputSystem::escape()
{
    for (Scene* scene : {&m_engine.scenes().activeScene(), &m_engine.scenes().persistentScene()})
        for (const auto& object : scene->objects())
            for (const auto& component : object->components())
                if (auto* action = dynamic_cast<EscapeAction*>(component.get()); action && action->answers())
                {
                    action->trigger();
                    return;
                }
}

void InputSystem::releaseEverything()
{
    // Must come before refreshPedals(), which then finds nothing held and lets both pedals up. The
    // on-screen buttons and wheels keep their entries, as those are withdrawn by the widgets
    // themselves.
    m_held.clear();
    m_analog.fill(0.0f);
    refreshPedals();
    if (auto* ui = m_engine.service<UiSystem>())
        for (const auto& [device, slot] : m_slots)
            ui->pointerUp(slot, glm::vec2(-1.0f));
    m_slots.clear();
    m_hasFirstFinger = false;
}

// `source` serves only as a key and is not dereferenced. A widget has to send 0 before it goes
// away, or its last direction stays in the sum.
void InputSystem::setButtonSteer(const void* source, float direction)
{
    if (direction == 0.0f)
        m_buttonSteer.erase(source);
    else
        m_buttonSteer[source] = direction;
}

void InputSystem::setWheelSteer(const void* source, float value)
{
    if (value == 0.0f)
        m_wheelSteer.erase(source);
    else
        m_wheelSteer[source] = value;
}

void InputSystem::beginFrame(Engine& engine)
{
    // The frame's own length is not known yet here: the last frame's is the best guess.
    float dt = engine.time().unscaledDeltaTime();
    // A length of zero or less, as before any frame has been timed, would give the smoothers no
    // time to move in.
    if (dt <= 0.0f)
        dt = Time::kHeadlessFrame;
    // The held controls' steer and throttle are whole numbers, so their sum does not depend on the order.
    float steer = 0.0f;
    float throttle = 0.0f;
    for (const InputControlInfo& c : inputControls())
        if (held(c.control))
        {
            steer += c.steer;
            throttle += c.throttle;
        }
    steer += m_analog[slot(Analog::Steer)];
    for (const auto& [source, direction] : m_buttonSteer)
        steer += direction;
    throttle += m_analog[slot(Analog::Throttle)];
    // Left and right held together cancel to 0. The wheels are added after the smoothing so that
    // they act without delay, and the total is clamped again below: 0.7 + 0.6 is written as 1.
    float horizontal = m_horizontal.step(std::clamp(steer, -1.0f, 1.0f), dt) + m_analog[slot(Analog::Wheel)];
    for (const auto& [source, value] : m_wheelSteer)
        horizontal += value;
    const float vertical = m_vertical.step(std::clamp(throttle, -1.0f, 1.0f), dt);
    if (auto* axes = engine.service<Axes>())
    {
        axes->set("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
        axes->set("Vertical", vertical);
        axes->set("Mouse X", m_mouseDelta * mouseSensitivity);
    }
    // Cleared even without an Axes service, so movement does not pile up over frames.
    m_mouseDelta = 0.0f;
}

// Only handles into the leaving scene are dropped; a pedal object in a scene that stays is still
// released normally. `down` is left as it is.
void InputSystem::sceneUnloading(Engine&, Scene& scene)
{
    // Pedals of the leaving scene are gone; a key still held presses the next scene's pedal only when
    // pressed again.
    for (Pedal* p : {&m_forward, &m_backward})
        if (SceneObject* object = p->pressed.get(); object && &object->scene() == &scene)
            p->pressed.reset();
}

} // namespace gh
