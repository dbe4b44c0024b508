/*
 * Turns JSON settings into a table from keys, buttons and axes to game controls, and looks inputs
 * up in it. The constructor fills the table with defaults; loadText then works on a copy, passing
 * each section to readSection, which picks the name parser from the section table and the value
 * parser from the kind of input. Faults travel up as BindingError, gaining the entry's and then
 * the section's name on the way, and the copy replaces the table only when every section was read.
 */
#include "platform/input/InputBindings.h"

#include <SDL2/SDL.h>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace gh
{

namespace
{

using Json = nlohmann::json;

using Analog = InputControlInfo::Analog;
using Pedal = InputControlInfo::Pedal;

// One row per control, in InputControl order: its name in settings files and what it does.
constexpr InputControlInfo kControls[] = {
    {InputControl::SteerLeft, "steer-left", Analog::None, false, -1.0f},
    {InputControl::SteerRight, "steer-right", Analog::None, false, 1.0f},
    {InputControl::Gas, "gas", Analog::None, false, 0.0f, 1.0f, Pedal::Forward},
    {InputControl::Brake, "brake", Analog::None, false, 0.0f, -1.0f, Pedal::Backward},
    {InputControl::Pause, "pause", Analog::None, false, 0.0f, 0.0f, Pedal::None, true},
    {InputControl::Steer, "steer", Analog::Steer, true},
    {InputControl::Throttle, "throttle", Analog::Throttle, true},
    {InputControl::Wheel, "wheel", Analog::Wheel},
};
// controlInfo uses the enum value as an index into this table, so a row out of place would
// describe the wrong control; this stops the build instead.
static_assert(
    []
    {
        for (size_t i = 0; i < std::size(kControls); ++i)
            if (static_cast<size_t>(kControls[i].control) != i)
                return false;
        return true;
    }(),
    "the control table is in InputControl order");

// The names of the controls, "a, b, c" (`last` joins the last two when given).
std::string controlNames(bool analogToo, const char* last = ", ")
{
    std::vector<const char*> names;
    for (const InputControlInfo& c : kControls)
        if (analogToo || c.analog == Analog::None)
            names.push_back(c.name);
    std::string text;
    // The first name gets no separator and the final one gets `last`: with " or ", the names a, b,
    // c become "a, b or c".
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + std::string(names[i]);
    return text;
}

// A binding's fault: thrown while reading, caught by loadText and turned into the one-line error.
struct BindingError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A value that is not a string skips the search and ends in the same error as an unknown name;
// dump() can print either kind.
InputControl controlNamed(const Json& value)
{
    if (value.is_string())
        for (const InputControlInfo& c : kControls)
            if (value.get<std::string>() == c.name)
                return c.control;
    throw BindingError("'" + value.dump() + "' is no control (" + controlNames(true) + ")");
}

// Keys and buttons are on or off: they hold a control, they cannot be an axis.
InputControl buttonControlNamed(const Json& value)
{
    const InputControl c = controlNamed(value);
    // Reading the value as a string cannot fail here, because controlNamed has returned only for a
    // string that matched.
    if (controlInfo(c).analog != Analog::None)
        throw BindingError("'" + value.get<std::string>() + "' is an axis control; a key or button takes " +
                           controlNames(false, " or "));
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
    // The whole name must be a number: "12a" stops before its end, an empty name gives an error
    // code, and "-1" and "256" parse but fall outside the range.
    int n = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || n < 0 || n > 255)
        throw BindingError("'" + name + "' is no joystick axis or button number (0 … 255)");
    return n;
}

// A missing field gives the fallback, while a field of the wrong type or range is an error. The
// range is checked on the double, before it is narrowed to float.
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
    // The short form is just the control's name and keeps the default travel of 0 to 1 without
    // inversion. Unlike a key, an axis may take a digital control such as gas.
    if (!value.is_object())
    {
        b.control = controlNamed(value);
        return b;
    }
    // Unknown fields are refused first, so a misspelt "inverted" is reported rather than silently
    // leaving the axis as it was.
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
    // Equal ends leave no travel to measure. This also catches a half-written entry: "released": 1
    // alone meets the default "pressed" of 1 and is refused, so a pedal resting at 1 must give
    // both.
    if (b.released == b.pressed)
        throw BindingError("'released' and 'pressed' are the same value");
    return b;
}

// One row per section of a settings file: the kind of input it binds and how its entries are named.
struct Section
{
    const char* name;
    InputDevice device;
    int (*code)(const std::string&); ///< the entry's name as a code; its error names the entry already
};
constexpr Section kSections[] = {
    {"keys", InputDevice::Key, keyNamed},
    {"padButtons", InputDevice::PadButton, padButtonNamed},
    {"padAxes", InputDevice::PadAxis, padAxisNamed},
    {"joystickAxes", InputDevice::JoystickAxis, numberNamed},
    {"joystickButtons", InputDevice::JoystickButton, numberNamed},
};

const Section& sectionNamed(const std::string& name)
{
    // Collects the names passed over, so that when nothing matches it holds the full list for the
    // error.
    std::string known;
    for (const Section& s : kSections)
    {
        if (name == s.name)
            return s;
        known += (known.empty() ? "" : ", ") + std::string(s.name);
    }
    throw BindingError("unknown section (" + known + ")");
}

