#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pawline {

class Log;

struct UrlOpenerDef {
    /// The program that opens addresses; it receives the address as its one argument.
    std::string program = "xdg-open";
    /// Headless runs only log the address.
    bool headless = false;
};

/// What became of one request to open an address, for tests and the state dump.
struct AddressRequest {
    std::string address;
    /// "opened", "logged" (headless), "refused: ..." or "failed: ...".
    std::string outcome;
};

/// Opens web addresses in the user's browser or store app. The address goes to the program as one
/// argument of an argument list, never through a shell, so quotes, semicolons and spaces in it are only
/// characters. Addresses are limited to http, https and mailto, and may not start with '-' (which the
/// program would read as an option); others are refused with a log line.
class UrlOpener {
public:
    UrlOpener(Log& log, UrlOpenerDef def);
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;
    /// Collects programs that have finished; does not wait for the others.
    ~UrlOpener();

    /// True when the program was started (or, headless, the address logged).
    bool open(const std::string& address);

    /// Every request, oldest first.
    const std::vector<AddressRequest>& requests() const { return requests_; }

    /// Waits up to timeoutSeconds for the programs started so far to finish; true when all have.
    bool waitForPrograms(double timeoutSeconds);

private:
    bool refuse(const std::string& address, const std::string& why);
    void collectFinished();

    Log& log_;
    UrlOpenerDef def_;
    std::vector<AddressRequest> requests_;
    std::vector<pid_t> running_;
};

}  // namespace pawline
