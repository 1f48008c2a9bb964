// What the page's tests and benchmark share: a static server on the
// loopback, Debian's Chromium started headless, screenshots as pixels, the
// desktop build's window in an Xvfb of its own.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { spawn, execFileSync } = require("child_process");
const { PNG } = require("pngjs");
const puppeteer = require("puppeteer-core");

const Types = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
    ".json": "application/json", ".ttf": "font/ttf", ".otf": "font/otf", ".txt": "text/plain; charset=utf-8",
    ".qm": "application/octet-stream", ".png": "image/png", ".svg": "image/svg+xml", ".affinep": "text/plain",
};

// Serves root, and each extra prefix from its own folder, on 127.0.0.1 at a
// free port; gzip when asked, as a school's server would.
function serve(root, extra = {}) {
    const zlib = require("zlib");
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, "http://127.0.0.1");
        let file = null;
        const name = decodeURIComponent(url.pathname);
        for (const [prefix, dir] of Object.entries(extra))
            if (name.startsWith(prefix))
                file = path.join(dir, name.slice(prefix.length));
        if (!file)
            file = path.join(root, name.endsWith("/") ? name + "index.html" : name);
        if (name.includes("..") || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            res.writeHead(404);
            res.end();
            return;
        }
        const body = fs.readFileSync(file);
        const headers = { "Content-Type": Types[path.extname(file)] || "application/octet-stream",
                          "Cache-Control": "no-store" };
        if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && body.length > 512) {
            headers["Content-Encoding"] = "gzip";
            res.writeHead(200, headers);
            res.end(zlib.gzipSync(body, { level: 9 }));
        } else {
            res.writeHead(200, headers);
            res.end(body);
        }
    });
    return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Debian's Chromium, headless, with nothing of its own reaching the network.
async function launchChromium(profile) {
    fs.mkdirSync(profile, { recursive: true });
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--use-angle=swiftshader",
                  "--enable-unsafe-swiftshader", `--user-data-dir=${profile}`, "--window-size=1280,900"];
    // The sandbox cannot start as root; for anyone else it stays.
    if (process.geteuid && process.geteuid() === 0)
        args.push("--no-sandbox");
    return puppeteer.launch({ executablePath: process.env.AFFINEP_CHROMIUM || "/usr/bin/chromium",
                              headless: true, args, ignoreDefaultArgs: ["--headless=new"], defaultViewport: null,
                              protocolTimeout: 180000 });
}

async function waitFor(condition, timeoutMs, what) {
    const end = Date.now() + timeoutMs;
    for (;;) {
        if (await condition())
            return;
        if (Date.now() > end)
            throw new Error(typeof what === "function" ? what() : what);
        await new Promise(r => setTimeout(r, 50));
    }
}

