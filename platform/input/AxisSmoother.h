#pragma once

namespace gh
{

/// Moves an axis value toward a target at a fixed rate, as digital inputs want: it rises and falls over
/// 1 / `rate` seconds and snaps through zero when the target turns to the other side.
class AxisSmoother
{
public:
    static constexpr float kDefaultRate = 10.0f; ///< axis units per second: 0 → 1 in a tenth of a second

    explicit AxisSmoother(float rate = kDefaultRate) : m_rate(rate) {}

    /// Advances by `seconds` toward `target` (−1 … 1); returns the new value.
    float step(float target, float seconds);
    [[nodiscard]] float value() const { return m_value; }
    void reset() { m_value = 0.0f; }

private:
    float m_rate;
    float m_value = 0.0f;
};

} // namespace gh
