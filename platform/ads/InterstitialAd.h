#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

#include <string>

namespace gh
{

/// A full-screen ad of one ad unit, made by the ad service. Its events are raised on the main thread
/// between frames, and only while the ad object lives.
class InterstitialAd
{
public:
    virtual ~InterstitialAd() = default;

    /// Starts loading; ends in `loaded` or `failedToLoad`. Ignored while loading or loaded.
    virtual void load(const AdRequest& request) = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    [[nodiscard]] virtual const std::string& unitId() const = 0;

    AdEvent<InterstitialAd&> loaded;
    /// The load failed; the text says why.
    AdEvent<InterstitialAd&, const std::string&> failedToLoad;
    AdEvent<InterstitialAd&> closed;
};

} // namespace gh
