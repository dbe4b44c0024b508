#pragma once

#include "platform/core/EngineSystem.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace gh
{

class InterstitialAd;
class RewardedVideoAd;
struct AdSettings;

/// What the ad service says when it has started.
struct AdInitializationStatus
{
    bool ready = false;      ///< ads can be loaded
    std::string description; ///< the network's own words
};

/// The advertising service the game talks to: start-up with the application identifier, the shared
/// rewarded-video object and interstitial ads. An engine service and an engine system.
///
/// Whatever thread the network works on, its events reach the game on the main thread between frames:
/// the network posts them (from any thread) and they run at the start of the next frame, before any
/// component's per-frame call. A handler runs only while its subscription lives (see AdSubscription);
/// dropping subscriptions of components that are gone is the subscriber's duty.
class AdService : public EngineSystem
{
public:
    using InitializationCallback = std::function<void(const AdInitializationStatus&)>;

    /// Starts the service for the game's application identifier; later calls change nothing.
    virtual void initialize(const std::string& applicationId) = 0;
    /// Starts the service for the configured application identifier; `onComplete` gets the status
    /// between frames.
    virtual void initialize(InitializationCallback onComplete) = 0;
    /// The process-wide rewarded-video object (the service owns it; it outlives every scene).
    [[nodiscard]] virtual std::shared_ptr<RewardedVideoAd> rewardedVideo() = 0;
    /// A new interstitial ad of ad unit `unitId`, owned by the caller.
    [[nodiscard]] virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    /// The game's ad settings (identifiers and the network's behaviour).
    [[nodiscard]] virtual const AdSettings& settings() const = 0;

    /// Queues an event for the main thread; safe from any thread.
    void post(std::function<void()> event);
    /// Runs the events posted before this call, oldest first (main thread). Events they post wait for
    /// the next call.
    void deliverEvents();
    /// Events waiting for delivery.
    [[nodiscard]] std::size_t pendingEvents() const;

    /// Delivers the events posted since the last frame.
    void beginFrame(Engine& engine) override;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
};

} // namespace gh
