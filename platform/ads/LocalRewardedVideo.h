#pragma once

#include "platform/ads/RewardedVideoAd.h"

#include <string>

namespace gh
{

class LocalAdNetwork;

/// The local network's rewarded-video object: idle → loading → loaded → on screen → idle.
class LocalRewardedVideo final : public RewardedVideoAd
{
public:
    explicit LocalRewardedVideo(LocalAdNetwork& network) : m_network(network) {}

    void load(const AdRequest& request, const std::string& unitId) override;
    [[nodiscard]] bool isLoaded() const override { return m_state == State::Loaded; }
    void show() override;

    /// Advances a load by `seconds`; the answer is posted when its time has come.
    void advance(float seconds);
    [[nodiscard]] bool loading() const { return m_state == State::Loading; }
    [[nodiscard]] bool showing() const { return m_state == State::Showing; }

private:
    enum class State
    {
        Idle,
        Loading,
        Loaded,
        Showing
    };

    LocalAdNetwork& m_network;
    State m_state = State::Idle;
    std::string m_unitId;
    float m_waitSeconds = 0.0f;
};

} // namespace gh
