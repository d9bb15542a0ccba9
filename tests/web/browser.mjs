// The tests' and the benchmark's browser: Debian's Chromium, headless, with a
// fresh profile, driven by puppeteer-core; and the built page served as the
// README's server serves it.
import {mkdtemp, rm} from "node:fs/promises";
import {tmpdir} from "node:os";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";
import puppeteer from "puppeteer-core";
import {ServeSite} from "../../web/serve.mjs";

const kRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const kBuild = process.env.KALVO_WASM_BUILD ?? join(kRoot, "build/wasm");
export const kSite = join(kBuild, "web/site");
export const kSinglePage = join(kBuild, "web/kalvo.html");
export const kTestModule = join(kBuild, "tests/web/kalvo-test.wasm");
export const kTablesModule = join(kBuild, "web/kalvo-tables.wasm");
export const kKeyScriptModule = join(kBuild, "tests/web/kalvo-keyscript.wasm");
export const kCliModule = join(kBuild, "console/kalvo-cli.wasm");
export const kScripts = join(kRoot, "tests/scripts");
export const kUndoScripts = join(kRoot, "tests/undo");
export const kChromium = process.env.CHROMIUM ?? "/usr/bin/chromium";

export async function LaunchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), "kalvo-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
    // Beeps start without a click first, as a test presses keys through the module.
    "--autoplay-policy=no-user-gesture-required",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: kChromium, headless: true, args });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    await rm(profile, { recursive: true, force: true });
  };
  return browser;
}

// The site on a free port of 127.0.0.1; returns the server and its address.
export async function StartServer() {
  const server = await ServeSite(kSite, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}
