/*
 * Starts the ad service, then creates, subscribes to and loads one interstitial; without a service
 * it does nothing.
 */
#include "ads/AdsInterstitial.h"

#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/core/Engine.h"

void AdsInterstitial::start()
{
    if (gh::AdService* ads = engine().service<gh::AdService>())
    {
        ads->initialize(ads->settings().applicationId);
        RequestInterstitialAds();
    }
}

void AdsInterstitial::onDestroy()
{
    m_closed.reset();
}

void AdsInterstitial::RequestInterstitialAds()
{
    // Used without a null check: the only call comes from start, after it has found the service.
    gh::AdService* ads = engine().service<gh::AdService>();
    interstitial = ads->createInterstitial(ads->settings().interstitialUnitId);
    m_closed = interstitial->closed.subscribe([](gh::InterstitialAd&) {});
    interstitial->load(gh::AdRequest{});
}
