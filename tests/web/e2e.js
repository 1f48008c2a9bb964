// The page end to end in Debian's Chromium, headless, through the DevTools
// protocol: the page served from this machine's loopback, driven with the
// mouse, a finger and the keys as a pupil would, its canvas read back from
// screenshots. The right plane and the formula are compared pixel for pixel
// with the desktop build's window showing the same lesson in an Xvfb.
//
// usage: node e2e.js SITE DESKTOP-PROGRAM   (AFFINEP_WEB_SHOTS=DIR keeps screenshots)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { PNG } = require("pngjs");
const { launchChromium, serve, waitFor, shot, pixel, canvasRect, crop, samePixels, startDesktop, frameRecorder,
        planeTop, shrink, farPixels } =
    require("./page-tools");

const [site, desktop] = process.argv.slice(2);
if (!site || !desktop) {
    console.error("usage: node e2e.js SITE DESKTOP-PROGRAM");
    process.exit(2);
}
const keep = process.env.AFFINEP_WEB_SHOTS;
const work = fs.mkdtempSync(path.join(os.tmpdir(), "affinep-web-"));

// Colours and places of the design (figure/DesignSizes.h, forms/DesignedRects.h).
const Red = 0xff0000, Lime = 0x00ff00, White = 0xffffff, Silver = 0xc0c0c0;
const ClientHeight = 426, MotoWidth = 400;
const RightPlane = { x: 400, y: 0, width: 268, height: 283 }; // below the left plane's top row
const Formula = { x: 209 + 16, y: 283 + 1 + 41, width: 459, height: 63 };
// The window's parts below the menu bar, each to be found whole in a shrunk window.
const Parts = {
    "the left plane": { x: 0, y: 0, width: 400, height: 283 },
    "the right plane": RightPlane,
    "the transformations' buttons": { x: 1, y: 284, width: 208, height: 141 },
    "the composites and the formula": { x: 209, y: 284, width: 490, height: 141 },
    "the buttons 消去 and 終了": { x: 699, y: 284, width: 84, height: 141 },
};
const MainTitle = "一次変換プラス平行移動";
const DialogTitle = "変換要素入力";
const SaveTitle = "図を保存";

let passed = 0, failed = 0;
async function check(name, body) {
    try {
        await body();
        passed++;
        console.log(`ok - ${name}`);
    } catch (e) {
        failed++;
        console.log(`not ok - ${name}\n  ${(e && e.stack ? e.stack : String(e)).split("\n").join("\n  ")}`);
    }
}
function assert(cond, what) {
    if (!cond)
        throw new Error(what);
}

// The page opened and its window drawn: the window's place on the page and
// the left plane's top left corner (the first silver row of its frame below
// the menu bar, as the desktop test finds it).
async function openPage(browser, url, size = { width: 1280, height: 900 }) {
    const page = await browser.newPage();
    // A touch screen as well as the mouse, as on a Chromebook: Qt takes
    // touch only where the browser says it has touch points.
    await page.setViewport({ ...size, deviceScaleFactor: 1, hasTouch: true });
    page.on("console", m => { if (process.env.AFFINEP_WEB_CONSOLE) console.log("  [page] " + m.text()); });
    await page.evaluateOnNewDocument(frameRecorder);
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.affinep === "running", { timeout: 120000 });
    await page.waitForFunction(t => document.documentElement.dataset.focusWindow === t, { timeout: 60000 },
                               MainTitle);
    const rect = await canvasRect(page);
    if (size.width !== 1280)
        return { page, rect };
    let top = -1;
    await waitFor(async () => (top = planeTop(await shot(page, rect))) >= 0, 60000,
                  "the left plane's frame did not appear");
    return { page, rect, top, menuBar: rect.height - ClientHeight };
}

async function focusIs(page, title) {
    try {
        await page.waitForFunction(t => document.documentElement.dataset.focusWindow === t, { timeout: 30000 }, title);
    } catch (e) {
        const now = await page.evaluate(() => document.documentElement.dataset.focusWindow);
        throw new Error(`the window with the keys is "${now}", not "${title}"`);
    }
}

// Modifiers held while key is pressed: chord(page, "Control", "Shift", "s").
async function chord(page, ...keys) {
    const key = keys.pop();
    for (const m of keys)
        await page.keyboard.down(m);
    await page.keyboard.press(key);
    for (const m of keys.reverse())
        await page.keyboard.up(m);
}

