#include "ads/AdsReward.h"

#include "ads/AdsInterstitial.h"
#include "ads/AdsTypes.h"
#include "gameplay/ScoringSystem.h"
#include "platform/ads/AdClip.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/ads/internal/LocalAdNetworkAccess.h"
#include "platform/reflect/TypeRegistry.h"
#include "tests/support/GameFixture.h"

#include <cmath>

namespace
{

// The menu's rewarded video in a level built in the test: the save store, the local ad network with short
// loads as the ad service, and an AdsReward wired to an offer panel and a confirmation panel.
struct AdsRewardTest : GameFixture
{
    static constexpr float kLoadSeconds = 0.5f;

    std::shared_ptr<gh::LocalAdNetwork> network;
    std::shared_ptr<gh::RewardedVideoAd> video;
    gh::TypeRegistry types;
    AdsReward* ads = nullptr;
    gh::Handle<gh::SceneObject> offer, confirmed;

    static gh::AdSettings settings(float failureRate = 0.0f)
    {
        gh::AdSettings s;
        s.applicationId = "ca-app-pub-1234567890123456~1111111111";
        s.rewardedVideoUnitId = "ca-app-pub-1234567890123456/2222222222";
        s.interstitialUnitId = "ca-app-pub-1234567890123456/3333333333";
        s.loadSeconds = kLoadSeconds;
        s.failureRate = failureRate;
        s.clipSeconds = 5.0f;
        s.closableAfterSeconds = 1.0f;
        return s;
    }

    void SetUp() override
    {
        registerAdsTypes(types);
        network = std::make_shared<gh::LocalAdNetwork>(engine, settings());
        engine.setService(std::static_pointer_cast<gh::AdService>(network));
        engine.addSystem(*network);
        video = network->rewardedVideo();
        GameFixture::SetUp();
        ScoringSystem::levelScore = 0;
        ads = &build();
        frames(1);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        engine.removeSystem(*network);
    }

