// A second process for the store tests: store_writer FILE COUNT writes "k0" = 0 up to "k<COUNT-1>" = COUNT-1
// into the store at FILE, printing each index on its own line once setInt has returned, so that a test that
// kills it knows which writes it may count on. Exits with 1 when the store logged an error.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/store/int_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: store_writer FILE COUNT\n");
        return 2;
    }
    pawline::Log log;
    log.setEcho(true);
    auto store = pawline::IntStore::open(argv[1], log);
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
        store->setInt("k" + std::to_string(i), i);
        std::printf("%d\n", i);
        // The test reads this line as "written"; it must not wait in a buffer when the process is killed.
        std::fflush(stdout);
    }
    return log.entries().empty() ? 0 : 1;
}
