// The advertising controller's rules: pacing in game time, rewarded videos, retries, the banner,
// offline requests and a second request while one shows.
#include "ServiceScene.h"

namespace {

using Kind = AdKind;

// Plays the controller's rules against the fake network. Setup loads one interstitial and one
// rewarded video, so a refused first request comes from the controller's rules and not from an
// empty network. The fake forgets an interstitial or rewarded video once it is shown, so a test
// that wants another must call Loaded again.
class AdmobTest : public ServiceScene {
  protected:
    void SetUp() override {
        ServiceScene::SetUp();
        MakeRoot();
        net->Loaded(Kind::Interstitial);
        net->Loaded(Kind::Rewarded);
    }
    /// Asks for an interstitial; true when it was shown. `closed` counts its callback.
    bool Ask(int& closed) {
        return admob->ShowIntersitial([&closed] { ++closed; });
    }
    // Steps a frame after the close event, because the callback runs in the next frame and not
    // inside the event. A count checked without the step would still be the old one.
    void CloseShown(Kind k) {
        net->listener->OnAdClosed(k);
        engine->StepFrame(1.0 / 60);
    }
};

TEST_F(AdmobTest,
       FreshInstallShowsNoInterstitialBefore45SecondsOfGameTimeAndEarlierRequestsCompleteAtOnce) {
    int closed = 0;
    // 44.5 s stays under the 45 s limit. The pause below adds 5 s of real time but no game time,
    // so the later 0.6 s brings the game clock to about 45.1 s and the request passes.
    Step(44.5);
    EXPECT_FALSE(Ask(closed));
    EXPECT_EQ(closed, 1) << "an early request completes at once";
    // Game time, not real time: paused frames do not count.
    engine->time.timeScale = 0;
    Step(5);
    EXPECT_FALSE(Ask(closed));
    EXPECT_EQ(closed, 2);
    engine->time.timeScale = 1;
    Step(0.6);
    EXPECT_TRUE(Ask(closed));
    EXPECT_EQ(closed, 2) << "a shown advert's callback waits for it to close";
    engine->StepFrame(1.0 / 60);
    EXPECT_EQ(closed, 2);
    CloseShown(Kind::Interstitial);
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(net->Count("load", Kind::Interstitial), 2) << "the next one loads on close";
}

TEST_F(AdmobTest, RemoteSettingsRestartTheIntervalAndFirstTimeAllowsTheFirstAtOnce) {
    int closed = 0;
    Step(40);
    admob->SetAdsData(20, std::nullopt);
    EXPECT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 20);
    // By now 40 + 19.5 = 59.5 s have passed since the start, more than either interval, yet the
    // request is refused because the new 20 s are counted from the call above.
    Step(19.5);
    EXPECT_FALSE(Ask(closed)) << "the interval counts from the settings' arrival";
    Step(0.6);
    EXPECT_TRUE(Ask(closed));
    CloseShown(Kind::Interstitial);

    // firstTime 1 in a new session: the first is allowed at once, later ones keep the interval.
    admob->startShow = false;
    admob->SetAdsData(std::nullopt, 1);
    EXPECT_FLOAT_EQ(AdmobController::TimeShowAdDefault(), 20) << "absent values keep the last";
    net->Loaded(Kind::Interstitial);
    EXPECT_TRUE(Ask(closed));
    CloseShown(Kind::Interstitial);
    net->Loaded(Kind::Interstitial);
    Step(5);
    EXPECT_FALSE(Ask(closed));
    EXPECT_EQ(closed, 4);
}

TEST_F(AdmobTest, AnEarnedRewardRestartsTheInterstitialInterval) {
    Step(40);
    int paid = 0, closed = 0;
    ASSERT_TRUE(admob->ShowRewarded([&] { ++paid; }, [&] { ++closed; }));
    net->listener->OnRewardEarned();
    CloseShown(Kind::Rewarded);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 0);
    int inter = 0;
    // 40 + 10 = 50 s would satisfy the 45 s interval if the reward had not restarted it. Counted
    // from the reward, 10 + 35.1 = 45.1 s does.
    Step(10);
    EXPECT_FALSE(Ask(inter)) << "45 s since app start have passed, but only 10 since the reward";
    Step(35.1);
    EXPECT_TRUE(Ask(inter));
}

