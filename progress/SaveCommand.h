#pragma once

#include <iosfwd>
#include <string>

/// `gearhaul save show`: prints the deciphered document of the entry "save" in the store of `dataDir`
/// (resolved by the caller), with the key phrase from `assetDir`'s save settings. Returns 0; 1 when there
/// is no entry or it cannot be read (the reason goes to `err`); 2 when the store or the settings cannot
/// be had.
int runSaveShow(const std::string& dataDir, const std::string& assetDir, std::ostream& out, std::ostream& err);
/// The same on the standard streams.
int runSaveShow(const std::string& dataDir, const std::string& assetDir);
