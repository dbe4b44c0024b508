/*
 * Turns an automation script into a list of commands and carries them out between frames of the
 * running game. loadText splits the lines into words; beforeFrame then runs command after command
 * within one frame until one waits, one fails or the list ends. run finds a command's row in the
 * verb table, checks its words and calls its handler. A waiting command is run again in full on
 * the next call, and m_waiting tells its handler that it has already begun. A bad command throws
 * ScriptError, which beforeFrame turns into status 2. Load a script first: an empty list quits
 * with status 0.
 */
#include "platform/app/ScriptRunner.h"

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Axes.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/LoadContext.h"
#include "platform/reflect/TypeRegistry.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace gh
{

namespace
{
// An absolute tolerance, whatever the size of the numbers: 0.5 matches 0.5009 but not 0.502.
constexpr double kFloatTolerance = 1e-3;
/// The longest `wait` or `within` a script may ask for (about eleven and a half days).
constexpr double kMaxWaitSeconds = 1e6;
/// Time scales a game can run at: stopped up to a hundred times as fast.
constexpr double kMaxTimeScale = 100.0;

/// A bad command: the runner reports it with the command's file and line and stops with status 2.
struct ScriptError
{
    std::string what;
};

// Appends to `words` and `quoted` in step, so that both have the same length and share an index.
// On an unclosed quote it returns false with `error` set, and the words found before it stay in
// the lists.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& error)
{
    // A word runs to the next space; double quotes inside it hold spaces ("Big truck".Type.field is one
    // word). A word that is one quoted text is marked quoted: it is always a text value.
    size_t i = 0;
    while (i < line.size())
    {
        if (std::isspace(static_cast<unsigned char>(line[i])))
        {
            ++i;
            continue;
        }
        // Tested only where a word would begin, so a '#' inside a word, as in Car#2, is part of
        // that word.
        if (line[i] == '#')
            break;
        std::string word;
        int quotedParts = 0;
        bool plainParts = false;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        {
            if (line[i] == '"')
            {
                const size_t close = line.find('"', i + 1);
                if (close == std::string::npos)
                {
                    error = "a text in double quotes is not closed";
                    return false;
                }
                word += line.substr(i + 1, close - i - 1);
                ++quotedParts;
                i = close + 1;
            }
            else
            {
                word += line[i++];
                plainParts = true;
            }
        }
        words.push_back(word);
        // Examples: "12" in quotes is marked, while "Big truck".Motor.speed is not, since it also
        // has plain parts. An empty pair of quotes gives an empty word that is marked, which is
        // how a script writes an empty text.
        quoted.push_back(quotedParts == 1 && !plainParts);
    }
    return true;
}

// Texts are shown in quotes so that a failure message tells the text "12" from the number 12.
std::string showValue(const nlohmann::json& v)
{
    if (v.is_number_float())
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", v.get<double>());
        return text;
    }
    return v.is_string() ? "\"" + shortText(v.get<std::string>()) + "\"" : shortDump(v);
}

// Compares by kind. Two whole numbers must be equal; as soon as one side is a float the tolerance
// applies, so 2 matches 2.0004. Lists need the same length and are compared element by element,
// nested ones too. Everything else must be exactly equal, so the text "12" does not match the
// number 12.
bool same(const nlohmann::json& actual, const nlohmann::json& expected)
{
    if (actual.is_number() && expected.is_number())
    {
        if (actual.is_number_float() || expected.is_number_float())
            return std::abs(actual.get<double>() - expected.get<double>()) <= kFloatTolerance;
        return actual.get<long long>() == expected.get<long long>();
    }
    if (actual.is_array() && expected.is_array())
    {
        if (actual.size() != expected.size())
            return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!same(actual[i], expected[i]))
                return false;
        return true;
    }
    return actual == expected;
}

/// Splits "A.B.C" at its last two dots: object name (may hold dots), type, field.
bool splitPath(const std::string& path, std::string& object, std::string& type, std::string& member)
{
    const size_t last = path.rfind('.');
    // A dot at position 0 is refused as well, which also keeps `last - 1` below from wrapping
    // around.
    if (last == std::string::npos || last == 0)
        return false;
    member = path.substr(last + 1);
    const size_t middle = path.rfind('.', last - 1);
    // With one dot there is no object, and the empty name tells runSet and evaluate that a static
    // is meant: "Race.lap" gives type "Race" and member "lap". "Car.2.Motor.speed" gives object
    // "Car.2", type "Motor" and member "speed".
    if (middle == std::string::npos)
    {
        object.clear();
        type = path.substr(0, last);
    }
    else
    {
        object = path.substr(0, middle);
        type = path.substr(middle + 1, last - middle - 1);
    }
    return !member.empty() && !type.empty();
}
} // namespace

