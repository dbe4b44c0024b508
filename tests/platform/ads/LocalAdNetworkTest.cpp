#include "platform/ads/InterstitialAd.h"
#include "platform/ads/internal/LocalAdNetworkAccess.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FingerActions.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ads/AdsFixture.h"

#include <thread>

namespace
{

using LocalAdNetworkTest = AdsFixture;

// A load is answered after the load time, in a frame of its own; what it answers depends on the network.
TEST_F(LocalAdNetworkTest, LoadIsAnsweredAfterTheLoadTime)
{
    struct Row
    {
        const char* why;
        float failureRate;
        const char* unitId;
        bool started;
        const char* answer;
        bool loaded;
    };
    const Row rows[] = {
        {"a served ad", 0.0f, "ca-app-pub-1234567890123456/2222222222", true, "loaded", true},
        {"every load fails", 1.0f, "ca-app-pub-1234567890123456/2222222222", true,
         "failed: no fill: the network had no ad to serve", false},
        {"a unit id of the wrong form", 0.0f, "ca-app-pub-1234567890123456~2222222222", true,
         "failed: invalid request: 'ca-app-pub-1234567890123456~2222222222' is not an ad unit identifier "
         "(ca-app-pub-<16 digits>/<10 digits>)",
         false},
        {"a service never started", 0.0f, "ca-app-pub-1234567890123456/2222222222", false,
         "failed: the ad service has not been started", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        gh::AdSettings s = settings();
        s.failureRate = row.failureRate;
        auto local = std::make_shared<gh::LocalAdNetwork>(engine, s);
        engine.addSystem(*local);
        if (row.started)
            local->initialize(s.applicationId);
        auto ad = local->rewardedVideo();
        std::vector<std::string> answers;
        auto loaded = ad->loaded.subscribe([&](gh::RewardedVideoAd&) { answers.push_back("loaded"); });
        auto failed = ad->failedToLoad.subscribe([&](gh::RewardedVideoAd&, const std::string& why)
                                                 { answers.push_back("failed: " + why); });
        ad->load(gh::AdRequest{}, row.unitId);
        play(s.loadSeconds - kFrame);
        EXPECT_TRUE(answers.empty());
        EXPECT_FALSE(ad->isLoaded());
        frames(3);
        EXPECT_EQ(answers, std::vector<std::string>{row.answer});
        EXPECT_EQ(ad->isLoaded(), row.loaded);
        engine.removeSystem(*local);
    }
}

// The failure rate is the share of loads that fail.
TEST_F(LocalAdNetworkTest, HalfTheLoadsFailAtRateOneHalf)
{
    gh::AdSettings s = settings();
    s.failureRate = 0.5f;
    gh::LocalAdNetworkAccess::setSettings(*network, s);
    int failures = 0;
    for (int i = 0; i < 200; ++i)
        failures += network->answerLoad(s.rewardedVideoUnitId).empty() ? 0 : 1;
    EXPECT_GT(failures, 70);
    EXPECT_LT(failures, 130);
}

// The clip covers the game: its close button appears only when the clip may be closed, a finger on it
// earlier does nothing, and the reward is reported only for a clip played to its end.
TEST_F(LocalAdNetworkTest, ClipReportsTheRewardOnlyWhenWatchedToTheEnd)
{
    struct Row
    {
        const char* why;
        float closeAt; // seconds into the clip
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"closed as soon as it may be", 1.6f, {"closed"}},
        {"closed just before its end", 4.9f, {"closed"}},
        {"watched to its end, then closed", 5.2f, {"rewarded: gold 10.000000", "closed"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        loadVideo();
        video->show();
        EXPECT_FALSE(video->isLoaded());
        gh::AdClip* clip = network->clip();
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(&clip->object().scene(), &engine.scenes().persistentScene());
        gh::SceneObject* close = clip->object().findDescendant("AdClose");
        ASSERT_NE(close, nullptr);
        play(1.4f);
        EXPECT_FALSE(close->activeInHierarchy());
        EXPECT_FALSE(gh::tap(*close));
        play(row.closeAt - 1.4f);
        EXPECT_TRUE(close->activeInHierarchy());
        EXPECT_TRUE(gh::tap(*close));
        frames(2);
        EXPECT_EQ(journal, row.events);
        EXPECT_EQ(network->clip(), nullptr);
        journal.clear();
    }
}

// Nothing of the game below the clip can be pressed while it plays.
TEST_F(LocalAdNetworkTest, ClipTakesThePointerFromTheGame)
{
    gh::SceneObject& canvas = engine.activeScene().createObject("GameCanvas");
    canvas.addComponent<gh::RectTransform>();
    canvas.addComponent<gh::Canvas>();
    gh::SceneObject& button = engine.activeScene().createObject("GameButton");
    button.setParent(&canvas, false);
    button.addComponent<gh::RectTransform>().size = {400, 200};
    int clicks = 0;
    button.addComponent<gh::Button>().addListener([&] { ++clicks; });
    ASSERT_TRUE(gh::tap(button));
    ASSERT_EQ(clicks, 1);

    loadVideo();
    video->show();
    frames(1);
    gh::tap(button);
    EXPECT_EQ(clicks, 1);
}

// Showing with no video loaded puts nothing on the screen and reports nothing.
TEST_F(LocalAdNetworkTest, ShowWithoutALoadedVideoDoesNothing)
{
    video->show();
    frames(2);
    EXPECT_EQ(network->clip(), nullptr);
    EXPECT_TRUE(journal.empty());
}

// Events posted on another thread run on the main thread, at the start of the next frame.
TEST_F(LocalAdNetworkTest, EventsFromAnotherThreadRunOnTheMainThreadBetweenFrames)
{
    std::thread::id ranOn;
    std::thread sdk([&] { network->post([&] { ranOn = std::this_thread::get_id(); }); });
    sdk.join();
    EXPECT_EQ(ranOn, std::thread::id());
    frames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// An interstitial loads as a video does; one its owner drops while its answer waits for delivery hears nothing.
TEST_F(LocalAdNetworkTest, InterstitialAnswersOnlyWhileItLives)
{
    auto kept = network->createInterstitial(settings().interstitialUnitId);
    auto dropped = network->createInterstitial(settings().interstitialUnitId);
    int answers = 0;
    auto a = kept->loaded.subscribe([&](gh::InterstitialAd&) { ++answers; });
    auto b = dropped->loaded.subscribe([&](gh::InterstitialAd&) { ++answers; });
    kept->load(gh::AdRequest{});
    dropped->load(gh::AdRequest{});
    for (int i = 0; i < 120 && network->pendingEvents() == 0; ++i)
        frames(1);
    ASSERT_EQ(network->pendingEvents(), 2u);
    dropped.reset();
    frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(kept->isLoaded());
}

} // namespace