// The window titled title gives the keys back (to the main window, which
// may carry a file's name in its title by then).
async function focusLeaves(page, title) {
    await page.waitForFunction(t => { const now = document.documentElement.dataset.focusWindow; return now && now !== t; },
                               { timeout: 30000 }, title);
}

// A key that opens the dialog, the values typed into its fields, 決定.
async function transform(w, key, values) {
    const { page } = w;
    await chord(page, "Alt", key);
    await focusIs(page, DialogTitle);
    for (let i = 0; i < values.length; ++i) {
        if (i > 0)
            await page.keyboard.press("Tab");
        await chord(page, "Control", "a");
        await page.keyboard.type(values[i]);
    }
    await page.keyboard.press("Enter");
}

function at(w, x, y) { return { x: w.rect.x + x, y: w.rect.y + w.top + y }; }

async function keepShot(w, name) {
    if (!keep)
        return;
    fs.mkdirSync(keep, { recursive: true });
    fs.writeFileSync(path.join(keep, name + ".png"), PNG.sync.write(await shot(w.page, w.rect)));
}

async function main() {
    const server = await serve(site, { "/fixtures/": work });
    const base = `http://127.0.0.1:${server.address().port}/`;
    const browser = await launchChromium(path.join(work, "profile"));
    const downloads = path.join(work, "downloads");
    fs.mkdirSync(downloads);
    const cdp = await browser.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, eventsEnabled: true });

    let w;
    await check("the page loads and draws the window at its designed size", async () => {
        w = await openPage(browser, base);
        assert(await w.page.title() === MainTitle, "page title: " + await w.page.title());
        assert(w.rect.width === 784, "canvas width " + w.rect.width);
        assert(w.menuBar > 10 && w.menuBar < 40, "menu bar height " + w.menuBar);
        await keepShot(w, "loaded");
    });
    if (!w)
        throw new Error("the page did not come up");
    const { page } = w;
    const right = MotoWidth;

    await check("in a small browser window the whole window is shown shrunk to 0.75, and drawn on", async () => {
        await smallWindow(browser, base);
    });

    await check("E(2) pushed through the dialog with the keys, then a line drawn with the mouse", async () => {
        await transform(w, "e", ["2"]);
        await focusIs(page, MainTitle);
        const p = xy => at(w, ...xy);
        let q = p([134, 111]);
        await page.mouse.move(q.x, q.y);
        await page.mouse.down();
        q = p([150, 111]);
        await page.mouse.move(q.x, q.y, { steps: 4 });
        q = p([164, 111]);
        await page.mouse.move(q.x, q.y, { steps: 4 });
        await page.mouse.up();
        // Through E(2): the line from plane (0, 60) to (60, 60), the unit vector to (2, 0).
        let img;
        await waitFor(async () => pixel(img = await shot(page, w.rect), right + 164, w.top + 81) === Red, 30000,
                      "the enlarged line did not reach the right plane");
        assert(pixel(img, right + 224, w.top + 141) === Red, "the unit vector's end");
        assert(pixel(img, 150, w.top + 111) === Lime, "lime on the left plane");
        assert(pixel(img, right + 164, w.top + 111) === White, "the line unenlarged");
        await keepShot(w, "mouse-line");
    });

    await check("a wrong value gives its box and changes nothing", async () => {
        const before = crop(await shot(page, w.rect), { ...RightPlane, y: RightPlane.y + w.top });
        await chord(page, "Alt", "e");
        await focusIs(page, DialogTitle);
        await chord(page, "Control", "a");
        await page.keyboard.type("2x");
        await page.keyboard.press("Enter");
        // The box has the keys now: neither the main window nor the dialog.
        await page.waitForFunction(
            (a, b) => { const t = document.documentElement.dataset.focusWindow; return t && t !== a && t !== b; },
            { timeout: 30000 }, MainTitle, DialogTitle);
        await keepShot(w, "wrong-value-box");
        await page.keyboard.press("Enter");
        await focusIs(page, DialogTitle);
        // 取り消し, clicked (where the dialog opens over the window).
        await page.mouse.click(w.rect.x + 572, w.rect.y + 362);
        await focusIs(page, MainTitle);
        const after = crop(await shot(page, w.rect), { ...RightPlane, y: RightPlane.y + w.top });
        assert(samePixels(before, after) === 0, "the right plane changed");
    });

    // The downloads that have arrived, finished.
    const arrived = () => fs.readdirSync(downloads).filter(n => !n.endsWith(".crdownload"));
    let saved;
    await check("Ctrl+S asks the file's type and downloads the lesson as a PNG", async () => {
        await chord(page, "Control", "s");
        await focusIs(page, SaveTitle);
        await page.keyboard.press("Enter");
        await focusLeaves(page, SaveTitle);
        await waitFor(() => {
            const f = arrived();
            if (f.length)
                saved = path.join(downloads, f[0]);
            return !!saved;
        }, 30000, "no download arrived");
        assert(/\.png$/.test(saved), "downloaded " + saved);
        fs.copyFileSync(saved, path.join(work, "lesson.png"));
    });

    await check("Ctrl+Shift+S with SVG chosen downloads the picture as SVG", async () => {
        const before = new Set(arrived());
        await chord(page, "Control", "Shift", "s");
        await focusIs(page, SaveTitle);
        await page.keyboard.press("ArrowDown");
        await page.keyboard.press("Enter");
        await focusLeaves(page, SaveTitle);
        let svg;
        await waitFor(() => (svg = arrived().find(n => !before.has(n))) !== undefined, 30000, "no download arrived");
        assert(/\.svg$/.test(svg), "downloaded " + svg);
        const text = fs.readFileSync(path.join(downloads, svg), "utf8");
        assert(text.includes("<svg") && text.includes("E(2)"), "not the window's picture: " + text.slice(0, 80));
    });

    const window = crop(await shot(page, w.rect), { x: 0, y: 0, width: w.rect.width, height: w.rect.height });

    await check("Ctrl+O opens the downloaded lesson again to the same window", async () => {
        assert(saved, "nothing was saved");
        const v = await openPage(browser, base);
        const [chooser] = await Promise.all([
            v.page.waitForFileChooser({ timeout: 30000 }),
            (async () => {
                await chord(v.page, "Control", "o");
            })(),
        ]);
        await chooser.accept([saved]);
        await v.page.waitForFunction(() => document.title !== "一次変換プラス平行移動", { timeout: 30000 });
        let differ;
        await waitFor(async () => (differ = comparedPlanes(crop(await shot(v.page, v.rect), full(v)), window, v, w)) === 0,
                      30000, () => `${differ} pixels of the planes and formula differ`);
        await keepShot(v, "reopened");
        await v.page.close();
    });

    await check("?lesson= opens a lesson beside the page", async () => {
        assert(saved, "nothing was saved");
        const v = await openPage(browser, base + "?lesson=fixtures/lesson.png");
        assert((await v.page.title()).startsWith("lesson"), "title " + await v.page.title());
        let differ;
        await waitFor(async () => (differ = comparedPlanes(crop(await shot(v.page, v.rect), full(v)), window, v, w)) === 0,
                      30000, () => `${differ} pixels of the planes and formula differ`);
        await v.page.close();
    });

    await check("the right plane and the formula as the desktop build draws them", async () => {
        const d = await startDesktop(desktop, path.join(work, "lesson.png"), work);
        try {
            const dw = { top: planeTop(d.image), menuBar: d.image.height - ClientHeight };
            if (keep)
                fs.writeFileSync(path.join(keep, "desktop.png"), PNG.sync.write(d.image));
            const plane = samePixels(crop(d.image, { ...RightPlane, y: RightPlane.y + dw.top }),
                                     crop(window, { ...RightPlane, y: RightPlane.y + w.top }));
            assert(plane === 0, `${plane} pixels of the right plane differ from the desktop's`);
            // The text's edges as Qt blends them: with the processor's vector
            // instructions on the desktop, in plain code in WebAssembly; the
            // two round a level apart here and there, and no more.
            const formula = farPixels(crop(d.image, { ...Formula, y: Formula.y + dw.menuBar }),
                                      crop(window, { ...Formula, y: Formula.y + w.menuBar }), 1);
            assert(formula === 0, `${formula} pixels of the formula differ from the desktop's`);
        } finally {
            d.stop();
        }
    });

    await check("a line drawn with one finger, on a fresh page and on the used one", async () => {
        // On a page of its own, at the identity.
        const v = await openPage(browser, base);
        const a = at(v, 134, 171), b = at(v, 164, 171);
        await v.page.touchscreen.touchStart(a.x, a.y);
        for (let i = 1; i <= 6; ++i)
            await v.page.touchscreen.touchMove(a.x + (b.x - a.x) * i / 6, a.y);
        await v.page.touchscreen.touchEnd();
        let img;
        await waitFor(async () => pixel(img = await shot(v.page, v.rect), right + 150, v.top + 171) === Red, 30000,
                      "the finger's line did not reach the right plane");
        assert(pixel(img, 150, v.top + 171) === Lime, "lime under the finger");
        await keepShot(v, "touch-line");
        await v.page.close();
        // And on the page used for everything above, through E(2): plane
        // (32, -100) to (64, -200).
        await page.bringToFront();
        const c = at(w, 134, 191), d = at(w, 164, 191);
        await page.touchscreen.touchStart(c.x, c.y);
        for (let i = 1; i <= 6; ++i)
            await page.touchscreen.touchMove(c.x + (d.x - c.x) * i / 6, c.y);
        await page.touchscreen.touchEnd();
        await waitFor(async () => pixel(img = await shot(page, w.rect), right + 166, w.top + 241) === Red, 30000,
                      "the finger's line on the used page did not reach the right plane");
        assert(pixel(img, 150, w.top + 191) === Lime, "lime under the finger on the used page");
    });

    await check("a line drawn with a pen", async () => {
        // A stylus's pointer events, as a Chromebook sends them, on a page of its own.
        const v = await openPage(browser, base);
        const cdp = await v.page.target().createCDPSession();
        const pen = (type, p, buttons) => cdp.send("Input.dispatchMouseEvent", {
            type, x: p.x, y: p.y, button: type === "mouseMoved" && !buttons ? "none" : "left", buttons,
            clickCount: 1, pointerType: "pen", force: buttons ? 0.5 : 0 });
        const a = at(v, 134, 171), b = at(v, 164, 171);
        await pen("mouseMoved", a, 0);
        await pen("mousePressed", a, 1);
        for (let i = 1; i <= 6; ++i)
            await pen("mouseMoved", { x: a.x + (b.x - a.x) * i / 6, y: a.y }, 1);
        await pen("mouseReleased", b, 0);
        let img;
        await waitFor(async () => pixel(img = await shot(v.page, v.rect), right + 150, v.top + 171) === Red, 30000,
                      "the pen's line did not reach the right plane");
        assert(pixel(img, 150, v.top + 171) === Lime, "lime under the pen");
        await v.page.close();
    });

    await check("the replay shows every frame", async () => {
        await replayFrames(w);
    });

    await check("the work is kept in the browser: on the next visit 前回終了時の作業 brings it back", async () => {
        // The page used so far keeps its own work: closed first.
        await page.close();
        const v = await openPage(browser, base);
        let q = at(v, 134, 131);
        await v.page.mouse.move(q.x, q.y);
        await v.page.mouse.down();
        q = at(v, 180, 151);
        await v.page.mouse.move(q.x, q.y, { steps: 4 });
        await v.page.mouse.up();
        await v.page.waitForFunction(() => Number(document.documentElement.dataset.kept) > 0, { timeout: 30000 });
        const planes = crop(await shot(v.page, v.rect), { x: 0, y: v.top, width: v.rect.width, height: RightPlane.height });
        await v.page.close();
        const again = await openPage(browser, base);
        // ファイル, 最近開いた授業, its first item.
        await chord(again.page, "Alt", "f");
        await again.page.keyboard.press("j");
        await again.page.keyboard.press("Enter");
        let differ;
        await waitFor(async () => (differ = samePixels(crop(await shot(again.page, again.rect),
                                                          { x: 0, y: again.top, width: again.rect.width,
                                                            height: RightPlane.height }), planes)) === 0,
                      30000, () => `${differ} pixels of the planes differ from the work left`);
        await again.page.close();
    });

    await browser.close();
    server.close();
    console.log(`web: ${passed} passed, ${failed} failed`);
    fs.rmSync(work, { recursive: true, force: true });
    process.exit(failed ? 1 : 0);
}

