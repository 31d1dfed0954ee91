// The browser build's bench (make web-bench), measured, never asserted:
//   - the download: every file of build/web, raw and gzipped (level 9, as the test server sends them);
//   - the first frame: milliseconds from navigation to the game's first frame, over fresh page loads;
//   - the frame time on the busiest level (classic 27, the most live objects of any classic level five
//     seconds into its solution): milliseconds the game spends per frame, drawing included, over eight
//     seconds of its solution, against the desktop build drawing the same run with SDL's software
//     renderer in a window under Xvfb (the "frameLoop" section of both state dumps).
// Goals: under 3 MB gzipped, the first frame under 1 s, the frame time within 50 % of the desktop's.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import {execFileSync} from "node:child_process";
import {desktop, drawStroke, openPage, pageDir, repo, solutionStroke, startBrowser, state, waitState} from "./harness.mjs";

const busiest = 27;
const seconds = 8;
const loads = Number(process.env.LOADS || 5);

function sizes() {
    let raw = 0;
    let gz = 0;
    const rows = [];
    for (const name of fs.readdirSync(pageDir).sort()) {
        const body = fs.readFileSync(path.join(pageDir, name));
        const zipped = zlib.gzipSync(body, {level: 9}).length;
        raw += body.length;
        gz += zipped;
        rows.push(`  ${name.padEnd(14)} ${(body.length / 1e6).toFixed(2).padStart(6)} MB  ${(zipped / 1e6).toFixed(2)} MB gzipped`);
    }
    return {raw, gz, rows};
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstFrames(browser, url) {
    const times = [];
    for (let i = 0; i < loads; i++) {
        const context = await browser.newContext(desktop);  // a fresh cache: everything downloads again
        const page = await openPage(context, url);
        times.push(await page.evaluate(() => [window.pawline.firstFrameMs, window.pawline.runtimeReadyMs]));
        await context.close();
    }
    return times;
}

async function browserFrameTime(browser, url) {
    const context = await browser.newContext(desktop);
    await context.addInitScript((level) => {
        window.pawlineArguments = ["--scene", "Level", "--set", `CurrentLevel=${level - 1}`];
    }, busiest);
    const page = await openPage(context, url);
    await waitState(page, (d) => d.scene.name === "Level", "the level");
    const started = Date.now();
    const stroke = solutionStroke(`tests/levels/classic/${busiest}.json`);
    await page.waitForTimeout(stroke[0].t * 1000);
    await drawStroke(page, stroke);
    await page.waitForTimeout(Math.max(0, seconds * 1000 - (Date.now() - started)));
    const loop = (await state(page)).frameLoop;
    loop.seconds = (Date.now() - started) / 1000;
    await context.close();
    return loop;
}

function desktopFrameTime() {
    const game = path.join(repo, "build", "release", "src", "app", "pawline");
    if (!fs.existsSync(game)) return {skipped: "no desktop build (make build)"};
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "pawline-web-bench-"));
    const dump = path.join(data, "state.json");
    try {
        execFileSync("xvfb-run", ["-a", "-s", "-screen 0 1280x1024x24", game, "--scene", "Level", "--set",
                                  `CurrentLevel=${busiest - 1}`, "--script", `tests/levels/classic/${busiest}.json`,
                                  "--seconds", String(seconds), "--data-dir", data, "--dump-state", dump],
                     {cwd: repo, env: {...process.env, SDL_RENDER_DRIVER: "software"}, stdio: "pipe"});
        return JSON.parse(fs.readFileSync(dump, "utf8")).frameLoop;
    } catch (e) {
        return {skipped: "the desktop run failed: " + String(e.stderr || e.message).trim().split("\n")[0]};
    } finally {
        fs.rmSync(data, {recursive: true, force: true});
    }
}

const size = sizes();
console.log(`download: ${(size.raw / 1e6).toFixed(2)} MB, ${(size.gz / 1e6).toFixed(2)} MB gzipped (goal under 3 MB)`);
for (const row of size.rows) console.log(row);

const {browser, url, close} = await startBrowser();
const loaded = await firstFrames(browser, url);
const times = loaded.map((t) => t[0]);
const ready = loaded.map((t) => t[1]);
console.log(`first frame: median ${Math.round(median(times))} ms, best ${Math.round(Math.min(...times))} ms over ` +
            `${times.length} fresh loads (${times.map(Math.round).join(", ")}) (goal under 1000 ms); ` +
            `code and data ready at a median ${Math.round(median(ready))} ms, the game's start-up takes the rest`);

const web = await browserFrameTime(browser, url);
await close();
const native = desktopFrameTime();
console.log(`frame time, classic level ${busiest}, ${seconds} s of its solution at 540x960:`);
console.log(`  browser (WebGL through SwiftShader): ${web.msPerFrame.toFixed(2)} ms a frame of the game's own work, ` +
            `${web.frames} frames (the page showed ${(web.frames / web.seconds).toFixed(1)} a second)`);
if (native.skipped) {
    console.log(`  desktop software target: skipped, ${native.skipped}`);
} else {
    const ratio = web.msPerFrame / native.msPerFrame;
    console.log(`  desktop software target: ${native.msPerFrame.toFixed(2)} ms a frame, ${native.frames} frames ` +
                `(${(native.frames / seconds).toFixed(1)} a second)`);
    console.log(`  browser / desktop: ${ratio.toFixed(2)} (goal at most 1.5)`);
}
