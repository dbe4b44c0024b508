/*
 * Enters the four ad components in the type registry, each under a string equal to its class name.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsBanner.h"
#include "ads/AdsInterstitial.h"
#include "ads/AdsReward.h"
#include "ads/InitializeAds.h"
#include "platform/reflect/TypeRegistry.h"

void registerAdsTypes(gh::TypeRegistry& types)
{
    types.add<AdsReward>("AdsReward");
    types.add<InitializeAds>("InitializeAds");
    types.add<AdsInterstitial>("AdsInterstitial");
    types.add<AdsBanner>("AdsBanner");
}
