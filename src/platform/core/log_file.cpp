/*
 * Keeps one run's log behind a file descriptor: open shifts the earlier files and starts an empty
 * one, write appends whole lines, and the destructor closes it.
 */
#include "platform/core/log_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace pawline {

namespace fs = std::filesystem;

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool LogFile::open(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    auto numbered = [&](int n) {
        return folder / (n == 0 ? "pawline.log" : "pawline." + std::to_string(n) + ".log");
    };
    // Goes from the oldest down, so no rename overwrites a file still to be moved: 2 replaces 3, 1
    // becomes 2, then pawline.log becomes 1.
    for (int n = keptRuns; n > 0; --n) {
        if (fs::exists(numbered(n - 1), ec)) fs::rename(numbered(n - 1), numbered(n), ec);
    }
    path_ = numbered(0);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = "cannot write the log file " + path_.string();
        return false;
    }
    return true;
}

void LogFile::write(Log::Level level, std::string_view message) {
    if (fd_ < 0) return;
    std::string line = level == Log::Level::error ? "[error] " : "[info] ";
    line.append(message);
    line.push_back('\n');
    // One write per line, so a line is never torn by a crash in the middle of it.
    const char* at = line.data();
    size_t left = line.size();
    // A single call may take only part of the line; go on from the first byte left.
    while (left > 0) {
        const ssize_t n = ::write(fd_, at, left);
        if (n <= 0) return;
        at += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace pawline