ScriptRunner::ScriptRunner(Engine& engine, const TypeRegistry& types, Hooks hooks)
    : m_engine(engine), m_types(types), m_hooks(std::move(hooks))
{
}

std::string ScriptRunner::load(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        return file + ": cannot read the script";
    std::stringstream text;
    text << in.rdbuf();
    return loadText(text.str(), file);
}

// Replaces the commands held so far and returns an empty text on success or a FILE:LINE: message
// for the first line that cannot be split. Verbs and values are not looked at here; a mistake in
// them shows only when the command runs.
std::string ScriptRunner::loadText(const std::string& text, const std::string& file)
{
    m_file = file;
    m_commands.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        // Counted before blank and comment lines are skipped, so that messages give the line as it
        // stands in the script.
        ++number;
        Command c;
        c.line = number;
        std::string error;
        if (!splitWords(line, c.words, c.quoted, error))
            return file + ":" + std::to_string(number) + ": " + error;
        if (c.words.empty())
            continue;
        const size_t first = line.find_first_not_of(" \t");
        // Kept for messages with the outer blanks and the carriage return of a Windows line ending
        // cut off: "  wait 2 \r" becomes "wait 2". The line has at least one word here, so both
        // searches find a character.
        c.text = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        m_commands.push_back(std::move(c));
    }
    m_next = 0;
    return "";
}

bool ScriptRunner::uses(const std::string& verb) const
{
    // Reading the first word needs no check because loadText does not store a command without
    // words.
    for (const Command& c : m_commands)
        if (c.words.front() == verb)
            return true;
    return false;
}

// To be called once per frame: runWait counts a frame for each repeated call. Commands that finish
// at once follow each other within a single call, so a `set` and the `call` after it act before
// the same frame.
void ScriptRunner::beforeFrame()
{
    while (!m_finished)
    {
        if (m_next >= m_commands.size())
        {
            finish(0, "");
            return;
        }
        const Command& c = m_commands[m_next];
        Outcome outcome;
        try
        {
            outcome = run(c);
        }
        catch (const ScriptError& e)
        {
            finish(2, m_file + ":" + std::to_string(c.line) + ": " + e.what + " (" + c.text + ")");
            return;
        }
        // m_next stays where it is, so the same command runs again on the next call with m_waiting
        // still set.
        if (outcome == Outcome::Wait)
            return;
        // The handler has already called finish with its own message and status, so nothing is
        // left to report.
        if (outcome == Outcome::Failed)
            return;
        // Cleared for each finished command, or the next `wait` or `expect` would take itself for
        // one already under way and measure from an old start time.
        m_waiting = false;
        ++m_next;
    }
}

// Ends the script for good: once m_finished is set, beforeFrame does nothing more. An empty
// message means success and writes nothing.
void ScriptRunner::finish(int status, const std::string& message)
{
    m_finished = true;
    m_failure = message;
    if (!message.empty())
    {
        std::cerr << message << std::endl;
        // The message has just gone to standard error, so the echo is off while the log records
        // it.
        m_engine.log().setEcho(false);
        m_engine.log().error(message);
        m_engine.log().setEcho(true);
    }
    m_engine.quit(status);
}

void ScriptRunner::error(const std::string& what) const
{
    throw ScriptError{what};
}

// Makes two rounds over the active and then the persistent scene, first with the search flag false
// and then with it true. A match of the first round in the persistent scene therefore wins over
// one that only the second round finds in the active scene.
SceneObject& ScriptRunner::object(const std::string& name) const
{
    for (Scene* scene : {&m_engine.activeScene(), &m_engine.scenes().persistentScene()})
        if (SceneObject* o = scene->findObject(name, false))
            return *o;
    for (Scene* scene : {&m_engine.activeScene(), &m_engine.scenes().persistentScene()})
        if (SceneObject* o = scene->findObject(name, true))
            return *o;
    error("no object named '" + name + "'");
}

