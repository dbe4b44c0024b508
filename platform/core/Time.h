#pragma once

namespace gh
{

/// The engine's clocks for one frame. Scaled values stop at time scale 0; unscaled ones go on.
class Time
{
public:
    static constexpr float kFixedStep = 0.02f;   ///< seconds per physics step
    static constexpr float kMaxCatchUp = 0.333f; ///< most frame time the fixed steps may catch up
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    /// Scaled length of the current frame in seconds (inside a fixed step: the fixed step, scaled).
    [[nodiscard]] float deltaTime() const { return m_inFixedStep ? kFixedStep : m_deltaTime; }
    /// Unscaled length of the current frame in seconds.
    [[nodiscard]] float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Length of one physics step in seconds.
    [[nodiscard]] float fixedDeltaTime() const { return kFixedStep; }
    /// Scaled seconds since the game started (the game clock).
    [[nodiscard]] double time() const { return m_time; }
    /// Unscaled seconds since the game started.
    [[nodiscard]] double unscaledTime() const { return m_unscaledTime; }
    /// Scaled seconds since the active scene was loaded.
    [[nodiscard]] float timeSinceLevelLoad() const { return static_cast<float>(m_time - m_levelLoadTime); }
    [[nodiscard]] float timeScale() const { return m_timeScale; }
    /// Sets the global time scale (0 pauses physics and scaled time; negative values read as 0).
    void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    /// Frames begun since the game started.
    [[nodiscard]] long frameCount() const { return m_frameCount; }
    /// The frame rate the main loop aims for; 0 or less means as fast as possible.
    [[nodiscard]] int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    [[nodiscard]] bool inFixedStep() const { return m_inFixedStep; }

    /// Begins a frame that lasted `unscaledSeconds`; returns the number of fixed steps due.
    int beginFrame(float unscaledSeconds);
    void beginFixedStep() { m_inFixedStep = true; }
    void endFixedStep() { m_inFixedStep = false; }
    /// Marks the moment a scene became active (time since level load restarts at 0).
    void markLevelLoaded() { m_levelLoadTime = m_time; }

private:
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_levelLoadTime = 0.0;
    double m_accumulator = 0.0;
    float m_timeScale = 1.0f;
    long m_frameCount = 0;
    int m_targetFrameRate = -1;
    bool m_inFixedStep = false;
};

} // namespace gh
