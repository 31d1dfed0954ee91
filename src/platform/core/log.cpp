#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace pawline {

namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when the bytes there are not one (a stray
// continuation byte, a cut sequence, an overlong form, a surrogate or a code point above U+10FFFF).
size_t utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned min = 0;
    unsigned code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string printableLine(std::string_view text, size_t maxLength) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(std::min(text.size(), maxLength) + 8);
    for (size_t i = 0; i < text.size();) {
        if (line.size() >= maxLength) {
            line += "...";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            line += "\\x";
            line += hex[c >> 4];
            line += hex[c & 0xF];
        } else if (c < 0x80) {
            line += static_cast<char>(c);
        } else if (const size_t length = utf8Length(text, i); length > 0) {
            line.append(text.substr(i, length));
            i += length;
            continue;
        } else {
            line += "\\x";
            line += hex[c >> 4];
            line += hex[c & 0xF];
        }
        ++i;
    }
    return line;
}

void Log::info(std::string_view message) {
    add(Level::info, message);
}

void Log::error(std::string_view message) {
    add(Level::error, message);
}

bool Log::contains(std::string_view message) const {
    const std::string line = printableLine(message);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.message == line; });
}

void Log::add(Level level, std::string_view message) {
    if (entries_.size() >= maxEntries) entries_.erase(entries_.begin(), entries_.begin() + maxEntries / 10);
    // Messages quote files and command lines: kept as one printable line, so every entry is one line of
    // the echo and a string the state dump can write.
    entries_.push_back({level, printableLine(message)});
    if (sink_) sink_(level, entries_.back().message);
    if (echo_) {
        const std::string& line = entries_.back().message;
        std::fprintf(stderr, "%s %s\n", level == Level::error ? "[error]" : "[info]", line.c_str());
    }
}

}  // namespace pawline
