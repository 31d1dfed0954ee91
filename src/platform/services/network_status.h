#pragma once

#include <atomic>

#include "platform/services/app_settings.h"

namespace pawline {

/// Whether the device can reach the internet. Safe to read from any thread (the analytics check completes
/// on a worker thread and asks it). A world service, added by installServices.
class NetworkStatus {
public:
    explicit NetworkStatus(Reachability reachability) : reachability_(reachability) {}

    Reachability reachability() const { return reachability_.load(std::memory_order_acquire); }
    /// Any reachability but none.
    bool isReachable() const { return reachability() != Reachability::none; }
    /// For tests and the command line: simulate going offline or online.
    void setReachability(Reachability reachability) {
        reachability_.store(reachability, std::memory_order_release);
    }

private:
    std::atomic<Reachability> reachability_;
};

}  // namespace pawline
