#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gh
{

/// `gearhaul prefs list | get KEY | set KEY TEXT | set-int KEY N | delete KEY` on the preference store in
/// `dataDir` (the default data directory when empty). `args` are the words after "prefs" (a leading
/// "prefs" is skipped). `get` prints the value exactly as stored; `list` prints "KEY<tab>int|text<tab>VALUE"
/// lines. Returns 0; 1 for a missing key (get, delete) or a failed write; 2 for bad usage (a one-line
/// message) or a store that cannot be opened.
int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err);
/// The same on the standard streams.
int runPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir);

} // namespace gh
