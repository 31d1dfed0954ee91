// Runs inside pawline.js before the game's main: saved progress lives in the data folder, a file system
// in memory backed by the browser's IndexedDB, read back before the game starts and copied out after each
// write (src/platform/store/saved_files_browser.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = "/data";
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    addRunDependency("pawline-saved-progress");
    FS.syncfs(true, function (err) {
        if (err) console.error("Saved progress: cannot read the browser's storage: " + err);
        removeRunDependency("pawline-saved-progress");
    });
});
