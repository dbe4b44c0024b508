/*
 * Steps the rewarded video through its states: load() starts a countdown, advance() ends it with
 * an answer, show() opens the clip. Each method returns at once in a state it does not serve, and
 * the events go out through the network's post().
 */
#include "platform/ads/LocalRewardedVideo.h"

#include "platform/ads/LocalAdNetwork.h"

namespace gh
{

void LocalRewardedVideo::load(const AdRequest&, const std::string& unitId)
{
    if (m_state != State::Idle)
        return;
    m_network.countLoad();
    m_state = State::Loading;
    m_unitId = unitId;
    m_waitSeconds = m_network.settings().loadSeconds;
}

void LocalRewardedVideo::advance(float seconds)
{
    if (m_state != State::Loading)
        return;
    m_waitSeconds -= seconds;
    if (m_waitSeconds > 0.0f)
        return;
    const std::string failure = m_network.answerLoad(m_unitId);
    m_state = failure.empty() ? State::Loaded : State::Idle;
    if (failure.empty())
        m_network.post([this] { loaded.raise(*this); });
    else
        m_network.post([this, failure] { failedToLoad.raise(*this, failure); });
}

void LocalRewardedVideo::show()
{
    if (m_state != State::Loaded)
        return;
    m_state = State::Showing;
    const AdReward reward{m_network.settings().rewardType, m_network.settings().rewardAmount};
    m_network.openClip([this, reward] { m_network.post([this, reward] { rewarded.raise(*this, reward); }); },
                       [this]
                       {
                           // The state goes back to Idle before the closed event is posted, so a
                           // handler of that event can already call load().
                           m_state = State::Idle;
                           m_network.post([this] { closed.raise(*this); });
                       });
}

} // namespace gh
