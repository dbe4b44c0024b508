/*
 * Runs two clocks in one update: the start countdown first and, once that drops below zero, the
 * course time. A table built from the menu's lap flags ties each flag to a time and a finish;
 * start() applies the choice, and addStartSwitches() reports it without changing anything. The
 * remaining time and the run-over flag are static, so they keep the last run's values until
 * start() sets them.
 */
#include "gameplay/CountdownSlalom.h"

#include "menu/MenuScene.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <string>

void CountdownSlalom::describe(gh::TypeBuilder<CountdownSlalom>& t)
{
    t.field("clockText", &CountdownSlalom::clockText)
        .field("startText", &CountdownSlalom::startText)
        .field("CountDownTimerText", &CountdownSlalom::CountDownTimerText)
        .field("clock", &CountdownSlalom::clock)
        .field("startClock", &CountdownSlalom::startClock)
        .field("pereteStart", &CountdownSlalom::pereteStart)
        .field("losePanel", &CountdownSlalom::losePanel)
        .field("finishShort", &CountdownSlalom::finishShort)
        .field("finishMedium", &CountdownSlalom::finishMedium)
        .field("finishLong", &CountdownSlalom::finishLong)
        .readOnly("startTime", &CountdownSlalom::startTime)
        .readOnly("start", &CountdownSlalom::started)
        .readOnly("minutes", &CountdownSlalom::minutes)
        .readOnly("seconds", &CountdownSlalom::seconds)
        .readOnly("startSeconds", &CountdownSlalom::startSeconds)
        .staticField("totalTime", &CountdownSlalom::totalTime)
        .staticField("runOver", &CountdownSlalom::runOver);
}

std::array<CountdownSlalom::Course, 3> CountdownSlalom::courses() const
{
    // Row order settles a tie: with the short and long flags both set, the short course wins. The
    // rows point at this component's own handles, so a table must not outlive it.
    return {{{&MenuScene::shortLap, kShortSeconds, &finishShort},
             {&MenuScene::mediumLap, kMediumSeconds, &finishMedium},
             {&MenuScene::longLap, kLongSeconds, &finishLong}}};
}

// The result points into `all`. Callers therefore keep the table in a local and find the chosen
// row by comparing addresses.
const CountdownSlalom::Course* CountdownSlalom::chosen(const std::array<Course, 3>& all)
{
    for (const Course& course : all)
        if (*course.flag)
            return &course;
    return nullptr;
}

void CountdownSlalom::start()
{
    const std::array<Course, 3> all = courses();
    if (const Course* course = chosen(all))
    {
        totalTime = course->seconds;
        for (const Course& other : all)
            setActive(*other.finish, &other == course);
    }
    setActive(losePanel, false);
    started = false;
    startTime = kStartSeconds;
    runOver = false;
}

void CountdownSlalom::addStartSwitches(StartSwitches& out) const
{
    const std::array<Course, 3> all = courses();
    const Course* course = chosen(all);
    if (!course)
        return;
    // These pairs must stay the same as the switches start() makes; a finish whose handle is empty
    // is left out.
    for (const Course& other : all)
        if (const gh::SceneObject* finish = other.finish->get())
            out.emplace_back(finish, &other == course);
}

void CountdownSlalom::update()
{
    const float dt = engine().time().deltaTime();
    if (startTime >= 0.0f)
        startTime -= dt;
    // The countdown takes its last step past zero and then stands, so this branch repeats the same
    // switches in each later frame.
    if (startTime < 0.0f)
    {
        started = true;
        setActive(startClock, false);
        setActive(pereteStart, false);
    }
    // After a finish the clock stands (so it cannot run out), even in a frame that began before the finish.
    if (totalTime >= 1.0f && started && !runOver)
        totalTime -= dt;
    // The loss happens once: repeated in later frames it would stop time again after a restart or a
    // return to the menu from the lose panel, in the frame before the next scene begins.
    if (totalTime < 1.0f && !runOver)
        lose();
    // 69.5 seconds gives 1 and 9, shown as "1 : 9" without a leading zero.
    minutes = std::trunc(totalTime / 60.0f);
    seconds = std::trunc(std::fmod(totalTime, 60.0f));
    // Truncation goes toward zero: 3.98 shows 3, and a last step to -0.02 shows 0.
    startSeconds = std::trunc(std::fmod(startTime, 60.0f));
    if (gh::Label* label = startText.get())
        label->text = std::to_string(static_cast<int>(startSeconds));
    if (gh::Label* label = clockText.get())
        label->text = std::to_string(static_cast<int>(minutes)) + " : " + std::to_string(static_cast<int>(seconds));
}

void CountdownSlalom::lose()
{
    runOver = true;
    setActive(CountDownTimerText, false);
    setActive(clock, false);
    // The scale is engine-wide and start() does not set it back, so a following run needs it
    // restored before its countdown can move.
    engine().time().setTimeScale(0.0f);
    setActive(losePanel, true);
}
