// The web page's figures for docs/BENCHMARKS.md: time to interactive in
// headless Chromium (navigation start to the filled fields, the page's
// "kalvo-interactive" mark), the bytes of every file the page loads, raw and
// gzipped, and what the WebAssembly module holds, from its link map.
//   node bench/web-bench.mjs [LOADS]     (after cmake --build --preset wasm and
//                                         npm ci in tests/web; default 21 loads)
import {readFileSync, readdirSync} from "node:fs";
import {join} from "node:path";
import {pathToFileURL} from "node:url";
import {gzipSync} from "node:zlib";
import {LaunchBrowser, StartServer, kBuild, kSinglePage, kSite} from "../tests/web/browser.mjs";

const loads = Number(process.argv[2] ?? 21);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kb = (bytes) => (bytes / 1024).toFixed(1);

// Each load in a new browser context: nothing cached, no compiled module kept.
// Without `address`, the site through the local server.
async function TimeToInteractive(address) {
  const browser = await LaunchBrowser();
  const { server, url: site } = await StartServer();
  const url = address ?? site;
  const times = [];
  try {
    for (let i = 0; i < loads; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(
        () => performance.getEntriesByName("kalvo-interactive").length > 0);
      times.push(
        await page.evaluate(() => performance.getEntriesByName("kalvo-interactive")[0].startTime));
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  return times;
}

function FileSizes() {
  const rows = readdirSync(kSite).sort().map((name) => {
    const bytes = readFileSync(join(kSite, name));
    return { name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  const single = readFileSync(kSinglePage);
  return {
    rows,
    single: {
      name: "kalvo.html (single file)",
      raw: single.length,
      gzip: gzipSync(single, { level: 9 }).length
    }
  };
}

// The link map's input pieces: "ADDR OFFSET SIZE  FILE:(SYMBOL)" under each output section.
function ModuleContents() {
  const origins = [
    [/libc\+\+/, "libc++"],
    [/wasm32-wasi\/libc\.a/, "wasi-libc (with libm)"],
    [/libclang_rt/, "compiler builtins"],
    [/libkalvo_engine/, "engine"],
    [/libkalvo_hostkit/, "host kit"],
    [/WebHost/, "web host"],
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

console.log(`## Time to interactive, ${loads} fresh loads`);
for (const [what, address] of [["served from 127.0.0.1", undefined],
       ["kalvo.html from file://", pathToFileURL(kSinglePage).href]]) {
  const times = await TimeToInteractive(address);
  console.log(`${what}: median ${median(times).toFixed(1)} ms, min ${
    Math.min(...times).toFixed(1)} ms, max ${Math.max(...times).toFixed(1)} ms`);
}
console.log();

const { rows, single } = FileSizes();
console.log("| File | Bytes | Gzipped (-9) |\n|---|---:|---:|");
for (const row of rows)
  console.log(`| ${row.name} | ${row.raw} | ${row.gzip} |`);
const raw = rows.reduce((sum, row) => sum + row.raw, 0);
const gzip = rows.reduce((sum, row) => sum + row.gzip, 0);
console.log(
  `| **all the page loads** | **${raw}** (${kb(raw)} KB) | **${gzip}** (${kb(gzip)} KB) |`);
console.log(`| ${single.name} | ${single.raw} | ${single.gzip} |\n`);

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
