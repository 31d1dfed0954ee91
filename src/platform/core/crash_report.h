#pragma once

#include <string_view>

namespace pawline {

/// A last line in the log file when the game dies of a signal (a crash, an abort): which signal, in which
/// scene, at which frame. The line is written from the signal handler with write() alone, then the signal
/// takes its usual course (a core dump, the exit status).
void installCrashReport(int logDescriptor);

/// Keeps what the crash line says current; called once a frame. Cheap: the scene's name is copied only
/// when it changes.
void noteCrashContext(std::string_view scene, long frame);

}  // namespace pawline