TEST_F(AdmobTest, ARewardPaysWhetherCompletedArrivesBeforeOrAfterClosedAndAClosedVideoDoesNot) {
    struct Case {
        const char* name;
        std::vector<int> events;  // 1 earned, 2 closed
        int paid, closed;
    };
    for (const Case& c :
         {Case{"completed then closed", {1, 2}, 1, 0}, Case{"closed then completed", {2, 1}, 1, 0},
          Case{"closed early", {2}, 0, 1}}) {
        SCOPED_TRACE(c.name);
        net->Loaded(Kind::Rewarded);
        int paid = 0, closed = 0;
        ASSERT_TRUE(admob->ShowRewarded([&] { ++paid; }, [&] { ++closed; }));
        for (int e : c.events) {
            if (e == 1) net->listener->OnRewardEarned();
            // Fires the event alone and not through CloseShown, whose frame step would run the
            // callbacks between the two events and defeat the test of their order.
            if (e == 2) net->listener->OnAdClosed(Kind::Rewarded);
        }
        EXPECT_EQ(paid + closed, 0) << "callbacks run in the main-thread step only";
        engine->StepFrame(1.0 / 60);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(closed, c.closed);
        engine->StepFrame(1.0 / 60);
        EXPECT_EQ(paid + closed, 1) << "exactly once";
    }
}

TEST_F(AdmobTest,
       FailedLoadsAreRetriedAfterDoublingWaitsUpTo64SecondsAndTheEleventhSchedulesNothing) {
    // The wait after failure n is 2^n seconds, capped at 64: failure 5 gives 32, failure 6 gives
    // 64, and so do failures 7 to 10.
    const std::vector<double> waits = {2, 4, 8, 16, 32, 64, 64, 64, 64, 64};
    for (size_t i = 0; i < waits.size(); ++i) {
        SCOPED_TRACE(i + 1);
        size_t before = net->LoadTimes(Kind::Interstitial).size();
        net->Failed(Kind::Interstitial);
        double failedAt = engine->time.unscaledTime;
        // The two steps bracket the due time by 0.2 s on each side: for a wait of 8 s, nothing may
        // load by 7.8 s and one load must have come by 8.2 s.
        Step(waits[i] - 0.2);
        EXPECT_EQ(net->LoadTimes(Kind::Interstitial).size(), before) << "not before the wait";
        Step(0.4);
        ASSERT_EQ(net->LoadTimes(Kind::Interstitial).size(), before + 1);
        EXPECT_NEAR(net->LoadTimes(Kind::Interstitial).back() - failedAt, waits[i], 0.25);
    }
    size_t before = net->LoadTimes(Kind::Interstitial).size();
    net->Failed(Kind::Interstitial);  // the eleventh in a row
    Step(130, 1.0);
    EXPECT_EQ(net->LoadTimes(Kind::Interstitial).size(), before);
    // A success starts the count again.
    net->Loaded(Kind::Interstitial);
    EXPECT_EQ(admob->currentRetryInterstitial, 0);
    net->Failed(Kind::Interstitial);
    Step(2.2);
    EXPECT_EQ(net->LoadTimes(Kind::Interstitial).size(), before + 1);
}

