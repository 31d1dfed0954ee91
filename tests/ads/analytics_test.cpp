/*
 * Drives the AnalyticsManager against the simulated SDK frame by frame and checks which events
 * arrive. Events take two paths: the static LogEvent goes straight to the SDK, while
 * LogCustomEvent drops its event unless the manager has signed in and the network is reachable.
 * The fixture reads results back from the SDK's memory, from its file and from the world. Settings
 * have to be changed before start(), which installs the SDKs with them; reachability can change
 * while a test runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ads/ads_support.h"
#include "platform/content/state_dump.h"
#include "platform/services/analytics_simulation.h"

namespace pawline {
namespace {

namespace fs = std::filesystem;

struct AnalyticsTest : AdsWorld {
    AnalyticsTest() {
        // The process id and the test name keep tests running in parallel out of each other's
        // files.
        dir = fs::temp_directory_path() / ("pawline_analytics_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, and old lines left in the file would show up in written().
        fs::remove_all(dir);
        settings.dataDir = dir.string();
    }
    ~AnalyticsTest() override { fs::remove_all(dir); }

    // Searches the world instead of reading Instance, which stays empty until sign-in succeeds.
    // Null when the world holds no manager.
    AnalyticsManager* manager() {
        auto all = world.findObjectsOfType<AnalyticsManager>();
        return all.empty() ? nullptr : all.front();
    }
    AnalyticsSimulation& sdk() { return *analyticsOf(world); }
    std::vector<std::string> sent() {
        std::vector<std::string> names;
        for (auto& e : sdk().events()) names.push_back(e.name);
        return names;
    }
    // Expects one JSON object per line. A missing file gives an empty list; a malformed line
    // throws and fails the test.
    std::vector<std::string> written() {
        std::vector<std::string> names;
        std::ifstream in(dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }

    fs::path dir;
};

TEST_F(AnalyticsTest, ScreenEventsReachTheFileAndTheDump) {
    start();
    frame();
    AnalyticsManager::LogEvent(world, "Play_Clicked");
    frame();
    // The sum is made before the text: index 0 gives "_Level_Started1" and index 9 gives
    // "_Level_Completed10".
    AnalyticsManager::LogEvent(world, "_Level_Started" + std::to_string(0 + 1));
    AnalyticsManager::LogEvent(world, "_Level_Completed" + std::to_string(9 + 1));
    const std::vector<std::string> expected{"Play_Clicked", "_Level_Started1", "_Level_Completed10"};
    // No frame has run since the last two events, so each must reach the file during its own call.
    EXPECT_EQ(written(), expected);
    std::vector<std::string> dumped;
    // Held in a variable because looping over a member of a temporary dump would leave the loop
    // with a dangling reference.
    const nlohmann::json dump = StateDump::dump(world);
    for (auto& e : dump["analytics"]) dumped.push_back(e["name"]);
    EXPECT_EQ(dumped, expected);
    EXPECT_EQ(sdk().events()[0].frame, 1u);
    EXPECT_EQ(sdk().events()[1].frame, 2u);
}

TEST_F(AnalyticsTest, TheGuardedCallDropsEventsUntilTheDependenciesAreConfirmed) {
    start();
    AnalyticsManager* m = manager();
    ASSERT_NE(m, nullptr);
    m->LogCustomEvent("Too_Early");
    // Sign-in has to come after these 300 frames and within the 2 seconds that runUntil allows
    // below.
    seconds(5.0f);
    m->LogCustomEvent("Still_Early");
    EXPECT_FALSE(m->signedIn());
    EXPECT_FALSE(AnalyticsManager::Instance);
    ASSERT_TRUE(runUntil([&] { return m->signedIn(); }, 2.0f));
    EXPECT_EQ(AnalyticsManager::Instance.get(), m);
    m->LogCustomEvent("Signed_In_Event");
    // The two early events are missing even now: the guarded call discards them and keeps no
    // queue.
    EXPECT_EQ(sent(), (std::vector<std::string>{AnalyticsManager::signInSuccessEvent, "Signed_In_Event"}));
    // Without reachability the guarded call drops again; direct events still go to the SDK.
    network->setReachability(Reachability::none);
    m->LogCustomEvent("Offline_Event");
    AnalyticsManager::LogEvent(world, "Play_Clicked");
    EXPECT_EQ(sent().back(), "Play_Clicked");
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(AnalyticsTest, TheCheckCompletesOnAWorkerThreadAndThePublishingRunsOnTheMainThread) {
    start();
    const auto mainThread = std::this_thread::get_id();
    std::thread::id completedOn;
    sdk().checkAndFixDependenciesAsync([&](DependencyStatus status) {
        completedOn = std::this_thread::get_id();
        EXPECT_EQ(status, DependencyStatus::available);
    });
    ASSERT_TRUE(runUntil([&] { return manager()->signedIn(); }, 8.0f));
    // A default thread id stands for no thread, so this shows that the callback ran at all.
    EXPECT_NE(completedOn, std::thread::id());
    EXPECT_NE(completedOn, mainThread) << "the SDK completes its check on a worker thread";
    const auto events = sdk().events();
    // Has to stop the test on a mismatch, as the next line indexes the first event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].fromMainThread) << "the sign-in event is sent from the main thread";
    // Events may also be sent from any thread.
    std::thread([&] { sdk().logEvent("From_A_Worker"); }).join();
    EXPECT_FALSE(sdk().events().back().fromMainThread);
}

TEST_F(AnalyticsTest, NoSignInEventWhenOfflineAtTheCheckNorLater) {
    start();
    network->setReachability(Reachability::none);
    ASSERT_TRUE(runUntil([&] { return manager()->signedIn(); }, 8.0f));
    network->setReachability(Reachability::localAreaNetwork);
    seconds(5.0f);
    // Signing in offline skips the event, and the network's return does not send it late.
    EXPECT_TRUE(sent().empty());
}

TEST_F(AnalyticsTest, AnUnavailableSdkNeverSignsInAndDropsGuardedEventsForGood) {
    settings.analytics.status = DependencyStatus::unavailableUpdaterequired;
    start();
    // Well past the time a successful sign-in takes, so a missing one is not just late.
    seconds(10.0f);
    EXPECT_FALSE(manager()->signedIn());
    EXPECT_FALSE(AnalyticsManager::Instance);
    manager()->LogCustomEvent("Dropped");
    AnalyticsManager::LogEvent(world, "Play_Clicked");
    EXPECT_EQ(sent(), (std::vector<std::string>{"Play_Clicked"}));
    EXPECT_TRUE(world.log().entries().empty() || !loggedStartingWith("analytics")) << "failures are silent";
}

TEST_F(AnalyticsTest, ALaterManagerDestroysItselfOnceTheFirstHasSignedIn) {
    start();
    ASSERT_TRUE(runUntil([&] { return manager() && manager()->signedIn(); }, 8.0f));
    AnalyticsManager* first = manager();
    world.loadScene("Second");
    frames(2);
    EXPECT_EQ(world.findObjectsOfType<AnalyticsManager>().size(), 1u);
    EXPECT_EQ(AnalyticsManager::Instance.get(), first);
    // Long enough for a second manager's check to finish; a surviving copy would add a second
    // sign-in event.
    seconds(8.0f);
    EXPECT_EQ(sent(), (std::vector<std::string>{AnalyticsManager::signInSuccessEvent}));
}

// Every scene brings a copy of the manager; the first one stays for the run whether its check is still
// out, succeeded or failed, so scene changes never pile managers up.
struct OneAnalyticsManager : AnalyticsTest, ::testing::WithParamInterface<DependencyStatus> {};

TEST_P(OneAnalyticsManager, HoweverTheSignInWent) {
    settings.analytics.status = GetParam();
    start();
    AnalyticsManager* first = manager();
    ASSERT_NE(first, nullptr);
    seconds(1.0f);
    // Six scene changes of two frames each take 0.2 seconds, so with the second before them they
    // all happen while the check is still out.
    for (int trip = 0; trip < 3; ++trip) {
        for (const char* scene : {"Second", "First"}) {
            world.loadScene(scene);
            frames(2);
            EXPECT_EQ(world.findObjectsOfType<AnalyticsManager>().size(), 1u) << "trip " << trip << scene;
        }
    }
    seconds(8.0f);
    EXPECT_EQ(manager(), first);
    const bool available = GetParam() == DependencyStatus::available;
    EXPECT_EQ(AnalyticsManager::Instance.get(), available ? first : nullptr);
    EXPECT_EQ(sent(), available ? std::vector<std::string>{AnalyticsManager::signInSuccessEvent}
                                : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Status, OneAnalyticsManager,
                         ::testing::Values(DependencyStatus::available,
                                           DependencyStatus::unavailableUpdaterequired),
                         [](const auto& p) {
                             // googletest needs unique names here, made of letters, digits and
                             // underscores. Any further status would also become "unavailable" and
                             // clash.
                             return std::string(p.param == DependencyStatus::available ? "available"
                                                                                       : "unavailable");
                         });

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsOneLogLine) {
    // The parent folder is never created, so every append fails.
    settings.analytics.file = (dir / "no-such-folder" / "analytics.jsonl").string();
    start();
    for (int i = 0; i < 3; ++i) {
        AnalyticsManager::LogEvent(world, "Play_Clicked");
        frame();
    }
    int lines = 0;
    for (auto& e : world.log().entries()) {
        if (e.message.rfind("analytics: cannot append to ", 0) == 0) ++lines;
    }
    // Three events fail to be written, but only the first failure is reported.
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(sent().size(), 3u) << "the events are still kept";
}

}  // namespace
}  // namespace pawline
