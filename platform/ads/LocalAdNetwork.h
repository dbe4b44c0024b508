#pragma once

#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/Handle.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace gh
{

class AdClip;
class Engine;
class LocalInterstitial;
class LocalRewardedVideo;
class SceneObject;

/// The game's built-in ad network. It answers each load after `loadSeconds` of frame time (a share
/// `failureRate` of loads fail, as a real network's "no fill" does, drawn from a fixed seed so runs repeat),
/// and plays a rewarded video as a full-screen house ad for the game: an animated card on a canvas above
/// every other, with a countdown and a close button that appears after `closableAfterSeconds`. A clip
/// watched to its end reports the reward; closing it reports the close. Interstitials load but are never
/// shown. Its clocks run on unscaled frame time, so a headless run plays a clip in fixed frames.
class LocalAdNetwork final : public AdService
{
public:
    LocalAdNetwork(Engine& engine, AdSettings settings);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void initialize(const std::string& applicationId) override;
    void initialize(InitializationCallback onComplete) override;
    [[nodiscard]] std::shared_ptr<RewardedVideoAd> rewardedVideo() override;
    [[nodiscard]] std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    [[nodiscard]] const AdSettings& settings() const override { return m_settings; }

    /// Advances the loads by the frame's unscaled time.
    void endFrame(Engine& engine) override;

    /// Whether initialize has started the service.
    [[nodiscard]] bool started() const { return m_started; }
    /// Load requests taken so far, rewarded videos and interstitials together.
    [[nodiscard]] int loadRequests() const { return m_loadRequests; }
    /// The clip on screen, or nullptr.
    [[nodiscard]] AdClip* clip() const { return m_clip.get(); }

    // For the network's own ads.
    /// Counts a load request.
    void countLoad() { ++m_loadRequests; }
    /// The answer to a load of `unitId`: "" when an ad is served, else why not.
    [[nodiscard]] std::string answerLoad(const std::string& unitId);
    /// Puts the house ad on screen; `watched` runs when it has played to its end, `closed` when it goes.
    void openClip(std::function<void()> watched, std::function<void()> closed);

private:
    friend struct LocalAdNetworkAccess;

    // For the tests, through LocalAdNetworkAccess (internal/LocalAdNetworkAccess.h).
    void setSettings(AdSettings settings) { m_settings = std::move(settings); }

    Engine& m_engine;
    AdSettings m_settings;
    bool m_started = false;
    int m_loadRequests = 0;
    std::minstd_rand m_random{20240601u};
    std::shared_ptr<LocalRewardedVideo> m_rewarded;
    std::vector<std::weak_ptr<LocalInterstitial>> m_interstitials;
    Handle<AdClip> m_clip;
};

} // namespace gh
