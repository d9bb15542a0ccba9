// The web page's figures for docs/BENCHMARKS.md, in headless Chromium: the
// time from navigation to the first press computing, for the page and for
// its floor (the same page, keypad and fields, with a trivial module of the
// same size in place of the calculator), the loads taking turns; the gzipped
// bytes of every response the page loads; and what the WebAssembly module
// holds, from its link map.
//   node bench/web-bench.mjs [LOADS]     (after cmake --build --preset wasm and
//                                         npm ci in tests/web; default 21 loads each)
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {loadavg, tmpdir} from "node:os";
import {join} from "node:path";
import {gzipSync} from "node:zlib";
import {ServeSite} from "../web/serve.mjs";
import {LaunchBrowser, kBuild, kSinglePage, kSite} from "../tests/web/browser.mjs";

const loads = Number(process.argv[2] ?? 21);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);
const gzip = (bytes) => gzipSync(bytes, { level: 9 }).length;
const kFirstKey = 1029; // the "1" key

// A module with one function, add, and a custom section that pads it to
// `size` bytes with bytes that do not compress.
function TrivialModule(size) {
  const code = [
    0x00,
    0x61,
    0x73,
    0x6d,
    0x01,
    0x00,
    0x00,
    0x00,
    0x01,
    0x07,
    0x01,
    0x60,
    0x02,
    0x7f,
    0x7f,
    0x01,
    0x7f, // type: (i32, i32) -> i32
    0x03,
    0x02,
    0x01,
    0x00,
    0x07,
    0x07,
    0x01,
    0x03,
    0x61,
    0x64,
    0x64,
    0x00,
    0x00, // export "add"
    0x0a,
    0x09,
    0x01,
    0x07,
    0x00,
    0x20,
    0x00,
    0x20,
    0x01,
    0x6a,
    0x0b,
  ];
  const leb = (n) => {
    const bytes = [];
    do {
      bytes.push((n & 0x7f) | (n >= 0x80 ? 0x80 : 0));
      n >>>= 7;
    } while (n > 0);
    return bytes;
  };
  let padding = Math.max(0, size - code.length - 8);
  const header = () => [0x00, ...leb(padding + 2), 0x01, 0x70]; // custom section "p"
  while (code.length + header().length + padding > size && padding > 0)
    --padding;
  let seed = 7;
  const filler =
    Array.from({ length: padding }, () => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 24);
  return Buffer.from([...code, ...header(), ...filler]);
}

// The floor's site: the page's own HTML (style, keypad, the module compiled
// from the head), its script replaced by one that instantiates the trivial
// module, fills the fields and computes a press with it, and without the
// script in the keypad that measures the dialog units.
function FloorSite() {
  const floor = mkdtempSync(join(tmpdir(), "kalvo-floor-"));
  const page = readFileSync(join(kSite, "index.html"), "utf8");
  const script = `<script type="module">
const instance = await WebAssembly.instantiate(await window.kalvoModule, {});
const fields = [...document.querySelectorAll("output[id^=field-]")];
for (const output of fields) output.value = "0.0000";
document.getElementById("keypad").addEventListener("click", (event) => {
  const button = event.target.closest("button[data-code]");
  if (button) document.getElementById("field-1201").value = String(instance.exports.add(Number(button.dataset.code), 0));
});
performance.mark("kalvo-interactive");
</script>
</body>`;
  const units = /<script id="kalvo-units">[\s\S]*?<\/script>\n/;
  if (!units.test(page)) throw new Error("index.html: no script measures the dialog units");
  const html = page.replace(/<script type="module">[\s\S]*<\/script>\n<\/body>/, () => script)
                 .replace(units, "");
  if (!html.includes("kalvo-interactive")) throw new Error("index.html: no page script to replace");
  writeFileSync(join(floor, "index.html"), html);
  writeFileSync(
    join(floor, "kalvo.wasm"), TrivialModule(readFileSync(join(kSite, "kalvo.wasm")).length));
  return floor;
}

// Installed before the page's scripts: once the page marks itself ready, the
// "1" key is clicked; the time after the click has been handled is kept.
function PressWhenReady(code) {
  new PerformanceObserver((list) => {
    if (!list.getEntries().some((entry) => entry.name === "kalvo-interactive")) return;
    document.querySelector(`button[data-code="${code}"]`).click();
    window.kalvoFirstPress = {
      at: performance.now(),
      x: document.getElementById("field-1201").value
    };
  }).observe({ entryTypes: ["mark"] });
}

// One load in a new browser context (nothing cached, no compiled module
// kept): the first press's time and X's text then, and the responses' bodies.
async function Load(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const responses = [];
  page.on("response", async (response) => {
    if (response.url().startsWith("http"))
      responses.push({ url: response.url(), body: response.buffer() });
  });
  await page.evaluateOnNewDocument(PressWhenReady, kFirstKey);
  await page.goto(url);
  await page.waitForFunction(() => window.kalvoFirstPress !== undefined);
  const press = await page.evaluate(() => window.kalvoFirstPress);
  await context.close();
  return { press, responses };
}

