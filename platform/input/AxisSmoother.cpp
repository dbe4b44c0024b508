/*
 * Steps a value toward a target by at most rate times elapsed time, clamped so it never
 * overshoots; negative time counts as zero.
 */
#include "platform/input/AxisSmoother.h"

#include <algorithm>

namespace gh
{

float AxisSmoother::step(float target, float seconds)
{
    if ((target > 0.0f && m_value < 0.0f) || (target < 0.0f && m_value > 0.0f))
        m_value = 0.0f;
    const float move = m_rate * std::max(0.0f, seconds);
    if (m_value < target)
        m_value = std::min(target, m_value + move);
    else
        m_value = std::max(target, m_value - move);
    return m_value;
}

} // namespace gh
