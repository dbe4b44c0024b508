#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdReward.h"

#include <string>

namespace gh
{

/// The ad service's one rewarded-video object, shared by the whole process: it loads one video at a
/// time, shows it full screen, and reports the reward (watched to the end) and the close. Its events are
/// raised on the main thread between frames.
class RewardedVideoAd
{
public:
    virtual ~RewardedVideoAd() = default;

    /// Starts loading a video of ad unit `unitId`; ends in `loaded` or `failedToLoad`. Ignored while a
    /// video is loading, loaded or on screen.
    virtual void load(const AdRequest& request, const std::string& unitId) = 0;
    /// A video is loaded and can be shown.
    [[nodiscard]] virtual bool isLoaded() const = 0;
    /// Shows the loaded video; does nothing when none is loaded.
    virtual void show() = 0;

    AdEvent<RewardedVideoAd&> loaded;
    /// The load failed; the text says why.
    AdEvent<RewardedVideoAd&, const std::string&> failedToLoad;
    /// The video was watched to its end.
    AdEvent<RewardedVideoAd&, const AdReward&> rewarded;
    /// The video left the screen (watched or not); a new one must be loaded before the next show.
    AdEvent<RewardedVideoAd&> closed;
};

} // namespace gh