async function canvasRect(page) {
    return page.evaluate(() => {
        const r = document.getElementById("screen").getBoundingClientRect();
        return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
}

// The page's pixels in rect, as a PNG object. A page in a background tab
// draws no frames, and its screenshot would wait for one: it comes first.
async function shot(page, rect) {
    await page.bringToFront();
    const buf = await page.screenshot({ clip: rect, type: "png", captureBeyondViewport: false });
    return PNG.sync.read(Buffer.from(buf));
}

function pixel(img, x, y) {
    const i = (img.width * y + x) << 2;
    return (img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2];
}

function crop(img, r) {
    const out = new PNG({ width: r.width, height: r.height });
    for (let y = 0; y < r.height; ++y)
        img.data.copy(out.data, y * r.width * 4, ((r.y + y) * img.width + r.x) * 4, ((r.y + y) * img.width + r.x + r.width) * 4);
    return out;
}

// How many pixels differ (colour only); a different size counts every pixel.
function samePixels(a, b) {
    return farPixels(a, b, 0);
}

// img shrunk by scale (below 1), each new pixel the average of the old ones
// it covers, weighted by how much of each it covers: what a browser's
// smooth downscaling of a picture comes near to.
function shrink(img, scale) {
    const width = Math.round(img.width * scale), height = Math.round(img.height * scale);
    const out = new PNG({ width, height });
    const spans = (n, size) => {
        const from = n / scale, to = Math.min(size, (n + 1) / scale), parts = [];
        for (let i = Math.floor(from); i < to; ++i)
            parts.push([i, Math.min(to, i + 1) - Math.max(from, i)]);
        return parts;
    };
    for (let y = 0; y < height; ++y) {
        const ys = spans(y, img.height);
        for (let x = 0; x < width; ++x) {
            const xs = spans(x, img.width);
            const sum = [0, 0, 0];
            let weight = 0;
            for (const [sy, wy] of ys)
                for (const [sx, wx] of xs) {
                    const i = (sy * img.width + sx) * 4;
                    for (let c = 0; c < 3; ++c)
                        sum[c] += img.data[i + c] * wx * wy;
                    weight += wx * wy;
                }
            const o = (y * width + x) * 4;
            for (let c = 0; c < 3; ++c)
                out.data[o + c] = Math.round(sum[c] / weight);
            out.data[o + 3] = 255;
        }
    }
    return out;
}

// How many pixels differ by more than limit in some colour channel; a
// different size counts every pixel.
function farPixels(a, b, limit) {
    if (a.width !== b.width || a.height !== b.height)
        return Math.max(a.width * a.height, b.width * b.height);
    let n = 0;
    for (let i = 0; i < a.data.length; i += 4)
        if (Math.abs(a.data[i] - b.data[i]) > limit || Math.abs(a.data[i + 1] - b.data[i + 1]) > limit ||
            Math.abs(a.data[i + 2] - b.data[i + 2]) > limit)
            ++n;
    return n;
}

function countDistinct(img) {
    const seen = new Set();
    for (let i = 0; i < img.data.length; i += 4)
        seen.add((img.data[i] << 16) | (img.data[i + 1] << 8) | img.data[i + 2]);
    return seen.size;
}

// The desktop build showing lesson in an Xvfb of its own, at scale 1 with no
// window manager (so at its designed size); its window's pixels as a PNG.
async function startDesktop(program, lesson, work) {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "ignore", "pipe"] });
    const display = await new Promise((resolve, reject) => {
        let got = "";
        xvfb.stdio[3].on("data", d => {
            got += d;
            if (got.includes("\n"))
                resolve(":" + got.trim());
        });
        xvfb.on("exit", () => reject(new Error("Xvfb ended")));
    });
    const home = path.join(work, "desktop-home");
    fs.mkdirSync(path.join(home, "runtime"), { recursive: true, mode: 0o700 });
    const env = { ...process.env, DISPLAY: display, HOME: home, XDG_RUNTIME_DIR: path.join(home, "runtime"),
                  XDG_STATE_HOME: path.join(home, "state"), XDG_CONFIG_HOME: path.join(home, "config"),
                  QT_QPA_PLATFORM: "xcb", LANG: "ja_JP.UTF-8" };
    delete env.WAYLAND_DISPLAY;
    delete env.QT_SCALE_FACTOR;
    const app = spawn(program, ["--scale", "1", lesson], { env, stdio: "ignore" });
    const stop = () => {
        app.kill();
        xvfb.kill();
    };
    try {
        const run = (cmd, args) => execFileSync(cmd, args, { env, encoding: "utf8", timeout: 60000 });
        const title = path.basename(lesson, path.extname(lesson));
        let win = "";
        await waitFor(() => {
            try {
                win = run("xdotool", ["search", "--onlyvisible", "--name", title]).split("\n")[0];
            } catch (e) {
                win = "";
            }
            return win !== "";
        }, 60000, "the desktop window did not appear");
        const file = path.join(work, "desktop.png");
        // The window drawn once its title shows the lesson; a second
        // screenshot equal to the first says the drawing is over.
        let image = null, previous = null;
        await waitFor(() => {
            run("import", ["-window", win, file]);
            image = PNG.sync.read(fs.readFileSync(file));
            const same = previous && samePixels(previous, image) === 0 && countDistinct(image) > 8;
            previous = image;
            return same;
        }, 60000, "the desktop window did not settle");
        return { image, stop };
    } catch (e) {
        stop();
        throw e;
    }
}

// Put in the page before it loads: every picture the page uploads to WebGL
// (Qt's compositor uploads each window's backing store when it changed), so
// that a test can count the distinct pictures that reached the screen.
function frameRecorder() {
    let on = false, seen = new Set();
    const hook = proto => {
        for (const name of ["texImage2D", "texSubImage2D"]) {
            const f = proto[name];
            proto[name] = function (...a) {
                const px = on && a.find(x => ArrayBuffer.isView(x));
                if (px) {
                    const bytes = new Uint8Array(px.buffer, px.byteOffset, px.byteLength);
                    let h = 2166136261;
                    for (let i = 0; i < bytes.length; ++i)
                        h = Math.imul(h ^ bytes[i], 16777619);
                    seen.add(h + ":" + bytes.length);
                }
                return f.apply(this, a);
            };
        }
    };
    hook(WebGLRenderingContext.prototype);
    if (window.WebGL2RenderingContext)
        hook(WebGL2RenderingContext.prototype);
    window.affinepFrames = { start() { on = true; seen = new Set(); }, stop() { on = false; return seen.size; } };
}

function planeTop(img) {
    for (let y = 0; y < 120 && y < img.height; ++y)
        if (pixel(img, 200, y) === 0xc0c0c0)
            return y;
    return -1;
}

module.exports = { frameRecorder, planeTop, serve, launchChromium, waitFor, canvasRect, shot, pixel, crop, samePixels, countDistinct,
                   startDesktop, shrink, farPixels };
