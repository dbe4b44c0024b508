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
float stickValue(Sint16 raw, float deadZone)
{
    const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < deadZone)
        return 0.0f;
    // Rescaled so the edge of the dead zone reads 0 and full travel reads 1.
    return (v - std::copysign(deadZone, v)) / (1.0f - deadZone);
}
} // namespace

InputSystem::InputSystem(Engine& engine) : m_engine(engine)
{
}

InputSystem::~InputSystem()
{
    for (auto& [id, pad] : m_pads)
        SDL_GameControllerClose(pad);
}

void InputSystem::openGamepads()
{
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        m_engine.log().warning(std::string("input: no gamepad support: ") + SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* pad = SDL_GameControllerOpen(i))
                m_pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
}

glm::vec2 InputSystem::screen() const
{
    const auto* ui = m_engine.service<UiSystem>();
    return ui ? ui->screenSize() : glm::vec2(1280.0f, 720.0f);
}

glm::vec2 InputSystem::pixelsPerPoint() const
{
    const glm::vec2 pixels = screen();
    return m_windowPoints.x > 0.0f && m_windowPoints.y > 0.0f ? pixels / m_windowPoints : glm::vec2(1.0f);
}

glm::vec2 InputSystem::mousePixel(int x, int y) const
{
    // SDL counts rows from the top in window points; the UI wants pixels from the bottom.
    const glm::vec2 ratio = pixelsPerPoint();
    return {static_cast<float>(x) * ratio.x, screen().y - static_cast<float>(y) * ratio.y};
}

