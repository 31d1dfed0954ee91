/*
 * Checks the queue that carries work from any thread to the main thread, which runs it during a
 * world frame. The static AddJob posts to the live queue held in wkr, and the first queue to come
 * alive keeps that place. Jobs posted while no queue lives wait for the next one, whereas jobs
 * already inside a queue are lost when it is destroyed.
 */
#include "services/main_thread_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace pawline {
namespace {

struct MainThreadQueueTest : ::testing::Test {
    MainThreadQueueTest() {
        GameObject& object = world.createObject("Queue");
        queue = &object.addComponent<MainThreadQueue>();
    }
    // wkr is static and outlives each test's world. Without the reset, the next test's queue could
    // find an old one still in its place.
    ~MainThreadQueueTest() override { MainThreadQueue::wkr.reset(); }
    void frame() { world.frame(1.0f / 60.0f); }

    World world;
    MainThreadQueue* queue = nullptr;
};

TEST_F(MainThreadQueueTest, JobsRunInTheNextDrainInOrderAndNestedJobsInTheSameDrain) {
    ASSERT_EQ(MainThreadQueue::wkr.get(), queue);
    std::vector<std::string> ran;
    MainThreadQueue::AddJob([&] { ran.push_back("first"); });
    MainThreadQueue::AddJob([&] {
        ran.push_back("second");
        // Posted in the middle of a drain, this job goes to the back of the line: after "third",
        // but still within the same frame.
        MainThreadQueue::AddJob([&] { ran.push_back("added by second"); });
    });
    MainThreadQueue::AddJob([&] { ran.push_back("third"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs before the frame";
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "added by second"}));
    frame();
    EXPECT_EQ(ran.size(), 4u) << "each job runs once";
}

TEST_F(MainThreadQueueTest, JobsPostedFromAnotherThreadRunOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // Needs no lock, because the posting threads never touch it; only the jobs do, and they run on
    // the main thread.
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    // Four threads with 50 jobs each make the 200 that the loop below waits for.
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                MainThreadQueue::AddJob([&] { ranOn.push_back(std::this_thread::get_id()); });
        });
    }
    // The main thread drains while the others post.
    while (ranOn.size() < 200) {
        frame();
        if (ranOn.size() < 200) std::this_thread::yield();
    }
    // Must come before the vector goes out of scope, as destroying a thread that is still joinable
    // ends the program.
    for (auto& p : posters) p.join();
    // One more drain, so that a job run twice would push the count above 200.
    frame();
    ASSERT_EQ(ranOn.size(), 200u);
    for (auto id : ranOn) EXPECT_EQ(id, mainThread);
}

TEST_F(MainThreadQueueTest, ALaterQueueDoesNotReplaceTheLiveOne) {
    GameObject& other = world.createObject("SecondQueue");
    auto& second = other.addComponent<MainThreadQueue>();
    EXPECT_EQ(MainThreadQueue::wkr.get(), queue);
    int ran = 0;
    MainThreadQueue::AddJob([&] { ++ran; });
    // The job waits in the first queue although the second one is newer.
    EXPECT_EQ(queue->pendingJobs(), 1u);
    EXPECT_EQ(second.pendingJobs(), 0u);
    frame();
    EXPECT_EQ(ran, 1);
}

TEST_F(MainThreadQueueTest, WorkPostedWhileNoQueueLivesRunsOnTheNextQueueAndADestroyedQueuesJobsGoWithIt) {
    std::vector<std::string> ran;
    MainThreadQueue::AddJob([&] { ran.push_back("left in the old queue"); });
    // The first job is already inside this queue, so it is never run, not even by the next queue.
    world.destroy(queue->gameObject());
    frame();  // a queue being destroyed no longer drains; its scene's jobs go with it
    EXPECT_FALSE(MainThreadQueue::wkr);
    MainThreadQueue::AddJob([&] { ran.push_back("posted between queues"); });
    frame();
    EXPECT_TRUE(ran.empty()) << "no queue, no drain";
    // The new queue takes over the job posted in the gap and runs it in the frame that follows.
    world.createObject("NextQueue").addComponent<MainThreadQueue>();
    frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"posted between queues"}))
        << "a reward granted while no queue lived is not lost";
}

}  // namespace
}  // namespace pawline