// The link map's input pieces: "ADDR OFFSET SIZE  FILE:(SYMBOL)" under each output section.
function ModuleContents() {
  const origins = [
    [/libc\+\+/, "libc++"],
    [/wasm32-wasi\/libc\.a/, "wasi-libc (with libm)"],
    [/libclang_rt/, "compiler builtins"],
    [/libkalvo_elementary/, "elementary functions"],
    [/libkalvo_exact_decimal/, "exact decimals"],
    [/libkalvo_engine|libkalvo_commands/, "engine"],
    [/libkalvo_hostkit/, "host kit"],
    [/WebHost|TextBuffer|TrappingRuntime/, "web host"],
  ];
  const bySection = new Map();
  const pieces = [];
  let section = "";
  for (const line of readFileSync(join(kBuild, "web/kalvo.map"), "utf8").split("\n")) {
    const fields = /^\s+(\S+)\s+([0-9a-f]+)\s+([0-9a-f]+)( +)(\S.*)$/.exec(line);
    if (!fields) continue;
    const [, , , size, gap, rest] = fields;
    if (gap.length === 1) {
      section = rest;
      continue;
    }
    const input = /^(.+?):\((.+)\)$/.exec(rest);
    if (!input) continue; // the demangled name of the piece above
    const origin = origins.find(([pattern]) => pattern.test(input[1]))?.[1] ?? "other";
    const bytes = parseInt(size, 16);
    const totals = bySection.get(section) ?? new Map();
    totals.set(origin, (totals.get(origin) ?? 0) + bytes);
    bySection.set(section, totals);
    pieces.push({ section, origin, bytes, symbol: input[2] });
  }
  pieces.sort((a, b) => b.bytes - a.bytes);
  return { bySection, largest: pieces.slice(0, 10) };
}

const floor = FloorSite();
const kalvoServer = await ServeSite(kSite, 0);
const floorServer = await ServeSite(floor, 0);
const address = (server) => `http://127.0.0.1:${server.address().port}/`;
const browser = await LaunchBrowser();
const times = {
  kalvo: [],
  floor: []
};
let bodies = [];
const loadBefore = loadavg().map((value) => value.toFixed(2)).join(" ");
try {
  for (let i = 0; i < loads; ++i) {
    const kalvo = await Load(browser, address(kalvoServer));
    if (kalvo.press.x.trim() !== "1")
      throw new Error(`the first press showed "${kalvo.press.x}", not 1`);
    times.kalvo.push(kalvo.press.at);
    bodies = kalvo.responses;
    times.floor.push((await Load(browser, address(floorServer))).press.at);
  }
} finally {
  await browser.close();
  kalvoServer.close();
  floorServer.close();
  rmSync(floor, { recursive: true, force: true });
}
const loadAfter = loadavg().map((value) => value.toFixed(2)).join(" ");

console.log(`## Navigation to the first press computed, ${loads} fresh loads each, in turns`);
console.log(`load average before: ${loadBefore}, after: ${loadAfter}`);
for (const [name, values] of Object.entries(times))
  console.log(`${name}: median ${median(values).toFixed(1)} ms, min ${
    Math.min(...values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms`);
console.log(`kalvo / floor: ${(median(times.kalvo) / median(times.floor)).toFixed(2)}\n`);

console.log("| Response | Bytes | Gzipped (-9) |\n|---|---:|---:|");
let raw = 0;
let packed = 0;
for (const { url, body } of bodies) {
  const bytes = await body;
  raw += bytes.length;
  packed += gzip(bytes);
  console.log(`| ${new URL(url).pathname} | ${bytes.length} | ${gzip(bytes)} |`);
}
console.log(
  `| **all the page loads** | **${raw}** (${kb(raw)} KB) | **${packed}** (${kb(packed)} KB) |`);
const single = readFileSync(kSinglePage);
console.log(`| kalvo.html (single file, not served) | ${single.length} | ${gzip(single)} |\n`);

const { bySection, largest } = ModuleContents();
console.log("| Module section | By origin (bytes) |\n|---|---|");
for (const [section, totals] of bySection) {
  const parts =
    [...totals].sort((a, b) => b[1] - a[1]).map(([origin, bytes]) => `${origin} ${bytes}`);
  console.log(`| ${section} | ${parts.join(", ")} |`);
}
console.log("\n| Largest pieces | Section | Origin | Bytes |\n|---|---|---|---:|");
for (const piece of largest)
  console.log(`| \`${piece.symbol}\` | ${piece.section} | ${piece.origin} | ${piece.bytes} |`);
