// The browser build's tests, in headless Chromium: node web/tests/run.mjs (make web-test builds first).
// Each test saves a screenshot in build/web-test/ to be looked at; any page error fails the test it
// happens in.
import {
    activeInScene, desktop, drawStroke, openPage, phone, press, pressIfShown, screenshot, solutionStroke, startBrowser,
    state, waitFirstFrame, waitState,
} from "./harness.mjs";

const levelOne = solutionStroke("tests/levels/classic/1.json");
const won = (d) => activeInScene(d, "Canvas/WinPanel");
// The home screen takes presses once the start-up splash over it has gone.
const adClose = "AdNetworkSimulation/FullScreen/Close";
const homeReady = (d) => d.scene.name === "Home" && !activeInScene(d, "AdsManager/Splash");

// From the home screen (a fresh player) into level 1.
async function playLevelOne(page, options) {
    await waitState(page, homeReady, "the home screen");
    await press(page, "Canvas/Home/PlayButton", options);
    // On the way the game may show an interstitial: closed with its cross, as a player does.
    const until = Date.now() + 30000;
    for (;;) {
        const d = await state(page);
        if (d.scene.name === "Level") break;
        if (Date.now() > until) throw new Error("level 1 never came (scene " + d.scene.name + ")");
        if (!activeInScene(d, adClose) || !(await pressIfShown(page, adClose, options))) await page.waitForTimeout(200);
    }
    // The recorded stroke starts half a second into the level, as the level's own solution does.
    await page.waitForTimeout(500);
}

async function winLevelOne(page, options) {
    await playLevelOne(page, options);
    await drawStroke(page, levelOne, options);
    return waitState(page, won, "the win panel", 20000);
}

