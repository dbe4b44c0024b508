#include "platform/core/Time.h"

#include <algorithm>

namespace gh
{

int Time::beginFrame(float unscaledSeconds)
{
    ++m_frameCount;
    m_unscaledDeltaTime = std::max(0.0f, unscaledSeconds);
    m_deltaTime = std::min(m_unscaledDeltaTime, kMaxCatchUp) * m_timeScale;
    m_unscaledTime += m_unscaledDeltaTime;
    m_time += m_deltaTime;
    m_accumulator += m_deltaTime;
    // Physics advances in whole steps of scaled time; the frame time above is already capped, so a slow
    // frame never asks for more than kMaxCatchUp seconds of steps.
    int steps = 0;
    while (m_accumulator + 1e-7 >= kFixedStep)
    {
        m_accumulator -= kFixedStep;
        ++steps;
    }
    return steps;
}

} // namespace gh
