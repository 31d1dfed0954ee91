#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// EM_ASM names its arguments $0, $1...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include "platform/store/saved_files.h"

namespace pawline {

void persistSavedFiles() {
    // The page mounts IndexedDB-backed storage on the data folder before the game starts (web/pre.js).
    // clang-format off
    EM_ASM({
        var sync = Module.pawlineSync || (Module.pawlineSync = {busy: false, again: false});
        if (sync.busy) {
            sync.again = true;
            return;
        }
        function pass() {
            sync.busy = true;
            sync.again = false;
            FS.syncfs(false, function(err) {
                sync.busy = false;
                if (err) console.error("Saved progress: cannot copy to the browser's storage: " + err);
                if (sync.again) pass();
                else if (Module.onSaved) Module.onSaved();
            });
        }
        pass();
    });
    // clang-format on
}

}  // namespace pawline
#endif