const TypeInfo& ScriptRunner::type(const std::string& name) const
{
    const TypeInfo* info = m_types.find(name);
    if (!info)
        error("unknown type '" + name + "'");
    return *info;
}

// Takes the first match in the object's own order, passing over components about to be destroyed.
// Disabled ones do count, unlike in firstComponent; without that, `set OBJECT.Type.enabled true`
// could not find the component it has to switch on.
Component& ScriptRunner::component(SceneObject& o, const TypeInfo& t) const
{
    for (const auto& c : o.components())
        if (!c->destroyRequested() && t.isInstance(*c))
            return *c;
    error("object '" + o.name() + "' has no " + t.name);
}

// Serves `call`, which names no object. The active scene is searched before the persistent one,
// and both the object and the component must be active.
Component& ScriptRunner::firstComponent(const TypeInfo& t) const
{
    for (Scene* scene : {&m_engine.activeScene(), &m_engine.scenes().persistentScene()})
        for (const auto& o : scene->objects())
            if (o->activeInHierarchy())
                for (const auto& c : o->components())
                    if (c->isActiveAndEnabled() && t.isInstance(*c))
                        return *c;
    error("no active " + t.name + " in the scene");
}

nlohmann::json ScriptRunner::value(const Command& c, size_t index) const
{
    if (index >= c.words.size())
        error("a value is missing");
    const std::string& w = c.words[index];
    // Must come before the tests below: "true" or "12" in double quotes stays a text instead of
    // turning into a boolean or a number.
    if (c.quoted[index])
        return w;
    if (w == "true" || w == "false")
        return w == "true";
    if (w == "null")
        return nullptr;
    if (!w.empty() && (w[0] == '[' || w[0] == '{'))
    {
        try
        {
            return nlohmann::json::parse(w);
        }
        catch (const std::exception&)
        {
            error("'" + w + "' is not a value");
        }
    }
    // A word that is all number is a number; one that overflows or is not finite ("nan", "inf", "1e400")
    // is refused rather than saturated. Anything else ("+5", "nancy", "Race1") is a text.
    const char* first = w.data();
    const char* last = w.data() + w.size();
    long long asInt = 0;
    const auto [intEnd, intError] = std::from_chars(first, last, asInt);
    if (intEnd == last && intError == std::errc::result_out_of_range)
        error("'" + w + "' is out of range for a whole number");
    if (intEnd == last && intError == std::errc())
        return asInt;
    // Reached when the whole-number parse did not use up the word. "12.5" stops at the dot and
    // "1e3" at the letter, and both are read in full here as 12.5 and 1000. An empty word fails
    // both parses without a range error and comes back as an empty text.
    double asDouble = 0.0;
    const auto [end, floatError] = std::from_chars(first, last, asDouble, std::chars_format::general);
    if (end == last && (floatError == std::errc::result_out_of_range || !std::isfinite(asDouble)))
        error("'" + w + "' is not a finite number");
    if (end == last && floatError == std::errc())
        return asDouble;
    return w;
}

// For arguments that must be numbers. Unlike value, it refuses whatever is not a number within the
// range, with the message that parseNumberInRange gives.
double ScriptRunner::number(const Command& c, size_t index, const NumberRange& range) const
{
    if (index >= c.words.size())
        error("a value is missing");
    const ParsedNumber n = parseNumberInRange(c.words[index], range);
    if (!n.error.empty())
        error(n.error);
    return n.value;
}

// Reads the expected word in the light of the actual value. A word of another kind stops the
// script as a bad command with status 2, where a plain comparison would only report a mismatch
// with status 1. Whole numbers and floats count as one kind, so 2 may be written for a float
// field.
nlohmann::json ScriptRunner::valueLike(const nlohmann::json& actual, const Command& c, size_t index,
                                       const std::string& what) const
{
    // A text field compares with the word as written, so `expect X.Type.name 12` reads "12".
    if (actual.is_string())
        return index < c.words.size() ? nlohmann::json(c.words[index]) : value(c, index);
    const nlohmann::json v = value(c, index);
    if (actual.is_number() && !v.is_number())
        error(what + " is a number, got '" + c.words[index] + "'");
    if (actual.is_boolean() && !v.is_boolean())
        error(what + " is true or false, got '" + c.words[index] + "'");
    if (actual.is_array() && !v.is_array())
        error(what + " is a list, got '" + c.words[index] + "'");
    return v;
}

