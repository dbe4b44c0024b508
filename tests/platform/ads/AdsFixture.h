/*
 * Sets up the ad service step by step: the UI is registered before the network, and the rewarded
 * video is fetched after the network is initialised. The video's events go into one list, so a
 * test can check their order as well as their content. Time passes only in fixed frames, which
 * makes a load or a clip last a known number of them.
 */
#pragma once

#include "platform/ads/AdClip.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/RewardedVideoAd.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// An engine with the UI system and the local ad network as its ad service, started, with short loads.
// `journal` collects the rewarded video's events as "loaded", "failed: WHY", "rewarded: TYPE AMOUNT", "closed".
struct AdsFixture : ::testing::Test
{
    static constexpr float kFrame = 1.0f / 60.0f;

    // Declared first and so destroyed last, after the systems that were built with a reference to
    // it.
    gh::Engine engine;
    std::shared_ptr<gh::UiSystem> ui = std::make_shared<gh::UiSystem>(engine);
    std::shared_ptr<gh::LocalAdNetwork> network;
    std::shared_ptr<gh::RewardedVideoAd> video;
    std::vector<std::string> journal;
    // Holds the subscriptions for the length of the test; a dropped one no longer calls its
    // handler.
    std::vector<gh::AdSubscription> subscriptions;

    static gh::AdSettings settings()
    {
        gh::AdSettings s;
        s.applicationId = "ca-app-pub-1234567890123456~1111111111";
        s.rewardedVideoUnitId = "ca-app-pub-1234567890123456/2222222222";
        s.interstitialUnitId = "ca-app-pub-1234567890123456/3333333333";
        s.loadSeconds = 0.5f;
        s.clipSeconds = 5.0f;
        s.closableAfterSeconds = 1.5f;
        s.rewardType = "gold";
        s.rewardAmount = 10.0;
        return s;
    }

    void SetUp() override
    {
        engine.log().setEcho(false);
        engine.setService(ui);
        engine.addSystem(*ui);
        network = std::make_shared<gh::LocalAdNetwork>(engine, settings());
        // The cast registers the network under the service interface rather than its own class.
        engine.setService(std::static_pointer_cast<gh::AdService>(network));
        engine.addSystem(*network);
        network->initialize(settings().applicationId);
        video = network->rewardedVideo();
        subscriptions.push_back(video->loaded.subscribe([this](gh::RewardedVideoAd&) { journal.push_back("loaded"); }));
        subscriptions.push_back(video->failedToLoad.subscribe([this](gh::RewardedVideoAd&, const std::string& why)
                                                              { journal.push_back("failed: " + why); }));
        subscriptions.push_back(
            video->rewarded.subscribe([this](gh::RewardedVideoAd&, const gh::AdReward& r)
                                      { journal.push_back("rewarded: " + r.type + " " + std::to_string(r.amount)); }));
        subscriptions.push_back(video->closed.subscribe([this](gh::RewardedVideoAd&) { journal.push_back("closed"); }));
    }
    void TearDown() override
    {
        // Cleared first, so nothing that happens during the shutdown reaches the journal.
        subscriptions.clear();
        engine.scenes().unloadAll();
        engine.removeSystem(*network);
        engine.removeSystem(*ui);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.runFrame(kFrame);
    }
    /// Runs frames of 1/60 s until `seconds` of frame time have passed.
    void play(float seconds) { frames(static_cast<int>(std::lround(seconds / kFrame))); }
    /// Loads a video and plays until it is loaded.
    void loadVideo()
    {
        video->load(gh::AdRequest{}, settings().rewardedVideoUnitId);
        // 0.5 s is 30 frames; the two extra ones absorb rounding and the frame in which the result
        // is delivered.
        play(settings().loadSeconds + 2 * kFrame);
        // A failed ASSERT leaves only this helper: the test goes on, with the journal not cleared.
        ASSERT_TRUE(video->isLoaded());
        journal.clear();
    }
};
