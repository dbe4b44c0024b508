/*
 * Writes settings texts to a temporary file and loads them, checking both the exact error message
 * and that a refused file leaves the caller's settings as they were. Bad input is listed in a
 * table with one fault per row, so each message can be tied to a single rule. The last case skips
 * the temporary file and loads the settings in the source tree, so an edit there that breaks a
 * rule fails here.
 */
#include "platform/ads/AdSettings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// The three valid identifiers without the surrounding braces, so that a row can append one more
// field and have that field as its only fault.
const std::string kIds = R"("applicationId": "ca-app-pub-1234567890123456~1111111111",
  "rewardedVideoUnitId": "ca-app-pub-1234567890123456/2222222222",
  "interstitialUnitId": "ca-app-pub-1234567890123456/3333333333")";

struct AdSettingsTest : ::testing::Test
{
    // The process id keeps test processes that run at the same time from overwriting each other's
    // file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gh_ads_" + std::to_string(::getpid()) + ".json");
    // remove() merely returns false when the file does not exist, as in the case that never writes
    // one.
    void TearDown() override { std::filesystem::remove(file); }

    // The stream is a temporary that closes at the end of its statement, so the text is fully on
    // disk before load() opens the file. Each call replaces the previous text.
    bool load(const std::string& text, gh::AdSettings& out, std::string& error)
    {
        std::ofstream(file) << text;
        return gh::AdSettings::load(file.string(), out, error);
    }
};

// Each bad value is refused with the file and the field named.
TEST_F(AdSettingsTest, BadValuesAreRefusedNamingFileAndField)
{
    struct Row
    {
        const char* why;
        std::string text;
        std::string error; // after "<file>: "
    };
    // Identifiers are checked for form and then against each other: the interstitial's publisher
    // digits must equal the application's. One limit depends on another field: with clipSeconds at
    // 6, closableAfterSeconds may be 0 to 6, so 7 is refused. Fields inside localNetwork are named
    // with their full path.
    const Row rows[] = {
        {"not JSON", "{ \"applicationId\": ", "not a JSON object of ad settings"},
        {"no application id",
         R"({ "rewardedVideoUnitId": "ca-app-pub-1234567890123456/2222222222",
              "interstitialUnitId": "ca-app-pub-1234567890123456/3333333333" })",
         "field 'applicationId': missing"},
        {"a number for an id", R"({ "applicationId": 5, "rewardedVideoUnitId": "", "interstitialUnitId": "" })",
         "field 'applicationId': expected a text, got 5"},
        {"a unit id for the application",
         R"({ "applicationId": "ca-app-pub-1234567890123456/1111111111",
              "rewardedVideoUnitId": "ca-app-pub-1234567890123456/2222222222",
              "interstitialUnitId": "ca-app-pub-1234567890123456/3333333333" })",
         "field 'applicationId': 'ca-app-pub-1234567890123456/1111111111' is not an application identifier "
         "(ca-app-pub-<16 digits>~<10 digits>)"},
        {"a unit id one digit short",
         R"({ "applicationId": "ca-app-pub-1234567890123456~1111111111",
              "rewardedVideoUnitId": "ca-app-pub-1234567890123456/222222222",
              "interstitialUnitId": "ca-app-pub-1234567890123456/3333333333" })",
         "field 'rewardedVideoUnitId': 'ca-app-pub-1234567890123456/222222222' is not an ad unit identifier "
         "(ca-app-pub-<16 digits>/<10 digits>)"},
        {"a unit of another publisher",
         R"({ "applicationId": "ca-app-pub-1234567890123456~1111111111",
              "rewardedVideoUnitId": "ca-app-pub-1234567890123456/2222222222",
              "interstitialUnitId": "ca-app-pub-9999999999999999/3333333333" })",
         "field 'interstitialUnitId': 'ca-app-pub-9999999999999999/3333333333' belongs to publisher "
         "9999999999999999, the application to publisher 1234567890123456"},
        {"a misspelt field", "{ " + kIds + R"(, "rewardedUnitId": "x" })", "field 'rewardedUnitId': unknown field"},
        {"a failure rate above 1", "{ " + kIds + R"(, "localNetwork": { "failureRate": 1.5 } })",
         "field 'localNetwork.failureRate': 1.5 is outside 0.0 … 1.0"},
        {"a clip shorter than 5 s", "{ " + kIds + R"(, "localNetwork": { "clipSeconds": 3 } })",
         "field 'localNetwork.clipSeconds': 3 is outside 5.0 … 120.0"},
        {"a close button after the clip's end",
         "{ " + kIds + R"(, "localNetwork": { "clipSeconds": 6, "closableAfterSeconds": 7 } })",
         "field 'localNetwork.closableAfterSeconds': 7 is outside 0.0 … 6.0"},
        {"a text for a number", "{ " + kIds + R"(, "localNetwork": { "loadSeconds": "1" } })",
         "field 'localNetwork.loadSeconds': expected a number, got \"1\""},
        {"a misspelt network field", "{ " + kIds + R"(, "localNetwork": { "loadTime": 1 } })",
         "field 'localNetwork.loadTime': unknown field"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        gh::AdSettings settings;
        // A marker that would be lost if load() wrote to the output before it had accepted the
        // whole file. In several rows the fault comes after valid fields, where a partial result
        // could slip through.
        settings.title = "unchanged";
        std::string error;
        EXPECT_FALSE(load(row.text, settings, error));
        EXPECT_EQ(error, file.string() + ": " + row.error);
        EXPECT_EQ(settings.title, "unchanged");
    }
}

// The game's own settings file loads.
TEST_F(AdSettingsTest, ShippedSettingsLoad)
{
    gh::AdSettings settings;
    std::string error;
    // The path is built from a compile-time directory, so the case does not depend on where the
    // tests are started.
    EXPECT_TRUE(gh::AdSettings::load(std::string(GEARHAUL_SOURCE_DIR) + "/assets/settings/ads.json", settings, error))
        << error;
    EXPECT_GE(settings.clipSeconds, 5.0f);
    // Stricter than the loader, which accepts rates up to 1: the project's own file must have
    // exactly 0.
    EXPECT_EQ(settings.failureRate, 0.0f);
}

} // namespace
