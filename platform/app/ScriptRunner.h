#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gh
{

class Component;
class Engine;
class SceneObject;
class TypeRegistry;
struct NumberRange;
struct TypeInfo;

/// Runs an automation script against the real game, one command a line (`#` starts a comment; a text
/// with spaces is written in double quotes). Commands run between frames; `wait` and a pending
/// `expect … within` let frames pass. A failed expectation quits with status 1 and
/// "FILE:LINE: expected VALUE, got ACTUAL (COMMAND)"; a bad command, object, type, field or operation
/// quits with status 2 and the same prefix. The end of the script quits with status 0. Besides its
/// fields, every component has the field `enabled` for `set` and `expect`, as in scene files.
class ScriptRunner
{
public:
    /// Reaches the parts of the game a script drives; unset hooks make their commands fail clearly.
    struct Hooks
    {
        std::function<void(SceneObject&)> tap, press, release;                  ///< pointer events on a widget
        std::function<std::optional<std::string>(const std::string&)> readPref; ///< the stored text of a key
        std::function<bool(const std::string& file, std::string& error)> screenshot;
        std::function<void(SceneObject&, const SceneObject&)> moveOnto; ///< place and teleport bodies
        std::function<void()> escape;                ///< the Escape key, as the input system answers it
        std::function<void(const std::string&)> say; ///< a line for the person watching (stdout when unset)
    };

    ScriptRunner(Engine& engine, const TypeRegistry& types, Hooks hooks);

    /// Reads and parses the script; returns an error ("FILE:LINE: …" or "FILE: …") or "".
    [[nodiscard]] std::string load(const std::string& file);

    /// True when some line of the script is the command `verb` ("screenshot" …).
    [[nodiscard]] bool uses(const std::string& verb) const;
    /// Runs the commands due before the next frame. Quits the engine when the script ends or fails.
    void beforeFrame();
    [[nodiscard]] bool finished() const { return m_finished; }
    /// How many `say` lines the script has said so far (the stages of a tour).
    [[nodiscard]] int linesSaid() const { return m_linesSaid; }
    /// The message of the failure that ended the script ("" when it passed).
    [[nodiscard]] const std::string& failure() const { return m_failure; }

    /// The script language for `gearhaul help script`: the file format, then every verb with its words and use.
    [[nodiscard]] static std::string helpText();
    /// The verbs a script line may start with, in the order the help lists them.
    [[nodiscard]] static std::vector<std::string_view> verbNames();

private:
    friend struct ScriptRunnerAccess;

    struct Command
    {
        int line = 0;
        std::string text;
        std::vector<std::string> words;
        std::vector<bool> quoted;
    };
    enum class Outcome
    {
        Done,   ///< go on with the next command
        Wait,   ///< let a frame pass, then run the same command again
        Failed, ///< an expectation did not hold (status 1)
        Error   ///< a bad command (status 2)
    };
    /// The result of evaluating one expectation.
    struct Check
    {
        bool holds = false;
        std::string expected;
        std::string actual;
    };

    /// One verb of the language: its words, its help and the member that runs it.
    struct Verb
    {
        std::string_view name;
        std::string_view arguments; ///< the words after the verb, as the help shows them
        std::string_view help;
        size_t minWords = 1; ///< counting the verb
        size_t maxWords = 1;
        std::string_view keyword; ///< the third word the verb needs ("onto"), or empty
        Outcome (ScriptRunner::*handler)(const Command&) = nullptr;
    };
    static std::span<const Verb> verbs();
    static const Verb* findVerb(std::string_view name);

    // For the tests, through ScriptRunnerAccess (internal/ScriptRunnerAccess.h).
    [[nodiscard]] std::string loadText(const std::string& text, const std::string& file);

    Outcome run(const Command& c);
    Outcome runWait(const Command& c);
    Outcome runExpect(const Command& c);
    Outcome runCall(const Command& c);
    Outcome runPointer(const Command& c);
    Outcome runAxis(const Command& c);
    Outcome runMove(const Command& c);
    Outcome runEscape(const Command& c);
    Outcome runTurn(const Command& c);
    Outcome runSet(const Command& c);
    Outcome runSay(const Command& c);
    Outcome runScreenshot(const Command& c);
    std::optional<Check> evaluate(const Command& c, size_t end);
    void finish(int status, const std::string& message);
    [[noreturn]] void error(const std::string& what) const;

    SceneObject& object(const std::string& name) const;
    const TypeInfo& type(const std::string& name) const;
    Component& component(SceneObject& object, const TypeInfo& type) const;
    Component& firstComponent(const TypeInfo& type) const;
    nlohmann::json value(const Command& c, size_t index) const;
    /// The word at `index` as a number within `range`; a bad command otherwise.
    double number(const Command& c, size_t index, const NumberRange& range) const;
    /// The value at `index` as the same kind as `actual` (number, true/false, list, text); `what` names the
    /// field in the message when the word cannot be that kind.
    nlohmann::json valueLike(const nlohmann::json& actual, const Command& c, size_t index,
                             const std::string& what) const;

    Engine& m_engine;
    const TypeRegistry& m_types;
    Hooks m_hooks;
    std::string m_file;
    std::vector<Command> m_commands;
    size_t m_next = 0;
    bool m_finished = false;
    int m_linesSaid = 0;
    std::string m_failure;
    // The wait or "within" in progress: when it began and how long it may take.
    bool m_waiting = false;
    double m_waitStart = 0.0;
    long m_waitFrames = 0;
};

} // namespace gh
