#pragma once

#include "platform/ads/AdSubscription.h"
#include "platform/core/Component.h"

#include <memory>

namespace gh
{
class InterstitialAd;
}

/// Starts the ad service with the application identifier when it starts and loads one interstitial ad,
/// which nothing shows.
class AdsInterstitial : public gh::Component
{
public:
    void start() override;
    void onDestroy() override;

    /// The interstitial it loads (made by the ad service, owned here).
    std::shared_ptr<gh::InterstitialAd> interstitial;

private:
    void RequestInterstitialAds();

    gh::AdSubscription m_closed;
};