// A 640×480 browser window has room for the window at 0.75 of its size: the
// canvas is that large, each part of the window is in it where the window
// at its designed size has it, shrunk (as the browser shrinks the picture:
// within a few levels of an average of the pixels each covers), and a line
// drawn with the mouse in the left plane reaches the right one.
async function smallWindow(browser, base) {
    const scale = 0.75;
    const big = await openPage(browser, base);
    const small = await openPage(browser, base, { width: 640, height: 480 });
    try {
        assert(small.rect.width === big.rect.width * scale && small.rect.height === big.rect.height * scale,
               `the canvas is ${small.rect.width}×${small.rect.height}, not ${big.rect.width * scale}×${big.rect.height * scale}`);
        const shrunk = r => ({ x: Math.round(r.x * scale), y: Math.round((r.y + big.menuBar) * scale),
                               width: Math.round(r.width * scale), height: Math.round(r.height * scale) });
        let wrong = [];
        await waitFor(async () => {
            const expected = shrink(await shot(big.page, big.rect), scale), seen = await shot(small.page, small.rect);
            wrong = Object.entries(Parts).map(([name, r]) => {
                const s = shrunk(r), far = farPixels(crop(expected, s), crop(seen, s), 32);
                return far > s.width * s.height / 100 ? `${name} (${far} of ${s.width * s.height} pixels)` : null;
            }).filter(x => x);
            return wrong.length === 0;
        }, 60000, () => "not as the window shrunk: " + wrong.join(", "));
        if (keep)
            fs.writeFileSync(path.join(keep, "small-window.png"), PNG.sync.write(await shot(small.page, small.rect)));

        // A line at the plane's y = 60 (identity): red in the right plane
        // where the shrunk line falls, and none there before.
        const to = (x, y) => ({ x: small.rect.x + x * scale, y: small.rect.y + (big.top + y) * scale });
        const probe = shrunk({ x: MotoWidth + 150 - 2, y: 111 - 2 - big.menuBar + big.top, width: 5, height: 5 });
        const reddish = img => {
            const r = crop(img, probe);
            for (let i = 0; i < r.data.length; i += 4)
                if (r.data[i] > 160 && r.data[i + 1] < 100 && r.data[i + 2] < 100)
                    return true;
            return false;
        };
        assert(!reddish(await shot(small.page, small.rect)), "red in the right plane before the line");
        const { mouse } = small.page;
        let q = to(134, 111);
        await mouse.move(q.x, q.y);
        await mouse.down();
        q = to(150, 111);
        await mouse.move(q.x, q.y, { steps: 4 });
        q = to(164, 111);
        await mouse.move(q.x, q.y, { steps: 4 });
        await mouse.up();
        await waitFor(async () => reddish(await shot(small.page, small.rect)), 30000,
                      "the line drawn in the small window did not reach the right plane");
    } finally {
        await big.page.close();
        await small.page.close();
    }
}

