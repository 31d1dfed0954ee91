#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace pawline {

void Log::info(std::string_view message) {
    add(Level::info, message);
}

void Log::error(std::string_view message) {
    add(Level::error, message);
}

bool Log::contains(std::string_view message) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.message == message; });
}

void Log::add(Level level, std::string_view message) {
    if (entries_.size() >= maxEntries) entries_.erase(entries_.begin(), entries_.begin() + maxEntries / 10);
    entries_.push_back({level, std::string(message)});
    if (sink_) sink_(level, message);
    if (echo_) {
        std::fprintf(stderr, "%s %.*s\n", level == Level::error ? "[error]" : "[info]",
                     static_cast<int>(message.size()), message.data());
    }
}

}  // namespace pawline
