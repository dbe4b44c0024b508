/*
 * Gives tests components whose hooks leave a trace: one appends hook names to a journal the test
 * owns, in call order, and the other counts its updates.
 */
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

// A component that writes every hook it receives into a shared journal, as "tag:hook".
class Recorder : public gh::Component
{
public:
    Recorder(std::vector<std::string>& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override
    {
        note("update");
        // Called after the note, so whatever the callback causes stands behind "update" in the
        // journal.
        if (onUpdate)
            onUpdate();
    }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

    std::function<void()> onUpdate;

private:
    void note(const char* hook) { m_journal.push_back(m_tag + ":" + hook); }

    // Not owned: the journal must outlive the component, as onDestroy still writes to it.
    std::vector<std::string>& m_journal;
    std::string m_tag;
};

// Counts update calls only.
class Counter : public gh::Component
{
public:
    void update() override { ++updates; }
    int updates = 0;
};
