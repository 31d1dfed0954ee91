#include "services/main_thread_queue.h"

#include <utility>

#include "platform/core/world.h"

namespace pawline {

Ref<MainThreadQueue> MainThreadQueue::wkr;

namespace {

// Guards wkr and the jobs posted while no queue lives. The queue's own jobs have their own lock, taken
// after this one.
std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

std::deque<std::function<void()>>& orphanJobs() {
    static std::deque<std::function<void()>> jobs;
    return jobs;
}

}  // namespace

void MainThreadQueue::fields(FieldVisitor& v) {
    v.readOnly("jobs", static_cast<int>(pendingJobs()));
}

void MainThreadQueue::awake() {
    std::lock_guard registry(registryLock());
    if (wkr) return;  // a newcomer stays alive, and nothing posts to it
    wkr = Ref<MainThreadQueue>(std::static_pointer_cast<MainThreadQueue>(shared_from_this()));
    // Work posted while no queue lived (a reward granted during a scene change) is not lost.
    std::lock_guard own(lock_);
    for (auto& job : orphanJobs()) jobs.push_back(std::move(job));
    orphanJobs().clear();
}

void MainThreadQueue::onDestroy() {
    std::lock_guard registry(registryLock());
    if (wkr.get() != this) return;
    wkr.reset();
    // Jobs still waiting here belong to this queue's scene, whose objects go with it.
    std::lock_guard own(lock_);
    jobs.clear();
}

void MainThreadQueue::AddJob(std::function<void()> newJob) {
    if (!newJob) return;
    std::lock_guard registry(registryLock());
    if (MainThreadQueue* queue = wkr.get()) {
        std::lock_guard own(queue->lock_);
        queue->jobs.push_back(std::move(newJob));
        return;
    }
    orphanJobs().push_back(std::move(newJob));
}

size_t MainThreadQueue::pendingJobs() const {
    std::lock_guard own(lock_);
    return jobs.size();
}

std::function<void()> MainThreadQueue::takeJob() {
    std::lock_guard own(lock_);
    if (jobs.empty()) return {};
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    return job;
}

void MainThreadQueue::update() {
    // The lock is not held while a job runs, so a job may post further jobs (they run in this drain).
    while (std::function<void()> job = takeJob()) job();
}

}  // namespace pawline