TEST_F(AdmobTest, TheBannerRetriesEvery20SecondsAtMostTenTimes) {
    size_t first = net->LoadTimes(Kind::Banner).size();
    ASSERT_EQ(first, 1u);
    // Twelve failures go past the limit of ten on purpose: the last two must add no load, which
    // leaves 1 + 10 = 11.
    for (int i = 0; i < 12; ++i) {
        net->Failed(Kind::Banner);
        Step(20.2, 0.5);
    }
    std::vector<double> t = net->LoadTimes(Kind::Banner);
    ASSERT_EQ(t.size(), 11u) << "the first load and ten retries";
    // Starts at 2 because the gap before the first retry also includes the time between the first
    // load and the first failure. The later gaps follow the loop's period, and 0.6 allows for the
    // coarse steps.
    for (size_t i = 2; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], 20.2, 0.6);
    net->Loaded(Kind::Banner);
    EXPECT_TRUE(admob->bannerLoaded);
    EXPECT_EQ(admob->currentRetryBanner, 0);
    EXPECT_EQ(net->Count("show", Kind::Banner), 1) << "a loaded banner is shown";
}

TEST_F(AdmobTest, OfflineEveryRequestCompletesAtOnceAndAShownAdvertStillCompletes) {
    Step(46);
    int closed = 0;
    ASSERT_TRUE(Ask(closed));
    eng::platform::SetNetworkReachableOverride(false);
    CloseShown(Kind::Interstitial);
    EXPECT_EQ(closed, 1) << "the close callback does not wait for a connection";

    net->Loaded(Kind::Interstitial);
    Step(46);
    EXPECT_FALSE(Ask(closed));
    EXPECT_EQ(closed, 2);
    int paid = 0, notShown = 0;
    EXPECT_FALSE(admob->ShowRewarded([&] { ++paid; }, [&] { ++notShown; }));
    EXPECT_EQ(notShown, 1);
    EXPECT_EQ(paid, 0);
    // Retries wait for the connection to come back.
    net->Failed(Kind::Interstitial);
    size_t before = net->LoadTimes(Kind::Interstitial).size();
    // The first retry is due 2 s after the failure. 10 s go by offline without one, and it must
    // come within 2.2 s of the connection's return.
    Step(10);
    EXPECT_EQ(net->LoadTimes(Kind::Interstitial).size(), before);
    eng::platform::SetNetworkReachableOverride(true);
    Step(2.2);
    EXPECT_EQ(net->LoadTimes(Kind::Interstitial).size(), before + 1);
}

TEST_F(AdmobTest, ASecondRequestWhileOneShowsCompletesTheFirst) {
    Step(46);
    int first = 0, second = 0;
    ASSERT_TRUE(admob->ShowIntersitial([&] { ++first; }));
    // This call settles both requests: the first callback runs although its advert has not closed,
    // and the second because its request is refused. The later close event must find no callback
    // left.
    EXPECT_FALSE(admob->ShowIntersitial([&] { ++second; }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    CloseShown(Kind::Interstitial);
    EXPECT_EQ(first + second, 2) << "nobody completes twice";

    int paidA = 0, closedA = 0, paidB = 0, closedB = 0;
    ASSERT_TRUE(admob->ShowRewarded([&] { ++paidA; }, [&] { ++closedA; }));
    EXPECT_FALSE(admob->ShowRewarded([&] { ++paidB; }, [&] { ++closedB; }));
    EXPECT_EQ(closedA, 1);
    EXPECT_EQ(closedB, 1) << "the second finds no video ready";
    // The reward arrives after the second request has already completed the first as not shown, so
    // it must pay neither caller.
    net->listener->OnRewardEarned();
    CloseShown(Kind::Rewarded);
    EXPECT_EQ(paidA + paidB, 0) << "the forfeited video pays nobody";
    EXPECT_EQ(closedA + closedB, 2);
}

TEST_F(AdmobTest, WithoutTheServiceRootTheFacadeCompletesAtOnce) {
    engine->Destroy(root);
    engine->StepFrame(1.0 / 60);
    int closed = 0, paid = 0, notShown = 0;
    BridgeController::ShowIntersitialAd(true, [&] { ++closed; });
    BridgeController::ShowRewardedAd([&] { ++paid; }, [&] { ++notShown; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(notShown, 1);
}

}  // namespace
