#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pawline {

/// The diagnostic log: plain texts at information or error level, kept in order so that tests and the
/// state dump can read them. Lines are also echoed to standard error when echoing is on.
class Log {
public:
    enum class Level { info, error };

    struct Entry {
        Level level;
        std::string message;
    };

    void info(std::string_view message);
    void error(std::string_view message);

    const std::vector<Entry>& entries() const { return entries_; }
    /// True when some entry at any level equals message exactly.
    bool contains(std::string_view message) const;
    void clear() { entries_.clear(); }

    void setEcho(bool echo) { echo_ = echo; }
    /// Every line from now on also goes to this function (the log file of a bug report).
    using Sink = std::function<void(Level, std::string_view)>;
    void setSink(Sink sink) { sink_ = std::move(sink); }

    /// Keeps at most this many entries; the oldest go first, so a long session cannot grow without bound.
    /// A level played through logs about twenty lines: this keeps the last hundred levels or so, in
    /// about 0.3 MB (ten thousand lines held 1.4 MB, most of what a long session's memory grew by).
    static constexpr size_t maxEntries = 2000;

private:
    void add(Level level, std::string_view message);

    std::vector<Entry> entries_;
    bool echo_ = false;
    Sink sink_;
};

}  // namespace pawline
