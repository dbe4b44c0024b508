/*
 * Drops the warm-up frames, keeps each later time and sorts a copy when asked for the median.
 */
#include "platform/app/FrameTimer.h"

#include <algorithm>

namespace gh
{

void FrameTimer::add(double seconds)
{
    if (m_seen++ < m_warmUp)
        return;
    m_seconds.push_back(seconds);
}

double FrameTimer::medianMilliseconds() const
{
    if (m_seconds.empty())
        return 0.0;
    std::vector<double> sorted = m_seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Four frames of 4, 5, 7 and 20 ms give 6 ms.
    const double middle = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    return middle * 1000.0;
}

} // namespace gh
