/*
 * Turns readings of a position on a loop into a signed distance driven. begin() must come first;
 * until it gets a positive length, follow() ignores its readings.
 */
#include "levels/RaceProgress.h"

#include <algorithm>
#include <cmath>

void RaceProgress::begin(float length, float start, float finish)
{
    m_length = std::max(length, 0.0f);
    // Adding the length keeps the fmod argument from going negative: start 900 and finish 100 on a
    // 1000 m loop give 200.
    m_lap = m_length > 0.0f ? std::fmod(finish - start + m_length, m_length) : 0.0f;
    if (m_lap <= 0.0f)
        m_lap = m_length;
    m_last = start;
    m_driven = 0.0f;
}

void RaceProgress::follow(float at)
{
    if (m_length <= 0.0f)
        return;
    // Going from 990 to 10 on a 1000 m loop gives -980, corrected to +20.
    float step = at - m_last;
    // The shorter way round the loop is the way the truck went.
    if (step > m_length * 0.5f)
        step -= m_length;
    else if (step < -m_length * 0.5f)
        step += m_length;
    m_driven += step;
    m_last = at;
}

float RaceProgress::toGo() const
{
    return std::max(m_lap - m_driven, 0.0f);
}

float RaceProgress::fraction() const
{
    return m_lap > 0.0f ? std::clamp(m_driven / m_lap, 0.0f, 1.0f) : 0.0f;
}
