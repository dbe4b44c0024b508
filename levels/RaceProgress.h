#pragma once

/// How far one truck has come in a one-lap race on a closed route, from route distances alone: the lap
/// runs from where the truck stood at the start, forward along the route, to the finish. Each step between
/// two readings shorter than half the loop counts as driven (forward or, backing up, back), so crossing the
/// route's own zero point changes nothing.
class RaceProgress
{
public:
    /// Starts at route distance `start` with the finish at route distance `finish`, on a loop `length`
    /// metres long (all 0 … length). A finish at the start itself is a whole lap away.
    void begin(float length, float start, float finish);
    /// Follows the truck to route distance `at` (0 … length).
    void follow(float at);

    /// Metres from the start to the finish along the route.
    [[nodiscard]] float lapLength() const { return m_lap; }
    /// Metres driven toward the finish since the start (backing up takes off).
    [[nodiscard]] float driven() const { return m_driven; }
    /// Metres still to go to the finish; 0 at or past it.
    [[nodiscard]] float toGo() const;
    /// Share of the lap driven, 0 … 1.
    [[nodiscard]] float fraction() const;
    [[nodiscard]] bool started() const { return m_length > 0.0f; }

private:
    float m_length = 0.0f;
    float m_lap = 0.0f;
    float m_last = 0.0f;
    float m_driven = 0.0f;
};
