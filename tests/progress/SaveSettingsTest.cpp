/*
 * Writes small JSON texts to one scratch file and reads each back through SaveSettings::read,
 * checking the exact error for the bad ones and the parsed hash for the good one.
 */
#include "progress/SaveSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// A bad save settings file is refused in one line naming the file and the field.
TEST(SaveSettings, ABadFileIsOneLineNamingTheField)
{
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("gh_save_" + std::to_string(::getpid()) + ".json")).string();
    const struct
    {
        const char* text;
        std::string error; // after "<file>: "
    } rows[] = {
        {R"({})", "field 'hash': missing"},
        {R"({"hash": 5})", "field 'hash': expected a text, got 5"},
        {R"({"hash": ""})", "field 'hash': the save key phrase must not be empty"},
        {R"({"hash": "k", "hsh": "k"})", "field 'hsh': unknown field"},
        {R"(["k"])", "expected an object, got [\"k\"]"},
    };
    for (const auto& row : rows)
    {
        // The temporary stream replaces the previous row's text and closes at the end of this
        // statement, so read finds the complete file.
        std::ofstream(file) << row.text;
        SaveSettings settings;
        std::string error;
        EXPECT_FALSE(SaveSettings::read(file, settings, error)) << row.text;
        EXPECT_EQ(error, file + ": " + row.error) << row.text;
    }
    // Unlike "hsh" above, an extra "comment" field is accepted.
    std::ofstream(file) << R"({"comment": "the phrase", "hash": "k#1"})";
    SaveSettings settings;
    std::string error;
    EXPECT_TRUE(SaveSettings::read(file, settings, error)) << error;
    EXPECT_EQ(settings.hash, "k#1");
    std::filesystem::remove(file);
}

} // namespace
