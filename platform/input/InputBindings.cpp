#include "platform/input/InputBindings.h"

#include <SDL2/SDL.h>
#include <array>
#include <charconv>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace gh
{

namespace
{

using Json = nlohmann::json;

constexpr std::array<std::pair<const char*, InputControl>, 8> kControlNames = {{
    {"steer-left", InputControl::SteerLeft},
    {"steer-right", InputControl::SteerRight},
    {"gas", InputControl::Gas},
    {"brake", InputControl::Brake},
    {"pause", InputControl::Pause},
    {"steer", InputControl::Steer},
    {"throttle", InputControl::Throttle},
    {"wheel", InputControl::Wheel},
}};

// A binding's fault: thrown while reading, caught by loadText and turned into the one-line error.
struct BindingError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

InputControl controlNamed(const Json& value)
{
    if (value.is_string())
        for (const auto& [name, control] : kControlNames)
            if (value.get<std::string>() == name)
                return control;
    throw BindingError("'" + value.dump() +
                       "' is no control (steer-left, steer-right, gas, brake, pause, steer, throttle, wheel)");
}

// Keys and buttons are on or off: they hold a control, they cannot be an axis.
InputControl buttonControlNamed(const Json& value)
{
    const InputControl c = controlNamed(value);
    if (c == InputControl::Steer || c == InputControl::Throttle || c == InputControl::Wheel)
        throw BindingError("'" + value.get<std::string>() +
                           "' is an axis control; a key or button takes "
                           "steer-left, steer-right, gas, brake or pause");
    return c;
}

int keyNamed(const std::string& name)
{
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN)
        throw BindingError("'" + name + "' is no key name (SDL's names: Up, W, Escape, Space, AC Back …)");
    return key;
}

int padButtonNamed(const std::string& name)
{
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID)
        throw BindingError("'" + name + "' is no gamepad button (a, b, x, y, start, back, dpup, dpleft …)");
    return b;
}

int padAxisNamed(const std::string& name)
{
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID)
        throw BindingError("'" + name +
                           "' is no gamepad axis (leftx, lefty, rightx, righty, lefttrigger, righttrigger)");
    return a;
}

int numberNamed(const std::string& name)
{
    int n = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || n < 0 || n > 255)
        throw BindingError("'" + name + "' is no joystick axis or button number (0 … 255)");
    return n;
}

float rawValue(const Json& entry, const char* field, float fallback)
{
    if (!entry.contains(field))
        return fallback;
    const Json& v = entry.at(field);
    if (!v.is_number() || v.get<double>() < -1.0 || v.get<double>() > 1.0)
        throw BindingError(std::string("'") + field + "' is a number in -1 … 1, got '" + v.dump() + "'");
    return v.get<float>();
}

AxisBinding axisBinding(const Json& value)
{
    AxisBinding b;
    if (!value.is_object())
    {
        b.control = controlNamed(value);
        return b;
    }
    for (const auto& [field, v] : value.items())
        if (field != "control" && field != "invert" && field != "released" && field != "pressed")
            throw BindingError("unknown field '" + field + "' (control, invert, released, pressed)");
    if (!value.contains("control"))
        throw BindingError("an axis needs its 'control'");
    b.control = controlNamed(value.at("control"));
    if (value.contains("invert"))
    {
        if (!value.at("invert").is_boolean())
            throw BindingError("'invert' is true or false");
        b.invert = value.at("invert").get<bool>();
    }
    b.released = rawValue(value, "released", 0.0f);
    b.pressed = rawValue(value, "pressed", 1.0f);
    if (b.released == b.pressed)
        throw BindingError("'released' and 'pressed' are the same value");
    return b;
}

template <typename Value>
std::map<int, Value> readSection(const Json& section, const std::function<int(const std::string&)>& code,
                                 const std::function<Value(const Json&)>& value)
{
    if (!section.is_object())
        throw BindingError("a section is an object of name: control");
    std::map<int, Value> table;
    for (const auto& [name, v] : section.items())
    {
        const int number = code(name); // its error names the entry already
        try
        {
            table[number] = value(v);
        }
        catch (const BindingError& e)
        {
            throw BindingError("'" + name + "': " + e.what());
        }
    }
    return table;
}

} // namespace

InputBindings::InputBindings()
{
    m_keys = {{SDLK_UP, InputControl::Gas},           {SDLK_w, InputControl::Gas},
              {SDLK_DOWN, InputControl::Brake},       {SDLK_s, InputControl::Brake},
              {SDLK_LEFT, InputControl::SteerLeft},   {SDLK_a, InputControl::SteerLeft},
              {SDLK_RIGHT, InputControl::SteerRight}, {SDLK_d, InputControl::SteerRight},
              {SDLK_ESCAPE, InputControl::Pause},     {SDLK_AC_BACK, InputControl::Pause}};
    m_padButtons = {{SDL_CONTROLLER_BUTTON_A, InputControl::Gas},
                    {SDL_CONTROLLER_BUTTON_B, InputControl::Brake},
                    {SDL_CONTROLLER_BUTTON_START, InputControl::Pause},
                    {SDL_CONTROLLER_BUTTON_BACK, InputControl::Pause},
                    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, InputControl::SteerLeft},
                    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputControl::SteerRight},
                    {SDL_CONTROLLER_BUTTON_DPAD_UP, InputControl::Gas},
                    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputControl::Brake}};
    m_padAxes = {{SDL_CONTROLLER_AXIS_LEFTX, {InputControl::Steer}},
                 {SDL_CONTROLLER_AXIS_LEFTY, {InputControl::Throttle, true}}, // SDL's stick y grows downward
                 {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, {InputControl::Gas}},
                 {SDL_CONTROLLER_AXIS_TRIGGERLEFT, {InputControl::Brake}}};
    // A racing wheel turns its first axis; its pedals differ from wheel to wheel and are bound in the settings.
    m_joystickAxes = {{0, {InputControl::Wheel}}};
}

bool InputBindings::load(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadText(text.str(), path, error);
}

bool InputBindings::loadText(const std::string& text, const std::string& file, std::string& error)
{
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        error = file + ": not a JSON object";
        return false;
    }
    InputBindings read = *this;
    std::string section;
    try
    {
        const std::function<InputControl(const Json&)> control = buttonControlNamed;
        const std::function<AxisBinding(const Json&)> axis = axisBinding;
        for (const auto& [name, value] : root.items())
        {
            section = name;
            if (name == "comment")
                continue;
            if (name == "keys")
                read.m_keys = readSection<InputControl>(value, keyNamed, control);
            else if (name == "padButtons")
                read.m_padButtons = readSection<InputControl>(value, padButtonNamed, control);
            else if (name == "padAxes")
                read.m_padAxes = readSection<AxisBinding>(value, padAxisNamed, axis);
            else if (name == "joystickAxes")
                read.m_joystickAxes = readSection<AxisBinding>(value, numberNamed, axis);
            else if (name == "joystickButtons")
                read.m_joystickButtons = readSection<InputControl>(value, numberNamed, control);
            else
                throw BindingError("unknown section (keys, padButtons, padAxes, joystickAxes, joystickButtons)");
        }
    }
    catch (const BindingError& e)
    {
        error = file + ": " + section + ": " + e.what();
        return false;
    }
    *this = std::move(read);
    return true;
}

std::optional<InputControl> InputBindings::find(const Table& table, int code)
{
    const auto it = table.find(code);
    return it == table.end() ? std::nullopt : std::optional<InputControl>(it->second);
}

const AxisBinding* InputBindings::findAxis(const AxisTable& table, int code)
{
    const auto it = table.find(code);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace gh
