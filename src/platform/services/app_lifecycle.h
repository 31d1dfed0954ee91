#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace pawline {

class World;

/// The phone's lifecycle reports: the app paused and resumed (sent to the background and back) and its
/// window losing and regaining focus (another screen in front, such as a full-screen advertisement or
/// another app). Components listen with addListener; the runner's script events, SDL's window events and
/// the simulated ad network report through it. A world service and a system: reports that arrive while
/// SDL pumps its events are delivered at the start of the next frame, on the main thread.
class AppLifecycle : public System {
public:
    explicit AppLifecycle(World& world) : world_(&world) {}
    struct Listener {
        std::function<void(bool paused)> onPause;
        std::function<void(bool focused)> onFocus;
    };

    /// Returns the listener's number for removeListener.
    int addListener(Listener listener);
    void removeListener(int id);

    /// Delivers a report to every listener at once.
    void reportPause(bool paused);
    void reportFocus(bool focused);

    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

    /// Every report so far, oldest first ("pause", "resume", "focus-lost", "focus-gained").
    const std::vector<std::string>& reports() const { return reports_; }
    /// The frame of each report, in the same order.
    const std::vector<uint64_t>& reportFrames() const { return reportFrames_; }

    /// Listens to SDL's window events (minimised or hidden and restored or shown, focus lost and gained);
    /// reports follow at the start of the next frame, each only when it changes the state. Starts at once
    /// when SDL's video is running (call it again once the window is open), else at the first frame that
    /// finds it running.
    void watchWindowEvents();
    void beginFrame(World& world) override;
    ~AppLifecycle() override;

private:
    struct Entry {
        int id;
        Listener listener;
    };
    void queue(const std::string& report);
    void startWatching();

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool paused_ = false;
    bool focused_ = true;
    std::vector<std::string> reports_;
    std::vector<uint64_t> reportFrames_;
    World* world_;
    std::vector<std::string> queued_;
    bool watchWanted_ = false;
    bool watching_ = false;

    friend int appLifecycleWindowWatch(void* self, void* event);
};

/// The world's lifecycle service, or nullptr when the services were not installed.
AppLifecycle* appLifecycleOf(const World& world);

}  // namespace pawline