// Replaces the bindings of the section's kind of input with the section's entries.
void readSection(const Json& json, const Section& section, std::map<InputSource, AxisBinding>& table)
{
    if (!json.is_object())
        throw BindingError("a section is an object of name: control");
    // The old entries of this kind go first, so a section replaces rather than merges: a "keys"
    // section with only "Up" leaves every other key unbound, and an empty one unbinds them all.
    // Other kinds of input are untouched.
    std::erase_if(table, [&](const auto& entry) { return entry.first.device == section.device; });
    for (const auto& [name, v] : json.items())
    {
        // The name is decoded outside the try block because those errors already quote it; inside,
        // the name would appear twice.
        const InputSource source{section.device, section.code(name)};
        try
        {
            // Names that decode to the same code, such as "1" and "01" for a joystick, share one
            // entry, and the one read later wins.
            table[source] = source.isAxis() ? axisBinding(v) : AxisBinding{buttonControlNamed(v)};
        }
        catch (const BindingError& e)
        {
            throw BindingError("'" + name + "': " + e.what());
        }
    }
}

// The game's own bindings, one row per key, button or axis.
struct DefaultBinding
{
    InputSource source;
    AxisBinding binding;
};
// A third value in a row's binding would be the travel at rest; the second is `invert`. The
// triggers give neither, so they use the default travel from 0 to 1.
const DefaultBinding kDefaults[] = {
    {{InputDevice::Key, SDLK_UP}, {InputControl::Gas}},
    {{InputDevice::Key, SDLK_w}, {InputControl::Gas}},
    {{InputDevice::Key, SDLK_DOWN}, {InputControl::Brake}},
    {{InputDevice::Key, SDLK_s}, {InputControl::Brake}},
    {{InputDevice::Key, SDLK_LEFT}, {InputControl::SteerLeft}},
    {{InputDevice::Key, SDLK_a}, {InputControl::SteerLeft}},
    {{InputDevice::Key, SDLK_RIGHT}, {InputControl::SteerRight}},
    {{InputDevice::Key, SDLK_d}, {InputControl::SteerRight}},
    {{InputDevice::Key, SDLK_ESCAPE}, {InputControl::Pause}},
    {{InputDevice::Key, SDLK_AC_BACK}, {InputControl::Pause}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_A}, {InputControl::Gas}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_B}, {InputControl::Brake}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_START}, {InputControl::Pause}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_BACK}, {InputControl::Pause}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {InputControl::SteerLeft}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, {InputControl::SteerRight}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_DPAD_UP}, {InputControl::Gas}},
    {{InputDevice::PadButton, SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {InputControl::Brake}},
    {{InputDevice::PadAxis, SDL_CONTROLLER_AXIS_LEFTX}, {InputControl::Steer}},
    {{InputDevice::PadAxis, SDL_CONTROLLER_AXIS_LEFTY}, {InputControl::Throttle, true}}, // SDL's y grows downward
    {{InputDevice::PadAxis, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}, {InputControl::Gas}},
    {{InputDevice::PadAxis, SDL_CONTROLLER_AXIS_TRIGGERLEFT}, {InputControl::Brake}},
    // A racing wheel turns its first axis; its pedals differ from wheel to wheel and are bound in the settings.
    {{InputDevice::JoystickAxis, 0}, {InputControl::Wheel}},
};

} // namespace

// The span views a table with static lifetime, so callers may keep it.
std::span<const InputControlInfo> inputControls()
{
    return kControls;
}

// Indexes the table directly without a range check, so `control` must be one of the enumerators.
const InputControlInfo& controlInfo(InputControl control)
{
    return kControls[static_cast<size_t>(control)];
}

InputBindings::InputBindings()
{
    for (const DefaultBinding& d : kDefaults)
        m_table[d.source] = d.binding;
}

// Reads the whole file before parsing; `error` is written only on failure and otherwise keeps its
// earlier text.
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
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into the one-line error.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        error = file + ": not a JSON object";
        return false;
    }
    // The copy starts from the current table, not from the defaults, so sections the text leaves
    // out stay as they are and successive loads build on each other.
    InputBindings read = *this;
    // Declared outside the try block so that the handler can still name the section being read.
    std::string section;
    try
    {
        for (const auto& [name, value] : root.items())
        {
            section = name;
            // A top-level "comment" entry may hold any value and is skipped; any other unknown
            // name is an error.
            if (name != "comment")
                readSection(value, sectionNamed(name), read.m_table);
        }
    }
    catch (const BindingError& e)
    {
        // For {"keys": {"Up": "steer"}} in a file called pad.json, the message begins "pad.json:
        // keys: 'Up': 'steer' is an axis control". The partly changed copy is dropped here.
        error = file + ": " + section + ": " + e.what();
        return false;
    }
    *this = std::move(read);
    return true;
}

// The pointer leads into the table itself, so it must not be kept across a successful load, which
// replaces the table.
const AxisBinding* InputBindings::find(InputSource source) const
{
    const auto it = m_table.find(source);
    return it == m_table.end() ? nullptr : &it->second;
}

// Returns a copy of the control alone, since a key's binding carries nothing else of use; unlike
// find's pointer, it stays valid after a load.
std::optional<InputControl> InputBindings::key(int keycode) const
{
    const AxisBinding* b = find({InputDevice::Key, keycode});
    return b ? std::optional<InputControl>(b->control) : std::nullopt;
}

} // namespace gh
