// What the browser tests and the bench share: the page served from build/web, the system's Chromium
// through playwright-core, and helpers that read the game through window.pawline (web/page.js) and press,
// draw and touch as a player would.
import fs from "node:fs";
import path from "node:path";
import {execFileSync} from "node:child_process";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";
import {serve} from "../serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "..", "..");
export const pageDir = process.env.PAWLINE_WEB_DIR || path.join(repo, "build", "web");

// The browser: PAWLINE_CHROMIUM, else chromium (or chrome) found on PATH.
function findChromium() {
    if (process.env.PAWLINE_CHROMIUM) return process.env.PAWLINE_CHROMIUM;
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
        } catch {
            // not this one
        }
    }
    throw new Error("no Chromium found: install it (scripts/web-setup.sh) or set PAWLINE_CHROMIUM");
}

export async function startBrowser() {
    const {server, url} = await serve({dir: pageDir, port: 0});
    const browser = await chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: [
            // WebGL without a GPU.
            "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
            // Nothing but the page: this machine's network is closed.
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--disable-quic",
            // Keep drawing in a page playwright does not show.
            "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
            "--autoplay-policy=user-gesture-required",
        ],
    });
    return {browser, url, close: async () => {
        await browser.close();
        server.close();
    }};
}

export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const desktop = {viewport: {width: 540, height: 960}, deviceScaleFactor: 1};

/// A new page with its errors collected: uncaught exceptions and console errors.
export async function openPage(context, url) {
    const page = await context.newPage();
    page.problems = [];
    page.on("pageerror", (e) => page.problems.push("page error: " + e.message));
    page.on("console", (m) => {
        if (m.type() === "error") page.problems.push("console error: " + m.text());
    });
    await page.goto(url);
    await waitFirstFrame(page);
    return page;
}

export async function waitFirstFrame(page, timeout = 30000) {
    await page.waitForFunction(() => window.pawline && window.pawline.firstFrameMs !== null, null, {timeout});
    return page.evaluate(() => window.pawline.firstFrameMs);
}

export const state = (page) => page.evaluate(() => window.pawline.state());

/// Waits until the game's state satisfies test (a function of the dump, run here in node).
export async function waitState(page, test, what, timeout = 30000) {
    const until = Date.now() + timeout;
    let last = null;
    while (Date.now() < until) {
        last = await state(page);
        if (test(last)) return last;
        await page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what} (scene ${last && last.scene.name}, frame ${last && last.frame})`);
}

export function object(dump, objectPath) {
    return dump.objects.find((o) => o.path === objectPath);
}
export function activeInScene(dump, objectPath) {
    const o = object(dump, objectPath);
    return Boolean(o && o.activeInHierarchy);
}
export const inScene = (name) => (d) => d.scene.name === name;

/// Waits for the object to be shown and returns where it is on the page.
export async function pointOf(page, objectPath) {
    await waitState(page, (d) => activeInScene(d, objectPath), objectPath + " shown");
    const at = await page.evaluate((p) => window.pawline.pointOf(p), objectPath);
    if (!at) throw new Error("no place on screen for " + objectPath);
    return at;
}

/// Presses a UI object with the mouse, or with a finger on a touch page.
export async function press(page, objectPath, options = {}) {
    await pressAt(page, await pointOf(page, objectPath), options);
}

/// Presses the object if it is on screen now; false when it is not.
export async function pressIfShown(page, objectPath, options = {}) {
    const at = await page.evaluate((p) => window.pawline.pointOf(p), objectPath);
    if (!at) return false;
    await pressAt(page, at, options);
    return true;
}

async function pressAt(page, at, {touch = false} = {}) {
    // Held over a few frames, as a finger is: a press that comes and goes between two frames is never seen.
    if (touch) {
        const cdp = await page.context().newCDPSession(page);
        await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [{x: at.x, y: at.y, id: 1}]});
        await page.waitForTimeout(150);
        await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
        await cdp.detach();
    } else {
        await page.mouse.move(at.x, at.y);
        await page.mouse.down();
        await page.waitForTimeout(150);
        await page.mouse.up();
    }
}

/// A level solution's stroke (tests/levels/...): its world points, in order, with their times.
export function solutionStroke(file) {
    const script = JSON.parse(fs.readFileSync(path.join(repo, file), "utf8"));
    const events = Array.isArray(script) ? script : script.events;
    return events.filter((e) => ["down", "move", "up"].includes(e.type) && e.world);
}

/// Draws a stroke of world points, paced as it was recorded, with the mouse or one finger.
export async function drawStroke(page, stroke, {touch = false} = {}) {
    const points = [];
    for (const e of stroke) {
        const at = await page.evaluate(([x, y]) => window.pawline.worldToPage(x, y), e.world);
        points.push({type: e.type, t: e.t, x: at.x, y: at.y});
    }
    const cdp = touch ? await page.context().newCDPSession(page) : null;
    const started = Date.now();
    const t0 = points[0].t;
    for (const p of points) {
        const wait = (p.t - t0) * 1000 - (Date.now() - started);
        if (wait > 0) await page.waitForTimeout(wait);
        if (touch) {
            const type = p.type === "down" ? "touchStart" : p.type === "up" ? "touchEnd" : "touchMove";
            await cdp.send("Input.dispatchTouchEvent",
                           {type, touchPoints: type === "touchEnd" ? [] : [{x: p.x, y: p.y, id: 1}]});
        } else if (p.type === "down") {
            await page.mouse.move(p.x, p.y);
            await page.mouse.down();
        } else {
            await page.mouse.move(p.x, p.y);
            if (p.type === "up") await page.mouse.up();
        }
    }
    if (cdp) await cdp.detach();
}

export const screenshotDir = path.join(repo, "build", "web-test");
export async function screenshot(page, name) {
    fs.mkdirSync(screenshotDir, {recursive: true});
    const file = path.join(screenshotDir, name + ".png");
    await page.screenshot({path: file});
    return file;
}
