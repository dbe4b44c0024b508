/*
 * Stands in for a real ad network inside the game. initialize opens the service, after which
 * answerLoad decides the outcome of load requests and openClip puts a rewarded clip on screen.
 * endFrame passes unscaled frame time to the shared rewarded video and to the interstitials still
 * alive, which the network tracks without owning.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "platform/ads/AdClip.h"
#include "platform/ads/LocalInterstitial.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace gh
{

LocalAdNetwork::LocalAdNetwork(Engine& engine, AdSettings settings)
    : m_engine(engine), m_settings(std::move(settings)), m_rewarded(std::make_shared<LocalRewardedVideo>(*this))
{
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::initialize(const std::string& applicationId)
{
    if (m_started)
        return;
    if (std::string why = AdSettings::checkApplicationId(applicationId); !why.empty())
    {
        // A refused identifier leaves m_started false, so a later call with a valid one can still
        // start the service.
        m_engine.log().error("ads: the ad service cannot start: " + why);
        return;
    }
    m_started = true;
    m_engine.log().info("ads: local ad network started for " + applicationId);
}

void LocalAdNetwork::initialize(InitializationCallback onComplete)
{
    initialize(m_settings.applicationId);
    const AdInitializationStatus status{m_started, m_started ? "local ad network ready" : "not started"};
    // Queued, not called here, so the callback runs from deliverEvents even when the service was
    // already started.
    if (onComplete)
        post([onComplete = std::move(onComplete), status] { onComplete(status); });
}

std::shared_ptr<RewardedVideoAd> LocalAdNetwork::rewardedVideo()
{
    return m_rewarded;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::createInterstitial(const std::string& unitId)
{
    auto ad = std::make_shared<LocalInterstitial>(*this, unitId);
    // Entries of ads their owners have dropped are cleared at each creation, which keeps the list
    // from growing without end.
    std::erase_if(m_interstitials, [](const auto& weak) { return weak.expired(); });
    m_interstitials.push_back(ad);
    return ad;
}

std::string LocalAdNetwork::answerLoad(const std::string& unitId)
{
    if (!m_started)
        return "the ad service has not been started";
    // Refused before the draw, so a malformed unit uses up no random number and later outcomes do
    // not shift.
    if (std::string why = AdSettings::checkUnitId(unitId); !why.empty())
        return "invalid request: " + why;
    // One draw per answer, so the outcome of each load depends only on the loads before it.
    const float draw = std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
    // No draw is below 0, so a rate of 0 refuses nothing; at 0.25 a draw of 0.1 fails and one of
    // 0.25 is served.
    if (draw < m_settings.failureRate)
        return "no fill: the network had no ad to serve";
    return "";
}

void LocalAdNetwork::openClip(std::function<void()> watched, std::function<void()> closed)
{
    // Created in the persistent scene, so the clip is not tied to the game scene that asked for
    // it.
    SceneObject& object = m_engine.scenes().persistentScene().createObject("AdClip");
    object.setActive(false); // it wakes with its fields set
    AdClip& clip = object.addComponent<AdClip>();
    clip.length = m_settings.clipSeconds;
    clip.closableAfter = m_settings.closableAfterSeconds;
    clip.title = m_settings.title;
    clip.tagline = m_settings.tagline;
    clip.onWatched = std::move(watched);
    clip.onClosed = std::move(closed);
    m_clip = Handle<AdClip>(&clip);
    object.setActive(true);
}

void LocalAdNetwork::endFrame(Engine& engine)
{
    const float seconds = engine.time().unscaledDeltaTime();
    m_rewarded->advance(seconds);
    // Walks a copy, since createInterstitial changes the list and may be reached from an ad's
    // handlers. The locked pointer keeps each ad alive while it advances.
    for (const auto& weak : std::vector(m_interstitials))
        if (auto ad = weak.lock())
            ad->advance(seconds);
}

} // namespace gh
