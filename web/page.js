// The page around the game: the loading bar, the safe area, the phone's back gesture, a hidden tab,
// audio on the first touch, and window.pawline for tests and the console. Loaded before pawline.js.
"use strict";
(function () {
    const canvas = document.getElementById("canvas");
    const loading = document.getElementById("loading");
    const fill = loading.querySelector(".fill");
    const status = loading.querySelector(".status");
    const gameAspect = 9 / 16;  // the game area's width over height (src/platform/render/window_target.h)

    function progress(share, text) {
        fill.style.width = Math.round(Math.max(0, Math.min(1, share)) * 100) + "%";
        loading.setAttribute("aria-valuenow", String(Math.round(share * 100)));
        if (text) status.textContent = text;
    }

    // The browser's safe-area insets, in the game area's pixels: the canvas is drawn at the device's pixel
    // ratio and the game area letterboxed inside it, so an inset counts only where it reaches the game.
    function safeAreaArgument() {
        const probe = getComputedStyle(document.getElementById("safe-area"));
        const ratio = window.devicePixelRatio || 1;
        const width = window.innerWidth * ratio;
        const height = window.innerHeight * ratio;
        let offsetX = 0;
        let offsetY = 0;
        if (width / height > gameAspect) offsetX = (width - height * gameAspect) / 2;
        else offsetY = (height - width / gameAspect) / 2;
        const inset = (side, offset) => Math.max(0, Math.round(parseFloat(probe[side]) * ratio - offset));
        const insets = [inset("paddingTop", offsetY), inset("paddingBottom", offsetY),
                        inset("paddingLeft", offsetX), inset("paddingRight", offsetX)];
        return insets.some((v) => v > 0) ? ["--app", "safe-area=" + insets.join(",")] : [];
    }

    const page = {
        started: performance.now(),
        firstFrameMs: null,   // milliseconds from navigation to the game's first frame
        runtimeReadyMs: null,  // ... to the code and data being ready, just before the game's main
        errors: [],
        state() {
            return JSON.parse(Module.UTF8ToString(Module._pawline_state_json()));
        },
        framesRun() { return Module._pawline_frames_run(); },
        busyMs() { return Module._pawline_frames_busy_ms(); },
        // Where the game draws an object (by path) or a world point, in the page's CSS pixels.
        pointOf(path) { return toPage(Module.ccall("pawline_screen_point_of", "string", ["string"], [path])); },
        worldToPage(x, y) {
            return toPage(Module.ccall("pawline_world_to_screen", "string", ["number", "number"], [x, y]));
        },
    };

    // Game-area pixels to page pixels: the game area is letterboxed inside the canvas's pixels as
    // WindowTarget does it, and the canvas fills the page at the device's pixel ratio.
    function toPage(text) {
        if (!text) return null;
        const [gx, gy] = text.split(",").map(Number);
        const w = canvas.width;
        const h = canvas.height;
        let ox = 0;
        let oy = 0;
        if (w / h > gameAspect) ox = Math.floor((w - Math.round(h * gameAspect)) / 2);
        else oy = Math.floor((h - Math.round(w / gameAspect)) / 2);
        const rect = canvas.getBoundingClientRect();
        return {x: rect.left + (ox + gx) * rect.width / w, y: rect.top + (oy + gy) * rect.height / h};
    }
    window.pawline = page;

    window.Module = {
        canvas: canvas,
        // window.pawlineArguments: extra command-line options that a test or bench sets from its own script
        // in the page before it loads (never from the address, so a link cannot change the game).
        arguments: safeAreaArgument().concat(window.pawlineArguments || []),
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        setStatus(text) {
            // emscripten reports the data download as "Downloading data... (loaded/total)".
            const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
            if (m) progress(0.1 + 0.85 * (Number(m[1]) / Number(m[2])), "Loading…");
            else if (text) status.textContent = text.replace("...", "…");
        },
        onRuntimeInitialized() {
            page.runtimeReadyMs = performance.now();
        },
        monitorRunDependencies(left) {
            if (left === 0) progress(0.97, "Starting…");
        },
        onFirstFrame() {
            page.firstFrameMs = performance.now();
            progress(1);
            loading.classList.add("done");
            canvas.focus();
            listenForBack();
        },
        onAbort(what) {
            loading.classList.remove("done");
            loading.classList.add("failed");
            status.textContent = "Pawline could not start: " + what;
        },
    };
    progress(0.05);

    // The phone's back gesture or button steps the page's history: one entry is kept in front of the
    // game, and going back from it is the game's back key (Escape), which closes the top panel, leaves a
    // level or asks before quitting on the home screen.
    function pressBack() {
        for (const type of ["keydown", "keyup"]) {
            window.dispatchEvent(new KeyboardEvent(type, {key: "Escape", code: "Escape", keyCode: 27, which: 27,
                                                          bubbles: true, cancelable: true}));
        }
    }
    function listenForBack() {
        history.pushState({pawline: true}, "");
        window.addEventListener("popstate", () => {
            history.pushState({pawline: true}, "");
            pressBack();
        });
    }
    page.pressBack = pressBack;

    // Animation frames stop in a hidden tab; one more frame lets the game hear of its pause at once.
    document.addEventListener("visibilitychange", () => {
        if (document.hidden && Module._pawline_frame_now) Module._pawline_frame_now();
    });

    // Browsers start sound only from a touch, click or key: resume SDL's audio on the first one.
    function startAudio() {
        const context = Module.SDL2 && Module.SDL2.audioContext;
        if (context && context.state !== "running") context.resume();
    }
    for (const type of ["touchstart", "pointerdown", "keydown"]) {
        window.addEventListener(type, startAudio, {capture: true, passive: true});
    }

    // No pinch zoom, double-tap zoom, pull-to-refresh or long-press menu on the game's screen.
    const stop = (e) => e.preventDefault();
    document.addEventListener("touchmove", stop, {passive: false});
    document.addEventListener("gesturestart", stop);
    document.addEventListener("dblclick", stop);
    document.addEventListener("contextmenu", stop);

    window.addEventListener("error", (e) => page.errors.push(String(e.message || e)));
})();
