#include "platform/audio/clip_prefetch.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/clip_synthesizer.h"

namespace pawline {

namespace {

struct Worker {
    std::mutex mutex;
    std::condition_variable madeOne;
    std::map<std::string, std::shared_ptr<const AudioClip>> made;
    std::vector<std::string> names;
    bool started = false;
    bool finished = false;
    bool stopping = false;
    std::thread thread;

    // The synthesizer's table is made before the worker, so that at exit it is destroyed after the worker
    // has stopped its thread (statics go in the reverse order of their making).
    Worker() { ClipSynthesizer::names(); }
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (thread.joinable()) thread.join();
    }
    void run() {
        for (const std::string& name : names) {
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
            }
            std::string error;
            std::shared_ptr<const AudioClip> clip = ClipSynthesizer::make(name, error);
            std::lock_guard lock(mutex);
            made[name] = std::move(clip);
            madeOne.notify_all();
        }
        std::lock_guard lock(mutex);
        finished = true;
        madeOne.notify_all();
    }
};

Worker& worker() {
    static Worker w;
    return w;
}

}  // namespace

void ClipPrefetch::start() {
#ifndef __EMSCRIPTEN__
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    if (w.started) return;
    w.started = true;
    // Tunes first: a scene starts its music in its first frame; effects come later.
    for (const std::string& name : ClipSynthesizer::names())
        if (name.rfind("Music/", 0) == 0) w.names.push_back(name);
    for (const std::string& name : ClipSynthesizer::names())
        if (name.rfind("Music/", 0) != 0) w.names.push_back(name);
    w.thread = std::thread([&w] { w.run(); });
#endif
}

bool ClipPrefetch::started() {
    Worker& w = worker();
    std::lock_guard lock(w.mutex);
    return w.started;
}

void ClipPrefetch::waitForAll() {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    w.madeOne.wait(lock, [&] { return !w.started || w.finished; });
}

std::shared_ptr<const AudioClip> ClipPrefetch::take(const std::string& name) {
    Worker& w = worker();
    std::unique_lock lock(w.mutex);
    if (!w.started) return nullptr;
    w.madeOne.wait(lock, [&] { return w.finished || w.made.contains(name); });
    auto it = w.made.find(name);
    return it == w.made.end() ? nullptr : it->second;
}

}  // namespace pawline
