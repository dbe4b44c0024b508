#pragma once

#include <map>
#include <string>

namespace gh
{

/// The current values of the named input axes ("Horizontal", "Vertical", "Mouse X"), as an engine service.
/// The input system writes them at the start of every frame; scripts can hold an axis at a value, which
/// then wins over the devices until released.
class Axes
{
public:
    /// The value of `name` this frame (0 for an axis nothing has written).
    [[nodiscard]] float get(const std::string& name) const
    {
        if (auto held = m_held.find(name); held != m_held.end())
            return held->second;
        auto it = m_values.find(name);
        return it == m_values.end() ? 0.0f : it->second;
    }
    /// Written by the input system from the devices.
    void set(const std::string& name, float value) { m_values[name] = value; }
    /// Holds `name` at `value` until release (automation scripts).
    void hold(const std::string& name, float value) { m_held[name] = value; }
    void release(const std::string& name) { m_held.erase(name); }

private:
    std::map<std::string, float> m_values;
    std::map<std::string, float> m_held;
};

} // namespace gh
