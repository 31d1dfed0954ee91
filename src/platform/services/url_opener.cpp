/*
 * Checks an address and hands it to an external program, or to a browser tab in the Emscripten
 * build. open records an outcome for each request, and each program it starts goes into running_,
 * where collectFinished later reaps it without blocking. Reaping happens at the next open, in
 * waitForPrograms and in the destructor.
 */
#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/services/browser_tab.h"

extern char** environ;

namespace pawline {

namespace {

std::string schemeOf(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

}  // namespace

UrlOpener::UrlOpener(Log& log, UrlOpenerDef def) : log_(log), def_(std::move(def)) {}

UrlOpener::~UrlOpener() {
    collectFinished();
}

bool UrlOpener::refuse(const std::string& address, const std::string& why) {
    log_.error("Address not opened: " + why + " ('" + address + "')");
    requests_.push_back({address, "refused: " + why});
    return false;
}

bool UrlOpener::open(const std::string& address) {
    collectFinished();
    if (address.empty()) return refuse(address, "the address is empty");
    if (address.front() == '-') return refuse(address, "an address may not start with '-'");
    const bool hasControl = std::any_of(address.begin(), address.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) != 0;
    });
    if (hasControl) return refuse(address, "the address holds control characters");
    const std::string scheme = schemeOf(address);
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        return refuse(address, "only http, https and mailto addresses are opened");
    }

    // Placed after the checks, so a headless run refuses the same addresses as a windowed one.
    if (def_.headless) {
        log_.info("Open address (headless, not opened): " + address);
        requests_.push_back({address, "logged"});
        return true;
    }

#ifdef __EMSCRIPTEN__
    openInBrowserTab(address);
    log_.info("Open address: " + address);
    requests_.push_back({address, "opened"});
    return true;
#endif
    // An argument list straight to exec: no shell ever sees the address.
    std::string program = def_.program;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The spawn call returns its error number directly, hence strerror(failed) and not errno.
    // Success means only that the program started; its exit status is never looked at.
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        const std::string why = "could not start " + def_.program + ": " + std::strerror(failed);
        log_.error("Address not opened: " + why + " ('" + address + "')");
        requests_.push_back({address, "failed: " + why});
        return false;
    }
    running_.push_back(pid);
    log_.info("Open address: " + address);
    requests_.push_back({address, "opened"});
    return true;
}

void UrlOpener::collectFinished() {
    std::erase_if(running_, [](pid_t pid) {
        int status = 0;
        // WNOHANG makes waitpid return 0 for a program still running, which stays in the list.
        // ECHILD means there is no such child left to wait for; keeping that entry would make
        // waitForPrograms run to its timeout.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

// Collects before looking at the clock, so a timeout of 0 still checks once.
bool UrlOpener::waitForPrograms(double timeoutSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        collectFinished();
        if (running_.empty()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace pawline