function full(v) { return { x: 0, y: 0, width: v.rect.width, height: v.rect.height }; }

// Pixels that differ between two windows' right planes and formulas, each
// window's regions placed below its own menu bar.
function comparedPlanes(a, b, wa, wb) {
    return samePixels(crop(a, { ...RightPlane, y: RightPlane.y + wa.top }), crop(b, { ...RightPlane, y: RightPlane.y + wb.top })) +
           samePixels(crop(a, { ...Formula, y: Formula.y + wa.menuBar }), crop(b, { ...Formula, y: Formula.y + wb.menuBar }));
}

// 表示切替 of composite 1 (its button, clicked) turns the composite off, then
// on again with a replay: every frame of it must come to the screen, each a
// picture of its own on the right plane, before the plane is drawn as before.
async function replayFrames(w) {
    const { page } = w;
    const button = at(w, 209 + 1 + 392 + 41, 283 + 1 + 1 + 7 + 11 - w.top + w.menuBar);
    const region = { ...RightPlane, y: RightPlane.y + w.top };
    const start = crop(await shot(page, w.rect), region);
    await page.mouse.click(button.x, button.y);
    await waitFor(async () => samePixels(crop(await shot(page, w.rect), region), start) > 0, 30000,
                  "表示切替 did not hide the composite");
    // The frames as the compositor uploads them, recorded in the page.
    await page.evaluate(() => window.affinepFrames && window.affinepFrames.start());
    await page.mouse.click(button.x, button.y);
    await waitFor(async () => samePixels(crop(await shot(page, w.rect), region), start) === 0, 60000,
                  "the plane did not come back after the replay");
    const frames = await page.evaluate(() => window.affinepFrames ? window.affinepFrames.stop() : -1);
    assert(frames >= 2, `the replay put ${frames} distinct pictures on the screen, not one per step (2)`);
}

main().catch(e => {
    console.log(`not ok - ${e && e.stack ? e.stack : e}`);
    console.log(`web: ${passed} passed, ${failed + 1} failed`);
    process.exit(1);
});
