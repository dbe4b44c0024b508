/*
 * Runs the rewarded video as a cycle of ad events and frames. The event handlers record a result
 * or ask for the next load, and update acts on what they recorded: m_retryAt for a load that is
 * due again, rewardAmount for a payout. The panels and the saved gold are therefore left alone by
 * the handlers and change in the component's own update.
 */
#include "ads/AdsReward.h"

#include "gameplay/ScoringSystem.h"
#include "platform/ads/AdService.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

void AdsReward::describe(gh::TypeBuilder<AdsReward>& t)
{
    t.field("rewardMenu", &AdsReward::rewardMenu)
        .field("rewardConfirmedMenu", &AdsReward::rewardConfirmedMenu)
        .readOnly("rewardAmount", &AdsReward::rewardAmount)
        .operation("ShowRewardVideo", &AdsReward::ShowRewardVideo)
        .operation("CloseRewardConfirmedMenu", &AdsReward::CloseRewardConfirmedMenu);
}

void AdsReward::start()
{
    gh::setActive(rewardConfirmedMenu, false);
    gh::AdService* ads = engine().service<gh::AdService>();
    if (!ads)
    {
        // Returning here leaves rewardedVideo empty, so a later ShowRewardVideo finds no video and
        // does nothing.
        engine().log().warning("AdsReward: no ad service; the rewarded video is off");
        return;
    }
    ads->initialize(ads->settings().applicationId);
    m_unitId = ads->settings().rewardedVideoUnitId;
    const std::shared_ptr<gh::RewardedVideoAd> video = ads->rewardedVideo();
    rewardedVideo = video;
    // The handlers capture this component; the subscriptions are members, so they go with it.
    m_subscriptions.push_back(video->rewarded.subscribe([this](gh::RewardedVideoAd& sender, const gh::AdReward& reward)
                                                        { OnRewarded(sender, reward); }));
    m_subscriptions.push_back(video->closed.subscribe([this](gh::RewardedVideoAd& sender) { OnClosed(sender); }));
    m_subscriptions.push_back(video->loaded.subscribe([this](gh::RewardedVideoAd& sender) { OnLoaded(sender); }));
    m_subscriptions.push_back(video->failedToLoad.subscribe(
        [this](gh::RewardedVideoAd& sender, const std::string& message) { OnFailedToLoad(sender, message); }));
    // Requested last, so that the handlers are already registered for whatever event this load
    // raises.
    RequestRewardVideo();
}

void AdsReward::onDestroy()
{
    m_subscriptions.clear();
}

void AdsReward::RequestRewardVideo()
{
    // The service owns the video, so the weak pointer may have expired; the request is then
    // dropped.
    if (auto video = rewardedVideo.lock())
        video->load(CreateNewRequest(), m_unitId);
}

gh::AdRequest AdsReward::CreateNewRequest() const
{
    return gh::AdRequest{};
}

void AdsReward::ShowRewardVideo()
{
    auto video = rewardedVideo.lock();
    if (!video || !video->isLoaded())
        return;
    video->show();
    ScoringSystem::levelScore += kRewardGold;
    SaveManager::saveProgress();
}

void AdsReward::OnRewarded(gh::RewardedVideoAd&, const gh::AdReward& reward)
{
    // Cut toward zero; amounts beyond the integer range count as its ends.
    const double amount = std::isnan(reward.amount) ? 0.0 : std::trunc(reward.amount);
    // Clamped before the cast, because converting a double outside the int range is undefined. An
    // amount of 0.5 has become 0 by now and pays nothing.
    rewardAmount = static_cast<int>(std::clamp(amount, double(INT_MIN), double(INT_MAX)));
}

void AdsReward::OnClosed(gh::RewardedVideoAd&)
{
    RequestRewardVideo();
}

void AdsReward::OnLoaded(gh::RewardedVideoAd&)
{
    m_failedLoads = 0;
}

void AdsReward::OnFailedToLoad(gh::RewardedVideoAd&, const std::string& message)
{
    ++m_failedLoads;
    // Doubles with each failure in a row: the first waits 2 * 2^0 = 2 s, the fifth 32 s, the sixth
    // 64 s cut to 60 s. Capping the count at 16 keeps the power finite however long the failures
    // go on.
    const float wait =
        std::min(kFirstRetrySeconds * std::exp2(float(std::min(m_failedLoads, 16) - 1)), kLongestRetrySeconds);
    m_retryAt = engine().time().unscaledTime() + wait;
    engine().log().info("AdsReward: the rewarded video did not load (" + message + "); trying again in " +
                        std::to_string(static_cast<int>(wait)) + " s");
}

void AdsReward::update()
{
    if (m_retryAt >= 0.0 && engine().time().unscaledTime() >= m_retryAt)
    {
        // Cleared before the request, so that one due time gives one request and a failure
        // reported during the call can set a new time that stays.
        m_retryAt = -1.0;
        RequestRewardVideo();
    }
    if (rewardAmount > 0)
        payOut();
}

void AdsReward::payOut()
{
    // The reported amount only decides whether to pay; the payout is always the same.
    if (SaveManager* store = SaveManager::Instance.get(); store && store->state)
    {
        store->state->gold += kRewardGold;
        store->Save();
    }
    gh::setActive(rewardMenu, false);
    gh::setActive(rewardConfirmedMenu, true);
    // Marks the reward as paid; otherwise update would pay again in the next frame.
    rewardAmount = 0;
}

void AdsReward::CloseRewardConfirmedMenu()
{
    gh::setActive(rewardConfirmedMenu, false);
}
