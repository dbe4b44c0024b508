/*
 * Runs an interstitial's load as a countdown: load() arms it, advance() spends it and, once it is
 * used up, takes the network's answer and posts the matching event.
 */
#include "platform/ads/LocalInterstitial.h"

#include "platform/ads/LocalAdNetwork.h"

namespace gh
{

void LocalInterstitial::load(const AdRequest&)
{
    if (m_loading || m_loaded)
        return;
    m_network.countLoad();
    m_loading = true;
    m_waitSeconds = m_network.settings().loadSeconds;
}

void LocalInterstitial::advance(float seconds)
{
    if (!m_loading)
        return;
    m_waitSeconds -= seconds;
    if (m_waitSeconds > 0.0f)
        return;
    m_loading = false;
    // An empty failure text means the ad loaded; after a failure both flags are false again, so
    // load() can be called anew.
    const std::string failure = m_network.answerLoad(m_unitId);
    m_loaded = failure.empty();
    // The events are dropped when the ad has gone by the time they are delivered.
    std::weak_ptr<LocalInterstitial> self = weak_from_this();
    m_network.post(
        [self, failure]
        {
            if (auto ad = self.lock())
            {
                if (failure.empty())
                    ad->loaded.raise(*ad);
                else
                    ad->failedToLoad.raise(*ad, failure);
            }
        });
}

} // namespace gh
