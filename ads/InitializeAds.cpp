/*
 * Initializes the ad service if the engine has one, ignoring the reported status.
 */
#include "ads/InitializeAds.h"

#include "platform/ads/AdService.h"
#include "platform/core/Engine.h"

void InitializeAds::start()
{
    if (gh::AdService* ads = engine().service<gh::AdService>())
        ads->initialize([](const gh::AdInitializationStatus&) {});
}
