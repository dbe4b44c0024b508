#pragma once

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdSubscription.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace gh
{
class RewardedVideoAd;
struct AdReward;
} // namespace gh

/// The rewarded video of the offer panel. When it starts it starts the ad service, registers on the
/// shared rewarded-video object and requests a video; the watch button shows it. A reward reported by
/// the network is paid in the next frame: 250 gold, saved, and the offer panel swapped for the
/// confirmation panel. Each closed video is followed by a new request at once; a failed load is tried
/// again after 2, 4, 8 … seconds, at most 60 apart. Its registrations go with it.
class AdsReward : public gh::Component
{
public:
    static constexpr int kRewardGold = 250;              ///< gold per watched video, whatever the amount reported
    static constexpr float kFirstRetrySeconds = 2.0f;    ///< wait before the first retry of a failed load
    static constexpr float kLongestRetrySeconds = 60.0f; ///< the wait stops doubling here

    static void describe(gh::TypeBuilder<AdsReward>& t);
    void start() override;
    void update() override;
    void onDestroy() override;

    /// The watch button: shows a loaded video and adds 250 to the level score, saving; without a loaded
    /// video nothing happens.
    void ShowRewardVideo();
    /// The confirmation panel's close button: hides it.
    void CloseRewardConfirmedMenu();

    gh::Handle<gh::SceneObject> rewardMenu;          ///< the offer panel
    gh::Handle<gh::SceneObject> rewardConfirmedMenu; ///< shown after a payout
    /// The ad service's shared rewarded-video object, taken at start (the service owns it).
    std::weak_ptr<gh::RewardedVideoAd> rewardedVideo;
    /// The amount of the last reward event, cut to an integer; 0 when no payout is pending.
    int rewardAmount = 0;

private:
    void RequestRewardVideo();
    [[nodiscard]] gh::AdRequest CreateNewRequest() const;
    void OnRewarded(gh::RewardedVideoAd& sender, const gh::AdReward& reward);
    void OnClosed(gh::RewardedVideoAd& sender);
    void OnLoaded(gh::RewardedVideoAd& sender);
    void OnFailedToLoad(gh::RewardedVideoAd& sender, const std::string& message);
    void payOut();

    std::string m_unitId;
    std::vector<gh::AdSubscription> m_subscriptions;
    int m_failedLoads = 0;
    double m_retryAt = -1.0; ///< unscaled seconds of the next retry; below 0: none waiting
};