// The word counts in a row include the verb itself, so `axis NAME VALUE` has 3 and 3. A verb with
// several forms gets a wide range here, and its handler checks the rest. A keyword is the word
// required at index 2, so a row that has one needs a minimum of at least 3.
std::span<const ScriptRunner::Verb> ScriptRunner::verbs()
{
    // One row per verb: the parser finds the verb here and checks its word count, the help is printed from it.
    constexpr size_t kAny = SIZE_MAX;
    static const Verb table[] = {
        {"wait", "SECONDS | wait frames N", "let 0 to 1000000 seconds (unscaled) or 0 to 1000000000 frames pass", 1,
         kAny, "", &ScriptRunner::runWait},
        {"call", "Type.Operation [INT]",
         "call an operation of the first active component of the type; INT fits 32 bits", 2, 3, "",
         &ScriptRunner::runCall},
        {"tap", "OBJECT", "press and release the pointer on a widget", 2, 2, "", &ScriptRunner::runPointer},
        {"press", "OBJECT", "press the pointer on a widget", 2, 2, "", &ScriptRunner::runPointer},
        {"release", "OBJECT", "release the pointer on a widget", 2, 2, "", &ScriptRunner::runPointer},
        {"escape", "", "the Escape key, as the game answers it", 1, 1, "", &ScriptRunner::runEscape},
        {"say", "TEXT", "print a line for the person watching (a stage of a tour)", 2, kAny, "", &ScriptRunner::runSay},
        {"axis", "NAME VALUE", "hold a named input axis at VALUE, -1 to 1 (outside it is refused, not clamped)", 3, 3,
         "", &ScriptRunner::runAxis},
        {"move", "OBJECT onto OBJECT", "place the first object, and its bodies, where the second is", 4, 4, "onto",
         &ScriptRunner::runMove},
        {"turn", "OBJECT toward OBJECT", "turn the first object about its up axis to face the second", 4, 4, "toward",
         &ScriptRunner::runTurn},
        {"set", "Type.field VALUE | set OBJECT.Type.field VALUE",
         "set a static field of a type, or a field of an object's component (every component has 'enabled')", 3, 3, "",
         &ScriptRunner::runSet},
        {"expect",
         "Type.field VALUE | expect OBJECT.Type.field VALUE\n"
         "  expect label OBJECT \"TEXT\" | expect active OBJECT true|false | expect pref KEY VALUE|missing\n"
         "  expect scene NAME | expect timescale VALUE | expect ... within SECONDS",
         "check a value; with 'within SECONDS' (0 to 1000000) retry each frame until it holds or time runs out.\n"
         "    A number matches within 0.001; an expected value must be of the field's kind",
         1, kAny, "", &ScriptRunner::runExpect},
        {"screenshot", "FILE", "write a PNG of the next frame drawn", 2, 2, "", &ScriptRunner::runScreenshot},
    };
    return table;
}

const ScriptRunner::Verb* ScriptRunner::findVerb(std::string_view name)
{
    for (const Verb& verb : verbs())
        if (verb.name == name)
            return &verb;
    return nullptr;
}

std::vector<std::string_view> ScriptRunner::verbNames()
{
    std::vector<std::string_view> names;
    for (const Verb& verb : verbs())
        names.push_back(verb.name);
    return names;
}

std::string ScriptRunner::helpText()
{
    std::string text =
        "Automation scripts drive the real game: one command a line, '#' starts a comment (to the end of the\n"
        "line), a text with spaces is written in double quotes (\"Big truck\".Type.field is one word). Commands run\n"
        "between frames; 'wait' and a pending 'expect ... within' let frames pass. The end of the script quits with\n"
        "status 0, a failed expectation with status 1 and \"FILE:LINE: expected VALUE, got ACTUAL (COMMAND)\", a bad\n"
        "command, object, type, field, operation or number with status 2 and the same FILE:LINE: prefix. Every\n"
        "number is checked: nan, inf, overflow, a '+' sign and hex are never numbers.\n"
        "In tests/e2e a line '# options: --scene Race1' gives the game options for the script, '# before: prefs\n"
        "set-int KEY N' prepares the store, and '# saved: TEXT' asks that 'gearhaul save show' prints TEXT once\n"
        "the script has passed.\n"
        "\n"
        "Commands:\n";
    for (const Verb& verb : verbs())
    {
        text += "  ";
        text += verb.name;
        if (!verb.arguments.empty())
            text += " " + std::string(verb.arguments);
        text += "\n    " + std::string(verb.help) + "\n";
    }
    return text;
}

