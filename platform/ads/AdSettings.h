#pragma once

#include <string>

namespace gh
{

template <typename C> class TypeBuilder;

/// The ad settings of the game, read from its asset folder (settings/ads.json): the identifiers the
/// ad network knows the game by, and how the built-in local network behaves.
///
///     { "applicationId": "ca-app-pub-…~…", "rewardedVideoUnitId": "ca-app-pub-…/…",
///       "interstitialUnitId": "ca-app-pub-…/…",
///       "localNetwork": { "loadSeconds": 1.5, "failureRate": 0, "clipSeconds": 6, … } }
///
/// Every value is checked as the file loads; a bad one is refused with the file and the field named.
struct AdSettings
{
    std::string applicationId;       ///< the game at the ad network: ca-app-pub-<16 digits>~<10 digits>
    std::string rewardedVideoUnitId; ///< the rewarded-video ad unit: ca-app-pub-<16 digits>/<10 digits>
    std::string interstitialUnitId;  ///< the interstitial ad unit, same form

    // The local network (every field optional in the file; these are the defaults).
    float loadSeconds = 1.5f;          ///< seconds of frame time from a load request to its answer, 0 … 60
    float failureRate = 0.0f;          ///< share of loads that fail, 0 … 1
    float clipSeconds = 6.0f;          ///< length of the rewarded clip, 5 … 120 seconds
    float closableAfterSeconds = 2.0f; ///< when the close button appears, 0 … clipSeconds
    std::string rewardType = "reward"; ///< the reward reported for a watched clip
    double rewardAmount = 10.0;        ///< its amount, 0 … 1e6
    std::string title;                 ///< the house ad's headline ("" shows none)
    std::string tagline;               ///< the line under it ("" shows none)

    /// Reads and checks a settings file. Returns false, with `error` naming the file and the field,
    /// when the file cannot be read or a value is missing, of the wrong type or out of range.
    [[nodiscard]] static bool load(const std::string& path, AdSettings& out, std::string& error);

    /// The settings' table: the keys of the file, their ranges and the checks of the identifiers.
    static void describe(TypeBuilder<AdSettings>& t);

    /// "" when `id` is an application identifier, else what is wrong with it.
    [[nodiscard]] static std::string checkApplicationId(const std::string& id);
    /// "" when `id` is an ad unit identifier, else what is wrong with it.
    [[nodiscard]] static std::string checkUnitId(const std::string& id);
    /// The publisher part of an application or ad unit identifier (the 16 digits), or "".
    [[nodiscard]] static std::string publisherOf(const std::string& id);
};

} // namespace gh
