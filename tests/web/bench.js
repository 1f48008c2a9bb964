// The page's download and start, measured in Debian's Chromium, headless,
// against a server on the loopback that compresses with gzip as a school's
// would: the bytes that cross the wire for one load with an empty cache, and
// the time from asking for the page to the first frame of the window on the
// screen (the left plane's frame in a screenshot), over RUNS loads.
//
// usage: node bench.js SITE [RUNS]
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { serve, launchChromium, waitFor, shot, pixel, canvasRect } = require("./page-tools");

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const Silver = 0xc0c0c0;

async function main() {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "affinep-bench-"));
    const server = await serve(site);
    let wire = 0;
    // Ahead of the server's own handler, which answers at once.
    server.prependListener("request", (req, res) => {
        const write = res.write.bind(res), end = res.end.bind(res);
        res.write = (chunk, ...a) => { if (chunk) wire += chunk.length; return write(chunk, ...a); };
        res.end = (chunk, ...a) => { if (chunk && typeof chunk !== "function") wire += chunk.length; return end(chunk, ...a); };
    });
    const base = `http://127.0.0.1:${server.address().port}/`;

    // Each file as gzip -9 makes it, for the table.
    const files = [];
    const walk = dir => {
        for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
            const f = path.join(dir, e.name);
            if (e.isDirectory())
                walk(f);
            else
                files.push({ name: path.relative(site, f), size: fs.statSync(f).size,
                             gzip: zlib.gzipSync(fs.readFileSync(f), { level: 9 }).length });
        }
    };
    walk(site);

    const times = [], wires = [];
    for (let i = 0; i < runs; ++i) {
        const browser = await launchChromium(path.join(work, "profile-" + i));
        const page = await browser.newPage();
        await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 1 });
        await page.setCacheEnabled(false);
        wire = 0;
        const start = Date.now();
        await page.goto(base);
        await page.waitForFunction(() => document.documentElement.dataset.affinep === "running",
                                   { timeout: 120000, polling: 10 });
        const rect = await canvasRect(page);
        await waitFor(async () => {
            const img = await shot(page, rect);
            for (let y = 0; y < 120 && y < img.height; ++y)
                if (pixel(img, 200, y) === Silver)
                    return true;
            return false;
        }, 120000, "no first frame");
        times.push(Date.now() - start);
        wires.push(wire);
        await browser.close();
    }
    server.close();
    fs.rmSync(work, { recursive: true, force: true });

    const mb = n => (n / 1e6).toFixed(2) + " MB";
    console.log("file                                   size        gzip -9");
    for (const f of files.sort((a, b) => b.size - a.size))
        console.log(`${f.name.padEnd(38)} ${mb(f.size).padStart(10)} ${mb(f.gzip).padStart(10)}`);
    const total = files.reduce((a, f) => a + f.size, 0), gz = files.reduce((a, f) => a + f.gzip, 0);
    console.log(`${"all files".padEnd(38)} ${mb(total).padStart(10)} ${mb(gz).padStart(10)}`);
    times.sort((a, b) => a - b);
    console.log(`over the wire per load (gzip): ${wires.map(mb).join(", ")}`);
    console.log(`first frame after the page was asked for, ${runs} loads: median ${times[times.length >> 1]} ms, ` +
                `min ${times[0]} ms, max ${times[times.length - 1]} ms`);
}

main().catch(e => {
    console.error(e);
    process.exit(1);
});
