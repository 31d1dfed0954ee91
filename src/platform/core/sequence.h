#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "platform/core/compat.h"

namespace pawline {

/// What a suspended sequence waits for.
enum class WaitKind { none, seconds, nextFrame, endOfFrame, nextFixedStep, until };

/// A timed sequence across frames, written as a C++20 coroutine:
///
///     Sequence Hive::releaseBees() {
///         co_await WaitSeconds{0.5f};
///         spawn();
///     }
///
/// Started with Component::startSequence; it runs at once up to its first wait, then the world resumes
/// it at the moment the wait names. It stops (and is destroyed) when its object is hidden or destroyed.
class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::none;
        float seconds = 0.0f;   ///< for WaitKind::seconds, as asked
        double deadline = 0.0;  ///< for WaitKind::seconds, set by the scheduler
        bool deadlineSet = false;
        std::function<bool()> condition;  ///< for WaitKind::until

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code never throws across components
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

namespace detail {
template <WaitKind kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().deadlineSet = false;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resumes in the first frame, after updates, in which the scaled time has advanced by this many seconds.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wait = WaitKind::seconds;
        h.promise().seconds = seconds;
        h.promise().deadlineSet = false;
    }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame, after updates.
struct NextFrame : detail::SimpleWait<WaitKind::nextFrame> {};
/// Resumes after this frame is rendered.
struct EndOfFrame : detail::SimpleWait<WaitKind::endOfFrame> {};
/// Resumes after the next physics step and its reports.
struct NextFixedStep : detail::SimpleWait<WaitKind::nextFixedStep> {};

/// Resumes in the first frame, after updates, in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = WaitKind::until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace pawline
