#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pawline {

/// Text from a file or a command line made fit for one line of the log or of an error message: line
/// breaks and other control characters become escapes (\n, \t, \x01), bytes that are not UTF-8 become
/// \xNN, and text longer than maxLength bytes is cut with "...". The result is valid UTF-8 on one line,
/// so the state dump (JSON) can always hold it.
std::string printableLine(std::string_view text, size_t maxLength = 4000);

/// The diagnostic log: plain texts at information or error level, kept in order so that tests and the
/// state dump can read them. Lines are also echoed to standard error when echoing is on.
class Log {
public:
    enum class Level { info, error };

    struct Entry {
        Level level;
        std::string message;
    };

    /// Each message is kept as printableLine(message): one line, valid UTF-8.
    void info(std::string_view message);
    void error(std::string_view message);

    const std::vector<Entry>& entries() const { return entries_; }
    /// True when some entry at any level equals message, as the log keeps it (printableLine).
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
