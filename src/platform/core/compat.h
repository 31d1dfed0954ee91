#pragma once

// The few C++20 library parts the browser build's standard library (libc++ 13, under clang 14) lacks, with
// the same behaviour on every build: coroutine handles over clang's builtins, and exact float text both
// ways. Everything else the game uses is plain C++20 that both libraries have.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define PAWLINE_OLD_LIBCXX 1
#endif

#if __has_include(<coroutine>) && !defined(PAWLINE_OLD_LIBCXX)
#include <coroutine>
#else
#include <cstddef>
#include <type_traits>

// What the compiler looks up for co_await and co_return, as <coroutine> declares it.
namespace std {

template <class Result, class... Args>
struct coroutine_traits {
    using promise_type = typename Result::promise_type;
};

template <class Promise = void>
struct coroutine_handle;

template <>
struct coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h.frame_ = address;
        return h;
    }
    constexpr void* address() const noexcept { return frame_; }
    explicit operator bool() const noexcept { return frame_ != nullptr; }
    bool done() const { return __builtin_coro_done(frame_); }
    void operator()() const { resume(); }
    void resume() const { __builtin_coro_resume(frame_); }
    void destroy() const { __builtin_coro_destroy(frame_); }

protected:
    void* frame_ = nullptr;
};

template <class Promise>
struct coroutine_handle : coroutine_handle<void> {
    constexpr coroutine_handle() noexcept = default;
    constexpr coroutine_handle(std::nullptr_t) noexcept {}
    static coroutine_handle from_address(void* address) noexcept {
        coroutine_handle h;
        h.frame_ = address;
        return h;
    }
    static coroutine_handle from_promise(Promise& promise) noexcept {
        coroutine_handle h;
        h.frame_ = __builtin_coro_promise(&promise, alignof(Promise), true);
        return h;
    }
    Promise& promise() const {
        return *static_cast<Promise*>(__builtin_coro_promise(frame_, alignof(Promise), false));
    }
};

struct suspend_always {
    constexpr bool await_ready() const noexcept { return false; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

struct suspend_never {
    constexpr bool await_ready() const noexcept { return true; }
    constexpr void await_suspend(coroutine_handle<>) const noexcept {}
    constexpr void await_resume() const noexcept {}
};

}  // namespace std
#endif

namespace pawline {

/// Reads a whole float written in plain decimal or exponent form ("0.25", "-3", "1e-3"), as
/// std::from_chars does: no leading space or plus sign, independent of the locale.
inline bool parseFloatText(std::string_view text, float& out) {
    if (text.empty()) return false;
#ifdef PAWLINE_OLD_LIBCXX
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return false;
    const std::string copy(text);
    char* stop = nullptr;
    const float value = std::strtof(copy.c_str(), &stop);
    if (stop != copy.c_str() + copy.size()) return false;
    // strtof also takes hexadecimal and "inf"/"nan" spellings, which from_chars reads differently.
    if (copy.find_first_of("xXnN") != std::string::npos) return false;
    out = value;
    return true;
#else
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
#endif
}

/// The shortest text that reads back as exactly this float.
inline std::string shortestFloatText(float value) {
    char text[32];
#ifdef PAWLINE_OLD_LIBCXX
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
#else
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
#endif
}

}  // namespace pawline