    /// An AdsReward in the active scene, with both panels shown (its start hides the confirmation).
    AdsReward& build()
    {
        offer = make("RewardMenu");
        confirmed = make("RewardConfirmedMenu");
        auto& reward = engine.activeScene().createObject("Ads").addComponent<AdsReward>();
        reward.rewardMenu = offer;
        reward.rewardConfirmedMenu = confirmed;
        return reward;
    }
    /// The network reports a reward, as the SDK does: delivered at the start of the next frame.
    void reward(double amount)
    {
        network->post([v = video, amount] { v->rewarded.raise(*v, gh::AdReward{"gold", amount}); });
    }
    void storeGold(int gold)
    {
        SaveManager::Instance->state->gold = gold;
        SaveManager::Instance->Save();
    }
    int gold() const { return SaveManager::Instance->state->gold; }
    int storedGold() const
    {
        const auto entry = prefs->getString(SaveManager::kSaveKey);
        EXPECT_TRUE(entry);
        return entry ? Helper::Deserialize<SaveState>(Helper::Decrypt(*entry)).gold : 0;
    }
    /// Frame-time moments (since the first frame) at which the video was asked to load, up to `seconds`.
    std::vector<double> loadTimes(float seconds)
    {
        std::vector<double> times;
        int seen = network->loadRequests();
        const double begin = engine.time().unscaledTime();
        for (int i = 0; i < std::lround(seconds * 60.0f); ++i)
        {
            frames(1);
            if (network->loadRequests() != seen)
            {
                seen = network->loadRequests();
                times.push_back(engine.time().unscaledTime() - begin);
            }
        }
        return times;
    }
};

// The reported amount decides only whether to pay: any amount of 1 or more pays 250 in the next frame and
// swaps the panels; below 1, after cutting toward zero, nothing changes.
TEST_F(AdsRewardTest, RewardAmountDecidesOnlyWhetherToPay)
{
    struct Row
    {
        const char* why;
        double amount;
        bool pays;
    };
    const Row rows[] = {
        {"an amount of 10 pays 250, not 10", 10.0, true},
        {"half a unit cuts to 0", 0.5, false},
        {"exactly 1 pays", 1.0, true},
        {"just under 1 cuts to 0", 0.999, false},
        {"a negative amount", -3.0, false},
        {"an amount beyond the integer range", 1e12, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        storeGold(40);
        offer->setActive(true);
        confirmed->setActive(false);
        reward(row.amount);
        EXPECT_EQ(gold(), 40);
        frames(1);
        EXPECT_EQ(gold(), row.pays ? 290 : 40);
        EXPECT_EQ(storedGold(), row.pays ? 290 : 40);
        EXPECT_EQ(offer->activeSelf(), !row.pays);
        EXPECT_EQ(confirmed->activeSelf(), row.pays);
        if (row.pays)
        {
            EXPECT_EQ(ads->rewardAmount, 0);
        }
    }
}

// Two reward events before a frame make one payout.
TEST_F(AdsRewardTest, TwoRewardsBeforeAFramePayOnce)
{
    storeGold(0);
    reward(10);
    reward(10);
    frames(1);
    EXPECT_EQ(gold(), 250);
    frames(2);
    EXPECT_EQ(gold(), 250);
    EXPECT_EQ(storedGold(), 250);
}

// Starting hides the confirmation panel; its close button hides it again after a payout.
TEST_F(AdsRewardTest, ConfirmationPanelShowsOnlyAfterAPayout)
{
    EXPECT_FALSE(confirmed->activeSelf());
    EXPECT_TRUE(offer->activeSelf());
    reward(10);
    frames(1);
    EXPECT_TRUE(confirmed->activeSelf());
    ads->CloseRewardConfirmedMenu();
    EXPECT_FALSE(confirmed->activeSelf());
    EXPECT_FALSE(offer->activeSelf());
}

// The watch button shows a loaded video and counts 250 on the level score at once, watched or not;
// before a video has loaded it does nothing.
TEST_F(AdsRewardTest, WatchButtonShowsOnlyALoadedVideo)
{
    ads->ShowRewardVideo();
    EXPECT_EQ(ScoringSystem::levelScore, 0);
    EXPECT_EQ(network->clip(), nullptr);
    play(kLoadSeconds + 0.05f);
    ASSERT_TRUE(video->isLoaded());
    ads->ShowRewardVideo();
    EXPECT_EQ(ScoringSystem::levelScore, 250);
    ASSERT_NE(network->clip(), nullptr);
    EXPECT_EQ(gold(), 0);
}

// A video watched to its end pays; one closed early does not. Either way the next video is requested
// as soon as the clip has gone.
TEST_F(AdsRewardTest, WatchedVideoPaysAndTheNextIsRequested)
{
    struct Row
    {
        const char* why;
        float closeAt; // seconds into the clip
        int gold;
    };
    const Row rows[] = {
        {"closed early", 2.0f, 0},
        {"watched to the end", 5.2f, 250},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        storeGold(0);
        play(kLoadSeconds + 0.05f);
        ASSERT_TRUE(video->isLoaded());
        ads->ShowRewardVideo();
        const int requests = network->loadRequests();
        play(row.closeAt);
        network->clip()->close();
        frames(2);
        EXPECT_EQ(gold(), row.gold);
        EXPECT_EQ(network->loadRequests(), requests + 1);
        ads->CloseRewardConfirmedMenu();
    }
}

// A failed load is tried again after 2, 4, 8 … seconds, at most 60 apart: each gap between two requests
// is the load time and the wait, to within two frames.
TEST_F(AdsRewardTest, FailedLoadIsRetriedWithAGrowingWait)
{
    gh::LocalAdNetworkAccess::setSettings(*network, settings(1.0f));
    const std::vector<double> times = loadTimes(260.0f);
    const std::vector<double> waits = {2, 4, 8, 16, 32, 60, 60, 60};
    ASSERT_GE(times.size(), waits.size());
    double previous = 0.0; // the first request was made as the component started
    for (size_t i = 0; i < waits.size(); ++i)
    {
        SCOPED_TRACE("retry " + std::to_string(i + 1));
        EXPECT_NEAR(times[i] - previous, kLoadSeconds + waits[i], 2.0 / 60.0);
        previous = times[i];
    }
}

// A video that loads ends the growing wait: the next failure is retried after 2 s again.
TEST_F(AdsRewardTest, LoadedVideoStartsTheWaitAgain)
{
    gh::LocalAdNetworkAccess::setSettings(*network, settings(1.0f));
    ASSERT_EQ(loadTimes(20.0f).size(), 3u); // at about 2.5, 7 and 15.5 s
    gh::LocalAdNetworkAccess::setSettings(*network, settings(0.0f));
    loadTimes(40.0f);
    ASSERT_TRUE(video->isLoaded());
    gh::LocalAdNetworkAccess::setSettings(*network, settings(1.0f));
    ads->ShowRewardVideo();
    play(1.5f);
    network->clip()->close();
    frames(1);
    const std::vector<double> times = loadTimes(10.0f);
    ASSERT_GE(times.size(), 1u);
    EXPECT_NEAR(times[0], kLoadSeconds + 2.0, 2.0 / 60.0);
}

// An AdsReward gone with its scene drops its registrations: the shared video's events reach only the
// AdsReward of the scene now loaded, which pays once.
TEST_F(AdsRewardTest, ComponentGoneWithItsSceneGetsNoEvents)
{
    EXPECT_EQ(video->rewarded.size(), 1u);
    EXPECT_EQ(video->closed.size(), 1u);
    storeGold(0);
    engine.scenes().loadScene("Menu");
    frames(1);
    ASSERT_EQ(engine.activeScene().name(), "Menu");
    EXPECT_EQ(video->rewarded.size(), 0u);
    EXPECT_EQ(video->closed.size(), 0u);
    EXPECT_EQ(video->loaded.size(), 0u);
    EXPECT_EQ(video->failedToLoad.size(), 0u);
    const int requests = network->loadRequests();
    reward(10);
    network->post([v = video] { v->closed.raise(*v); });
    frames(2);
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(network->loadRequests(), requests);

    ads = &build();
    frames(1);
    EXPECT_EQ(video->rewarded.size(), 1u);
    reward(10);
    frames(1);
    EXPECT_EQ(gold(), 250);
    EXPECT_TRUE(confirmed->activeSelf());
}

// The interstitial loads with the interstitial unit; nothing shows it.
TEST_F(AdsRewardTest, InterstitialLoadsAndIsNotShown)
{
    auto& interstitial = engine.activeScene().createObject("Interstitial").addComponent<AdsInterstitial>();
    frames(1);
    ASSERT_TRUE(interstitial.interstitial);
    EXPECT_EQ(interstitial.interstitial->unitId(), settings().interstitialUnitId);
    play(kLoadSeconds + 0.05f);
    EXPECT_TRUE(interstitial.interstitial->isLoaded());
    EXPECT_EQ(network->clip(), nullptr);
}

} // namespace
