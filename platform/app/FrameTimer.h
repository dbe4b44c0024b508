#pragma once

#include <cstddef>
#include <vector>

namespace gh
{

/// Collects the work time of each frame (from the start of its work to the end of it, not the interval
/// between frames, which vsync or the browser's animation frames quantise) and gives their median. The
/// first `warmUp` frames (loading, shader compiles) are not counted.
class FrameTimer
{
public:
    explicit FrameTimer(std::size_t warmUp) : m_warmUp(warmUp) {}

    /// Records one frame's work, `seconds` long.
    void add(double seconds);
    /// Frames counted so far (after the warm-up).
    [[nodiscard]] std::size_t count() const { return m_seconds.size(); }
    /// The median of the counted frames in milliseconds; 0 when none was counted.
    [[nodiscard]] double medianMilliseconds() const;

private:
    std::size_t m_warmUp;
    std::size_t m_seen = 0;
    std::vector<double> m_seconds;
};

} // namespace gh