const tests = [
    ["the home screen's first frame comes within 5 s", {}, async ({page}) => {
        const ms = await page.evaluate(() => window.pawline.firstFrameMs);
        const d = await state(page);
        if (d.scene.name !== "Home") throw new Error("first scene is " + d.scene.name);
        if (ms > 5000) throw new Error(`first frame after ${Math.round(ms)} ms`);
        await waitState(page, homeReady, "the home screen without its splash");
        return {shot: "home", note: `first frame at ${Math.round(ms)} ms`};
    }],
    ["Play opens level 1", {}, async ({page}) => {
        await playLevelOne(page);
        const d = await state(page);
        if (d.prefs.CurrentLevel !== undefined && d.prefs.CurrentLevel !== 0)
            throw new Error("level index " + d.prefs.CurrentLevel);
        return {shot: "level-1"};
    }],
    ["level 1 is won by a stroke drawn with the mouse", {}, async ({page}) => {
        await winLevelOne(page);
        await page.waitForTimeout(1500);  // the panel's stars come in
        return {shot: "won-mouse"};
    }],
    ["level 1 is won by a finger on a phone (390x844 at devicePixelRatio 3)", phone, async ({page}) => {
        const size = await page.evaluate(() => [window.devicePixelRatio, canvas.width, canvas.height]);
        if (size[0] !== 3 || size[1] !== 1170 || size[2] !== 2532)
            throw new Error("the canvas is not drawn at the device's pixels: " + size.join(" "));
        await winLevelOne(page, {touch: true});
        await page.waitForTimeout(1500);
        return {shot: "won-touch", note: `canvas ${size[1]}x${size[2]}`};
    }],
    ["progress is kept over a reload", {}, async ({page}) => {
        const before = await state(page);
        await winLevelOne(page);
        const after = await state(page);
        const changed = Object.keys(after.prefs).filter((k) => after.prefs[k] !== before.prefs[k]);
        if (changed.length === 0) throw new Error("winning saved nothing");
        // Saving to the browser's storage finishes in the background: let it, then reload.
        await page.waitForFunction(() => !(Module.pawlineSync && Module.pawlineSync.busy));
        await page.reload();
        await waitFirstFrame(page);
        const reloaded = await state(page);
        const lost = changed.filter((k) => reloaded.prefs[k] !== after.prefs[k]);
        if (lost.length) throw new Error("lost over the reload: " + lost.map((k) => `${k}=${after.prefs[k]}`));
        return {shot: "reloaded", note: `kept ${changed.join(", ")}`};
    }],
    ["the back key closes a panel, and so does the browser's back", {}, async ({page}) => {
        const panel = "Canvas/LevelPanel";
        await waitState(page, homeReady, "the home screen");
        await press(page, "Canvas/Home/LevelsButton");
        await waitState(page, (d) => activeInScene(d, panel), "the level panel");
        await page.keyboard.press("Escape");
        await waitState(page, (d) => !activeInScene(d, panel), "the level panel closed by Escape");
        await press(page, "Canvas/Home/LevelsButton");
        await waitState(page, (d) => activeInScene(d, panel), "the level panel again");
        await page.goBack();
        await waitState(page, (d) => !activeInScene(d, panel), "the level panel closed by the back gesture");
        const d = await state(page);
        if (d.scene.name !== "Home") throw new Error("back left the home screen for " + d.scene.name);
        return {shot: "back-closed"};
    }],
    ["a hidden tab pauses the game, and it goes on when shown", {}, async ({page}) => {
        await waitState(page, homeReady, "the home screen");
        // Headless Chromium never hides its pages: the page is told it is hidden as a browser tells it.
        const setHidden = (hidden) => page.evaluate((h) => {
            Object.defineProperty(document, "hidden", {value: h, configurable: true});
            Object.defineProperty(document, "visibilityState", {value: h ? "hidden" : "visible", configurable: true});
            document.dispatchEvent(new Event("visibilitychange"));
        }, hidden);
        await setHidden(true);
        const paused = await waitState(page, (d) => d.lifecycle.some((e) => e.report === "pause"), "the pause");
        await page.waitForTimeout(1000);
        const still = await state(page);
        if (still.time - paused.time > 0.05)
            throw new Error(`game time went on while hidden: ${paused.time} -> ${still.time}`);
        await setHidden(false);
        await waitState(page, (d) => d.lifecycle.some((e) => e.report === "resume"), "the resume");
        await page.waitForTimeout(500);
        const after = await state(page);
        if (!(after.time > still.time)) throw new Error("game time stands still after the tab came back");
        return {shot: "shown-again", note: `${after.lifecycle.map((e) => e.report).join(", ")}`};
    }],
    ["the store opens by touch on a phone", phone, async ({page}) => {
        await waitState(page, homeReady, "the home screen");
        await press(page, "Canvas/Home/StoreButton", {touch: true});
        await waitState(page, (d) => activeInScene(d, "Canvas/StoreSlot/StorePanel"), "the store");
        await page.waitForTimeout(1000);  // its cards slide in
        return {shot: "store-phone"};
    }],
];

const only = process.argv[2];
const {browser, url, close} = await startBrowser();
let failed = 0;
const started = Date.now();
for (const [name, contextOptions, body] of tests) {
    if (only && !name.includes(only)) continue;
    const t0 = Date.now();
    const context = await browser.newContext(contextOptions.viewport ? contextOptions : desktop);
    let page = null;
    try {
        page = await openPage(context, url);
        const result = (await body({page})) || {};
        if (result.shot) result.file = await screenshot(page, result.shot);
        const problems = page.problems.filter((p) => !/ScriptProcessorNode is deprecated/.test(p));
        if (problems.length) throw new Error(problems.join("\n"));
        console.log(`ok    ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)` +
                    (result.note ? `: ${result.note}` : "") + (result.file ? ` [${result.shot}.png]` : ""));
    } catch (e) {
        failed++;
        if (page) await screenshot(page, "failed-" + (tests.findIndex((t) => t[0] === name) + 1)).catch(() => {});
        console.log(`FAIL  ${name}\n      ${String(e.message || e).split("\n").join("\n      ")}`);
    }
    await context.close();
}
await close();
console.log(`${failed ? "FAILED" : "passed"}: ${failed} failed, in ${((Date.now() - started) / 1000).toFixed(1)} s; ` +
            "screenshots in build/web-test/");
process.exit(failed ? 1 : 0);
