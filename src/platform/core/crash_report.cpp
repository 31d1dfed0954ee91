#include "platform/core/crash_report.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace pawline {

namespace {

int logFd = -1;
char sceneName[128] = "(none)";
std::atomic<long> frameNumber{0};

// Appends text to a buffer without the C library's formatting, which is not safe in a signal handler.
size_t append(char* buffer, size_t at, size_t size, const char* text) {
    while (*text && at + 1 < size) buffer[at++] = *text++;
    return at;
}

size_t appendNumber(char* buffer, size_t at, size_t size, long value) {
    char digits[24];
    int n = 0;
    unsigned long v = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 23);
    if (value < 0 && at + 1 < size) buffer[at++] = '-';
    while (n > 0 && at + 1 < size) buffer[at++] = digits[--n];
    return at;
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        default:
            return "a signal";
    }
}

void onCrash(int sig) {
    char line[256];
    size_t at = 0;
    at = append(line, at, sizeof line, "[error] crash: ");
    at = append(line, at, sizeof line, signalName(sig));
    at = append(line, at, sizeof line, " (signal ");
    at = appendNumber(line, at, sizeof line, sig);
    at = append(line, at, sizeof line, ") in scene '");
    at = append(line, at, sizeof line, sceneName);
    at = append(line, at, sizeof line, "' at frame ");
    at = appendNumber(line, at, sizeof line, frameNumber.load());
    at = append(line, at, sizeof line, "\n");
    if (logFd >= 0) (void)!::write(logFd, line, at);
    (void)!::write(STDERR_FILENO, line + 8, at - 8);
    // The usual end: the handler was installed to run once, so raising again takes the default action.
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void installCrashReport(int logDescriptor) {
    logFd = logDescriptor;
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &action, nullptr);
}

void noteCrashContext(std::string_view scene, long frame) {
    frameNumber.store(frame);
    if (scene.size() < sizeof sceneName && strncmp(sceneName, scene.data(), scene.size()) == 0 &&
        sceneName[scene.size()] == '\0')
        return;
    const size_t n = std::min(scene.size(), sizeof sceneName - 1);
    // The handler may read a half-copied name; it is only ever a log line.
    memcpy(sceneName, scene.data(), n);
    sceneName[n] = '\0';
}

}  // namespace pawline
