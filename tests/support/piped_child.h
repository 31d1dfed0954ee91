#pragma once

// A helper program started by a test in a process of its own, its standard output read through a pipe:
// the store's writer, the kill test's player. Killed with the test if it is still running.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pawline::testing_support {

struct PipedChild {
    pid_t pid = -1;
    FILE* output = nullptr;

    /// Starts program with its arguments (no shell).
    PipedChild(const std::string& program, const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            close(fds[1]);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        output = fdopen(fds[0], "r");
    }
    // A test that gave up early must not leave its helper running into a folder that is being removed.
    ~PipedChild() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            wait();
        }
        if (output != nullptr) fclose(output);
    }
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    /// Waits for the helper to end and returns its wait status.
    int wait() {
        int status = -1;
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
};

}  // namespace pawline::testing_support
