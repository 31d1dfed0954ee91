// Preloaded into the game by the saved-progress tests: the process kills itself (SIGKILL, as kill -9
// or a phone closing the app would) the moment it binds the key named in PAWLINE_KILL_AT_KEY to a write.
#include <dlfcn.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

struct sqlite3_stmt;

extern "C" int sqlite3_bind_text(sqlite3_stmt* statement, int index, const char* text, int bytes,
                                 void (*release)(void*)) {
    using BindText = int (*)(sqlite3_stmt*, int, const char*, int, void (*)(void*));
    static const auto real = reinterpret_cast<BindText>(dlsym(RTLD_NEXT, "sqlite3_bind_text"));
    const char* key = std::getenv("PAWLINE_KILL_AT_KEY");
    if (key && text && bytes == static_cast<int>(std::strlen(key)) &&
        std::memcmp(text, key, std::strlen(key)) == 0)
        std::raise(SIGKILL);
    return real(statement, index, text, bytes, release);
}
