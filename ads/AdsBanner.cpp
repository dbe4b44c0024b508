/*
 * Hands the configured application identifier to the ad service if the engine has one.
 */
#include "ads/AdsBanner.h"

#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/Engine.h"

void AdsBanner::start()
{
    if (gh::AdService* ads = engine().service<gh::AdService>())
        ads->initialize(ads->settings().applicationId);
}