int InputSystem::pointerSlot(Contact contact, bool create)
{
    if (auto it = m_slots.find(contact); it != m_slots.end())
        return it->second;
    if (!create)
        return -1;
    // The lowest free id, so the first finger (or the mouse) is pointer 0.
    int slot = 0;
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
    const glm::vec2 pixel{event.x * s.x, (1.0f - event.y) * s.y};
    const Contact contact{event.touchId, event.fingerId};
    if (event.type == SDL_FINGERDOWN)
    {
        if (!m_hasFirstFinger)
        {
            m_firstFinger = contact;
            m_hasFirstFinger = true;
        }
        const int slot = pointerSlot(contact, true);
        if (ui)
            ui->pointerDown(slot, pixel);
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
            key(event.key.keysym.sym, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            m_mouseDelta += static_cast<float>(event.motion.xrel) * pixelsPerPoint().x;
            if (int slot = pointerSlot(kMouse, false); slot >= 0 && ui)
                ui->pointerMove(slot, mousePixel(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !ui)
                break;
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
        {
            const float v = stickValue(event.caxis.value, stickDeadZone);
            const float travel = std::clamp(event.caxis.value / 32767.0f, 0.0f, 1.0f);
            switch (event.caxis.axis)
            {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    m_stick.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    m_stick.y = -v;
                    break; // SDL's stick y grows downward
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    pedal(m_forward, forwardPedal, kPadTrigger, travel >= triggerThreshold);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    pedal(m_backward, backwardPedal, kPadTrigger, travel >= triggerThreshold);
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        {
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            const int d = down ? 1 : 0;
            switch (event.cbutton.button)
            {
                case SDL_CONTROLLER_BUTTON_A:
                    pedal(m_forward, forwardPedal, kPadButton, down);
                    break;
                case SDL_CONTROLLER_BUTTON_B:
                    pedal(m_backward, backwardPedal, kPadButton, down);
                    break;
                case SDL_CONTROLLER_BUTTON_START:
                case SDL_CONTROLLER_BUTTON_BACK:
                    if (down)
                        escape();
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    m_padDirection.x = -d;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    m_padDirection.x = d;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    m_padDirection.y = d;
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    m_padDirection.y = -d;
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
                m_pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = m_pads.find(event.cdevice.which); it != m_pads.end())
            {
                SDL_GameControllerClose(it->second);
                m_pads.erase(it);
                m_stick = glm::vec2(0.0f);
                m_padDirection = glm::ivec2(0);
                pedal(m_forward, forwardPedal, kPadButton | kPadTrigger, false);
                pedal(m_backward, backwardPedal, kPadButton | kPadTrigger, false);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                releaseEverything();
            break;
        default:
            break;
    }
}

void InputSystem::key(int keycode, bool down, bool repeat)
{
    if (down)
        m_keys.insert(keycode);
    else
        m_keys.erase(keycode);
    if (repeat)
        return;
    switch (keycode)
    {
        case SDLK_UP:
            pedal(m_forward, forwardPedal, kKeyArrow, down);
            break;
        case SDLK_w:
            pedal(m_forward, forwardPedal, kKeyLetter, down);
            break;
        case SDLK_DOWN:
            pedal(m_backward, backwardPedal, kKeyArrow, down);
            break;
        case SDLK_s:
            pedal(m_backward, backwardPedal, kKeyLetter, down);
            break;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            if (down)
                escape();
            break;
        default:
            break;
    }
}

void InputSystem::pedal(Pedal& pedal, const std::string& name, std::uint8_t source, bool down)
{
    const bool wasDown = pedal.sources != 0;
    pedal.sources = down ? (pedal.sources | source) : (pedal.sources & ~source);
    const bool isDown = pedal.sources != 0;
    if (isDown == wasDown)
        return;
    auto* ui = m_engine.service<UiSystem>();
    if (!ui)
        return;
    if (isDown)
    {
        SceneObject* object = m_engine.findObject(name);
        if (object && ui->pressObject(*object) >= 0)
            pedal.pressed = Handle<SceneObject>(object);
    }
    else if (SceneObject* object = pedal.pressed.get())
    {
        (void)ui->releaseObject(*object);
        pedal.pressed.reset();
    }
}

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
    m_keys.clear();
    m_stick = glm::vec2(0.0f);
    m_padDirection = glm::ivec2(0);
    pedal(m_forward, forwardPedal, 0xFF, false);
    pedal(m_backward, backwardPedal, 0xFF, false);
    if (auto* ui = m_engine.service<UiSystem>())
        for (const auto& [device, slot] : m_slots)
            ui->pointerUp(slot, glm::vec2(-1.0f));
    m_slots.clear();
    m_hasFirstFinger = false;
}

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
    if (dt <= 0.0f)
        dt = Time::kHeadlessFrame;
    auto held = [&](int a, int b) { return m_keys.contains(a) || m_keys.contains(b) ? 1.0f : 0.0f; };
    float steer = held(SDLK_RIGHT, SDLK_d) - held(SDLK_LEFT, SDLK_a) + static_cast<float>(m_padDirection.x) + m_stick.x;
    for (const auto& [source, direction] : m_buttonSteer)
        steer += direction;
    const float throttle =
        held(SDLK_UP, SDLK_w) - held(SDLK_DOWN, SDLK_s) + static_cast<float>(m_padDirection.y) + m_stick.y;
    float horizontal = m_horizontal.step(std::clamp(steer, -1.0f, 1.0f), dt);
    for (const auto& [source, value] : m_wheelSteer)
        horizontal += value;
    const float vertical = m_vertical.step(std::clamp(throttle, -1.0f, 1.0f), dt);
    if (auto* axes = engine.service<Axes>())
    {
        axes->set("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
        axes->set("Vertical", vertical);
        axes->set("Mouse X", m_mouseDelta * mouseSensitivity);
    }
    m_mouseDelta = 0.0f;
}

void InputSystem::sceneUnloading(Engine&, Scene& scene)
{
    // Pedals of the leaving scene are gone; a key still held presses the next scene's pedal only when
    // pressed again.
    for (Pedal* p : {&m_forward, &m_backward})
        if (SceneObject* object = p->pressed.get(); object && &object->scene() == &scene)
            p->pressed.reset();
}

} // namespace gh
