#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gh
{

class Log;

/// Opens the game's links with the desktop's handler (`xdg-open`, started directly, never through a
/// shell, without waiting for it). Only the addresses named in the link settings are opened, and only
/// http and https addresses are accepted, each checked when the settings load. When headless (or for
/// tests) it only records and logs what it would open. An engine service.
class LinkOpener
{
public:
    explicit LinkOpener(Log& log, bool launch) : m_log(log), m_launch(launch) {}
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    /// Reads `{ "name": "https://…", … }`; an address that is not a well-formed https address is refused
    /// with a log line and left out. Returns false (and `error`) when the file cannot be read at all.
    [[nodiscard]] bool loadSettings(const std::string& path, std::string& error);
    /// Adds one named address (checked as loadSettings checks); false when refused.
    bool setLink(const std::string& name, const std::string& address);
    /// Opens the address named `name`; false (with a log line) when there is none.
    bool openNamed(const std::string& name);
    /// The address of `name`, or "".
    [[nodiscard]] std::string address(const std::string& name) const;
    /// The addresses opened (or, headless, that would have been opened), oldest first.
    [[nodiscard]] const std::vector<std::string>& opened() const { return m_opened; }

    /// True for an http or https address with a plain host name and no spaces or control characters.
    [[nodiscard]] static bool isWebAddress(const std::string& address, bool httpsOnly);

private:
    void launch(const std::string& address);
    void reapFinished();

    Log& m_log;
    bool m_launch;
    std::map<std::string, std::string> m_links;
    std::vector<std::string> m_opened;
    std::vector<pid_t> m_children;
};

} // namespace gh
