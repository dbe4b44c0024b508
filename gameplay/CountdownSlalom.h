#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <array>

namespace gh
{
class Label;
}

/// The slalom clock. When it starts it takes the course from the menu's course flags (its time and its
/// finish); then a four-second start countdown runs behind the start barrier, the barrier goes and the
/// course time counts down on the clock label. When less than one second is left the run is lost: the
/// clock hides, time stops and the lose panel shows. Both countdowns follow scaled time, so a pause
/// stops them. A run ends once: whichever of a finish and the loss comes first sets `runOver`, and the
/// other then changes nothing.
class CountdownSlalom : public gh::Component, public gh::Preparable
{
public:
    static constexpr float kStartSeconds = 4.0f;    ///< length of the start countdown
    static constexpr float kShortSeconds = 70.0f;   ///< course time of the short course
    static constexpr float kMediumSeconds = 110.0f; ///< course time of the medium course
    static constexpr float kLongSeconds = 150.0f;   ///< course time of the long course

    static void describe(gh::TypeBuilder<CountdownSlalom>& t);
    void start() override;
    void update() override;
    /// The finishes (and the courses under them) start() shows and hides for the chosen course.
    void addStartSwitches(StartSwitches& out) const override;

    gh::Handle<gh::Label> clockText;                ///< the time left, "M : S"
    gh::Handle<gh::Label> startText;                ///< the start countdown digit
    gh::Handle<gh::SceneObject> CountDownTimerText; ///< the object carrying the clock label
    gh::Handle<gh::SceneObject> clock;              ///< the clock picture
    gh::Handle<gh::SceneObject> startClock;         ///< the start countdown display
    gh::Handle<gh::SceneObject> pereteStart;        ///< the start barrier
    gh::Handle<gh::SceneObject> losePanel;          ///< shown when the time runs out
    gh::Handle<gh::SceneObject> finishShort;        ///< the finish of the short course
    gh::Handle<gh::SceneObject> finishMedium;       ///< the finish of the medium course
    gh::Handle<gh::SceneObject> finishLong;         ///< the finish of the long course

    /// Seconds left in the slalom run.
    static inline float totalTime = 0.0f;
    /// The run has ended, by a finish or by the loss; cleared when the clock starts.
    static inline bool runOver = false;

private:
    struct Course
    {
        const bool* flag;
        float seconds;
        const gh::Handle<gh::SceneObject>* finish;
    };
    /// The three courses; the first whose flag is set is the chosen one.
    [[nodiscard]] std::array<Course, 3> courses() const;
    /// The chosen course of `all`, or nullptr with no flag set (the time and the finishes stay as they are).
    [[nodiscard]] static const Course* chosen(const std::array<Course, 3>& all);
    void lose();

    float startTime = 0.0f;    ///< seconds left of the start countdown
    bool started = false;      ///< the run has started (the barrier is gone)
    float minutes = 0.0f;      ///< whole minutes shown on the clock
    float seconds = 0.0f;      ///< whole seconds shown on the clock
    float startSeconds = 0.0f; ///< the start digit shown
};
