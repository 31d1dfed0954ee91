#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace pawline {

/// The main-thread job queue. Reward actions and the analytics check's completion post their real work
/// here with AddJob, from any thread; the live queue runs every job on the main thread in its next
/// frame, oldest first. Jobs added while the queue drains run in the same drain.
class MainThreadQueue : public ComponentOf<MainThreadQueue> {
public:
    /// The live job queue: set by the first MainThreadQueue created and kept while it lives. Written only
    /// on the main thread (under the queue lock); AddJob reads it under the same lock from any thread.
    static Ref<MainThreadQueue> wkr;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) : ComponentOf<MainThreadQueue>() {}

    const char* typeName() const override { return "MainThreadQueue"; }
    void fields(FieldVisitor& v) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    /// Appends newJob to the live queue's jobs. Safe from any thread. Posted while no queue lives (between
    /// one's destruction and the next one's creation), the job waits and the next live queue runs it;
    /// jobs still waiting in a queue when it is destroyed go with it.
    static void AddJob(std::function<void()> newJob);

    /// Jobs waiting in this queue.
    size_t pendingJobs() const;

private:
    /// Takes the oldest job, or an empty function when there is none.
    std::function<void()> takeJob();

    mutable std::mutex lock_;
    std::deque<std::function<void()>> jobs;
};

}  // namespace pawline
