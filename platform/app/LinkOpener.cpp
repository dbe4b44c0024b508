/*
 * Keeps a table of named https addresses and hands one to the system's opener when asked for it by
 * name. loadSettings fills the table through setLink, which admits an address only if isWebAddress
 * passes it. openNamed looks the name up, records the address in m_opened and calls launch only
 * when m_launch is set. On the desktop launch adds the pid of a started child to m_children, and
 * reapFinished collects the ended ones before the next start and on destruction.
 */
#include "platform/app/LinkOpener.h"

#include "platform/core/Log.h"
#include "platform/core/SceneSource.h"
#include "platform/reflect/FieldTraits.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

// POSIX leaves it to the program to declare this; posix_spawnp needs it to pass our environment
// on.
extern char** environ;

namespace gh
{

LinkOpener::~LinkOpener()
{
    // Does not block: a handler still running is left to run on.
    reapFinished();
}

bool LinkOpener::isWebAddress(const std::string& address, bool httpsOnly)
{
    std::string lower;
    for (char c : address.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (!httpsOnly && lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>')
            return false;
    // The host: letters, digits, dots and dashes, not starting or ending with a dot, an optional port.
    const size_t hostEnd = address.find_first_of("/?#", hostStart);
    // With "host:8080/x" after the scheme, authority is "host:8080", colon is 4, host is "host"
    // and port is "8080".
    const std::string authority =
        address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t colon = authority.find(':');
    const std::string host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.back() == '.' || host.front() == '-')
        return false;
    // An '@' fails here, or in the port check when it follows a colon, so an address with a user
    // name is refused.
    for (unsigned char c : host)
        if (!std::isalnum(c) && c != '.' && c != '-')
            return false;
    if (colon != std::string::npos)
    {
        const std::string port = authority.substr(colon + 1);
        // The length and digit tests must come before std::stoi: at most 99999 reaches it, so it
        // cannot throw.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(port) > 65535)
            return false;
    }
    return true;
}

bool LinkOpener::loadSettings(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = path + ": cannot read the link settings";
        return false;
    }
    nlohmann::json doc;
    try
    {
        doc = nlohmann::json::parse(in);
    }
    catch (const std::exception& e)
    {
        error = path + ": not valid JSON: " + e.what();
        return false;
    }
    if (!doc.is_object())
    {
        error = path + ": expected { \"name\": \"https://…\", … }";
        return false;
    }
    // The names are the game's own, so the file has no field table: each value is read as a text field.
    LoadContext ctx(nullptr, path);
    for (const auto& [name, value] : doc.items())
    {
        if (name == "comment")
            continue;
        ctx.setField(name);
        std::string address;
        // Caught inside the loop, so one bad entry costs a warning and the remaining names still
        // load.
        try
        {
            FieldTraits<std::string>::read(value, address, ctx);
            if (!setLink(name, address))
                ctx.fail("not a well-formed https address; it will not be opened");
        }
        catch (const SceneLoadError& e)
        {
            m_log.warning(e.what());
        }
    }
    return true;
}

bool LinkOpener::setLink(const std::string& name, const std::string& address)
{
    if (!isWebAddress(address, true))
        return false;
    // Replaces an earlier address of the same name; a refused one leaves the earlier entry as it
    // was.
    m_links[name] = address;
    return true;
}

std::string LinkOpener::address(const std::string& name) const
{
    auto it = m_links.find(name);
    return it == m_links.end() ? std::string() : it->second;
}

bool LinkOpener::openNamed(const std::string& name)
{
    const std::string target = address(name);
    // Empty can only mean an unknown name, since setLink never stores an empty address.
    if (target.empty())
    {
        m_log.warning("link '" + name + "' is not configured; nothing opened");
        return false;
    }
    m_opened.push_back(target);
    m_log.info("Opening link " + target);
    if (m_launch)
        launch(target);
    return true;
}

void LinkOpener::launch(const std::string& address)
{
#ifdef __EMSCRIPTEN__
    // In the browser the page opens the address in a new tab (the address was checked to be a web one).
    // clang-format off
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
    // clang-format on
    return;
#endif
    reapFinished();
    // Started directly (no shell), so nothing in the address is ever interpreted as a command.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, and finds the program through
    // PATH.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0)
    {
        m_log.warning("could not start xdg-open to open " + address);
        return;
    }
    m_children.push_back(pid);
}

void LinkOpener::reapFinished()
{
    // waitpid gives 0 while the child runs, its pid once collected and -1 on error; the last two
    // both drop the entry.
    std::erase_if(m_children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

} // namespace gh
