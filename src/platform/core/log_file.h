#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace pawline {

/// The log of one run written to `pawline.log` in the data folder, for bug reports. Opening it moves the
/// earlier runs' logs along (`pawline.1.log` is the run before, up to keptRuns), so the last few runs are
/// kept and the folder never grows. Each line is written through at once: a crash loses nothing logged.
class LogFile {
public:
    static constexpr int keptRuns = 3;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Opens the file in folder, moving the older ones along. False with error filled when it cannot.
    bool open(const std::filesystem::path& folder, std::string& error);
    /// Writes one line ("[error] ..." or "[info] ...").
    void write(Log::Level level, std::string_view message);
    /// The open file's descriptor (for the crash report), or -1.
    int descriptor() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace pawline