ScriptRunner::Outcome ScriptRunner::run(const Command& c)
{
    const Verb* verb = findVerb(c.words[0]);
    const size_t n = c.words.size();
    // The order of these tests matters: c.words[2] is read only once the minimum word count has
    // been met.
    if (!verb || n < verb->minWords || n > verb->maxWords || (!verb->keyword.empty() && c.words[2] != verb->keyword))
        error("unknown command or wrong number of words");
    return (this->*verb->handler)(c);
}

ScriptRunner::Outcome ScriptRunner::runCall(const Command& c)
{
    const size_t n = c.words.size();
    const size_t dot = c.words[1].rfind('.');
    if (dot == std::string::npos)
        error("expected Type.Operation");
    const TypeInfo& t = type(c.words[1].substr(0, dot));
    const OperationInfo* op = t.operation(c.words[1].substr(dot + 1));
    if (!op)
        error(t.name + " has no operation '" + c.words[1].substr(dot + 1) + "'");
    // The argument has to be there exactly when the operation takes one, so both a missing and a
    // surplus integer are refused.
    if (op->takesInt != (n == 3))
        error(op->takesInt ? "the operation takes an integer argument" : "the operation takes no argument");
    // A double holds every 32-bit whole number exactly, so the cast below loses nothing.
    const double arg = n == 3 ? number(c, 2, {"the argument", INT32_MIN, INT32_MAX, true}) : 0.0;
    op->call(firstComponent(t), static_cast<int>(arg));
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runPointer(const Command& c)
{
    const std::string& verb = c.words[0];
    // The verb table sends only tap, press and release here, so whatever is not one of the first
    // two is a release.
    auto& hook = verb == "tap" ? m_hooks.tap : verb == "press" ? m_hooks.press : m_hooks.release;
    if (!hook)
        error("pointer commands need the user interface");
    hook(object(c.words[1]));
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runAxis(const Command& c)
{
    // A value outside -1 … 1 is refused, not clamped: no stick or key gives one, so it is a slip.
    Axes* axes = m_engine.service<Axes>();
    if (!axes)
        error("no input axes in this game");
    axes->hold(c.words[1], static_cast<float>(number(c, 2, {"the axis value", -1.0, 1.0})));
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runMove(const Command& c)
{
    SceneObject& moving = object(c.words[1]);
    const SceneObject& target = object(c.words[3]);
    // Without the hook only the transform's position is copied; the rotation stays as it was.
    if (m_hooks.moveOnto)
        m_hooks.moveOnto(moving, target);
    else
        moving.transform().setPosition(target.transform().position());
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runEscape(const Command& /*c*/)
{
    if (!m_hooks.escape)
        error("escape needs the input system");
    m_hooks.escape();
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runTurn(const Command& c)
{
    // Yaw only: the object stays upright and faces the target across the ground.
    SceneObject& turning = object(c.words[1]);
    const glm::vec3 from = turning.transform().position();
    glm::vec3 goal = object(c.words[3]).transform().position();
    goal.y = from.y;
    // A target straight above or below leaves no direction to face once the heights are made
    // equal: from (0, 1, 0) to (0, 5, 0) the distance is 0. The object then keeps its heading, and
    // the command still counts as done.
    if (glm::length(goal - from) > 1e-4f)
        turning.transform().lookAt(goal, glm::vec3(0.0f, 1.0f, 0.0f));
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runSet(const Command& c)
{
    std::string objectName, typeName, member;
    if (!splitPath(c.words[1], objectName, typeName, member))
        error("expected Type.field or OBJECT.Type.field");
    const TypeInfo& t = type(typeName);
    const nlohmann::json v = value(c, 2);
    if (objectName.empty())
    {
        const StaticInfo* s = t.staticValue(member);
        if (!s)
            error(t.name + " has no static '" + member + "'");
        if (!s->set(v))
            error("'" + c.words[2] + "' does not fit " + t.name + "." + member);
        return Outcome::Done;
    }
    SceneObject& o = object(objectName);
    // Handled before the field lookup, since 'enabled' belongs to every component and need not be
    // registered as a field of the type.
    if (member == "enabled")
    {
        if (!v.is_boolean())
            error("'enabled' takes true or false");
        component(o, t).setEnabled(v.get<bool>());
        return Outcome::Done;
    }
    const FieldInfo* f = t.field(member);
    if (!f)
        error(t.name + " has no field '" + member + "'");
    // Uses the engine's asset registry if there is one, and otherwise a local one, so that fields
    // can be set in a game without that service.
    AssetRegistry* assets = m_engine.service<AssetRegistry>();
    AssetRegistry fallback(".");
    LoadContext ctx(o.scene(), assets ? *assets : fallback, "");
    ctx.setObject(o.name());
    ctx.setField(t.name + "." + member);
    try
    {
        f->read(component(o, t), v, ctx);
    }
    catch (const std::exception& e)
    {
        error(e.what());
    }
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runSay(const Command& c)
{
    // Words are joined with single spaces, so a run of blanks survives only inside double quotes.
    std::string line = c.words[1];
    for (size_t i = 2; i < c.words.size(); ++i)
        line += " " + c.words[i];
    ++m_linesSaid;
    if (m_hooks.say)
        m_hooks.say(line);
    else
        std::cout << line << std::endl;
    return Outcome::Done;
}

ScriptRunner::Outcome ScriptRunner::runScreenshot(const Command& c)
{
    // The picture is taken once the next frame is drawn; the script goes on after it, so that a
    // screenshot at the end of a script is taken before the game quits.
    if (m_waiting)
        return Outcome::Done;
    std::string why;
    if (!m_hooks.screenshot)
        error("screenshots need the renderer");
    if (!m_hooks.screenshot(c.words[1], why))
        error(why);
    m_waiting = true;
    return Outcome::Wait;
}

ScriptRunner::Outcome ScriptRunner::runWait(const Command& c)
{
    const bool byFrames = c.words.size() == 3 && c.words[1] == "frames";
    if (!byFrames && c.words.size() != 2)
        error("expected 'wait SECONDS' or 'wait frames N'");
    const double amount = byFrames ? number(c, 2, {"the frames to wait", 0, kMaxFrames, true})
                                   : number(c, 1, {"the seconds to wait", 0, kMaxWaitSeconds});
    // The first call only marks the start, and each later one counts a frame. `wait frames 2`
    // therefore waits at counts 0 and 1 and is done at 2, while `wait frames 0` is done at once.
    if (!m_waiting)
    {
        m_waiting = true;
        m_waitStart = m_engine.time().unscaledTime();
        m_waitFrames = 0;
    }
    else
    {
        ++m_waitFrames;
    }
    if (byFrames)
        return static_cast<double>(m_waitFrames) >= amount ? Outcome::Done : Outcome::Wait;
    // Unscaled time keeps the wait running while the game is paused with time scale 0. The small
    // addition makes up for rounding, so a sum of frame times a hair below the amount does not
    // cost another frame.
    return m_engine.time().unscaledTime() - m_waitStart + 1e-9 >= amount ? Outcome::Done : Outcome::Wait;
}

ScriptRunner::Outcome ScriptRunner::runExpect(const Command& c)
{
    size_t end = c.words.size();
    double within = -1.0;
    // `expect Race.lap 2 within 5` has 5 words: the limit is cut off and `end` becomes 3, so
    // evaluate sees the same form with or without it. A quoted "within" is an ordinary value.
    if (end >= 4 && c.words[end - 2] == "within" && !c.quoted[end - 2])
    {
        within = number(c, end - 1, {"the seconds of 'within'", 0, kMaxWaitSeconds});
        end -= 2;
    }
    if (!m_waiting)
    {
        m_waiting = true;
        m_waitStart = m_engine.time().unscaledTime();
    }
    const std::optional<Check> check = evaluate(c, end);
    // Checked before the time limit, so a value that becomes right on the last frame still passes.
    if (check->holds)
        return Outcome::Done;
    // Without a limit `within` is -1 and the first mismatch fails; `within 0` also gets a single
    // try. Only a wrong value is retried: an object, type or field that is not found throws from
    // evaluate and stops the script at once.
    if (within >= 0 && m_engine.time().unscaledTime() - m_waitStart < within)
        return Outcome::Wait;
    finish(1, m_file + ":" + std::to_string(c.line) + ": expected " + check->expected + ", got " + check->actual +
                  " (" + c.text + ")");
    return Outcome::Failed;
}

// Does one check of the words before `end` and leaves waiting and failing to runExpect. The
// special forms come first and apply only to an unquoted word with the right word count; whatever
// is left is read as a path to a static or a component field.
std::optional<ScriptRunner::Check> ScriptRunner::evaluate(const Command& c, size_t end)
{
    if (end < 3)
        error("expected 'expect WHAT VALUE'");
    const std::string& what = c.words[1];
    Check out;
    auto compare = [&](const nlohmann::json& actual, const nlohmann::json& expected)
    {
        out.holds = same(actual, expected);
        out.expected = showValue(expected);
        out.actual = showValue(actual);
        return out;
    };
    if (!c.quoted[1] && what == "label" && end == 4)
    {
        SceneObject& o = object(c.words[2]);
        const TypeInfo& label = type("Label");
        const FieldInfo* text = label.field("text");
        if (!text)
            error("labels have no text field");
        // The word is compared as a text, quoted or not, so `expect label Score 12` matches a
        // label that reads "12".
        return compare(text->write(component(o, label)), nlohmann::json(c.words[3]));
    }
    if (!c.quoted[1] && what == "active" && end == 4)
    {
        const nlohmann::json expected = value(c, 3);
        if (!expected.is_boolean())
            error("expected true or false");
        return compare(object(c.words[2]).activeInHierarchy(), expected);
    }
    if (!c.quoted[1] && what == "pref" && end == 4)
    {
        if (!m_hooks.readPref)
            error("no preference store in this game");
        const std::optional<std::string> stored = m_hooks.readPref(c.words[2]);
        // Only the bare word asks for a missing key; "missing" in quotes is compared with the
        // stored text.
        const bool wantMissing = !c.quoted[3] && c.words[3] == "missing";
        if (wantMissing || !stored)
        {
            // Holds when the key is wanted missing and is missing. If 3 is wanted and nothing is
            // stored, it fails with expected 3, got missing; if a stored 3 should be missing, it
            // fails with expected missing, got "3".
            out.holds = wantMissing == !stored;
            out.expected = wantMissing ? "missing" : showValue(value(c, 3));
            out.actual = stored ? showValue(nlohmann::json(*stored)) : "missing";
            return out;
        }
        const nlohmann::json expected = value(c, 3);
        // Integers are stored as their decimal text.
        return compare(expected.is_string() ? nlohmann::json(*stored) : value(Command{0, "", {*stored}, {false}}, 0),
                       expected);
    }
    if (!c.quoted[1] && what == "scene" && end == 3)
        return compare(m_engine.activeScene().name(), nlohmann::json(c.words[2]));
    if (!c.quoted[1] && what == "timescale" && end == 3)
        return compare(static_cast<double>(m_engine.time().timeScale()),
                       number(c, 2, {"the time scale", 0, kMaxTimeScale}));
    // Paths take exactly one value, so surplus words are refused here instead of being ignored.
    if (end != 3)
        error("expected 'expect WHAT VALUE'");
    std::string objectName, typeName, member;
    if (!splitPath(what, objectName, typeName, member))
        error("expected Type.field or OBJECT.Type.field");
    const TypeInfo& t = type(typeName);
    if (objectName.empty())
    {
        const StaticInfo* s = t.staticValue(member);
        if (!s)
            error(t.name + " has no static '" + member + "'");
        const nlohmann::json actual = s->get();
        return compare(actual, valueLike(actual, c, 2, t.name + "." + member));
    }
    // Finds disabled components and works on inactive objects too, so a script can check that
    // something is switched off.
    Component& target = component(object(objectName), t);
    if (member == "enabled")
        return compare(target.enabled(), valueLike(target.enabled(), c, 2, "'enabled'"));
    const FieldInfo* f = t.field(member);
    if (!f)
        error(t.name + " has no field '" + member + "'");
    const nlohmann::json actual = f->write(target);
    return compare(actual, valueLike(actual, c, 2, t.name + "." + member));
}

} // namespace gh
