#pragma once

#include "platform/ads/InterstitialAd.h"

#include <memory>
#include <string>

namespace gh
{

class LocalAdNetwork;

/// An interstitial of the local network: it loads as the rewarded video does and is never shown.
/// Owned by whoever asked for it; the network keeps only a weak reference to advance its load.
class LocalInterstitial final : public InterstitialAd, public std::enable_shared_from_this<LocalInterstitial>
{
public:
    LocalInterstitial(LocalAdNetwork& network, std::string unitId) : m_network(network), m_unitId(std::move(unitId)) {}

    void load(const AdRequest& request) override;
    [[nodiscard]] bool isLoaded() const override { return m_loaded; }
    [[nodiscard]] const std::string& unitId() const override { return m_unitId; }

    /// Advances a load by `seconds`; the answer is posted when its time has come.
    void advance(float seconds);

private:
    LocalAdNetwork& m_network;
    std::string m_unitId;
    bool m_loading = false;
    bool m_loaded = false;
    float m_waitSeconds = 0.0f;
};

} // namespace gh
