// The page as an installable web app: its manifest and icons, and the service
// worker that lets it start with the network off after one visit; the
// single-file page is no web app. And the server's one line on a busy port.
import {after, before, test} from "node:test";
import assert from "node:assert/strict";
import {spawnSync} from "node:child_process";
import {readFileSync} from "node:fs";
import {createServer} from "node:net";
import {fileURLToPath} from "node:url";
import {LaunchBrowser, StartServer, kSinglePage, kSite} from "./browser.mjs";
import {ReadFields} from "./driver.mjs";

const kServe = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));
const ID_FIELD_X = 1201;
const kTwoEnterThreePlus = [1030, 1016, 1031, 1024]; // the buttons "2", "enter", "3", "+"

let browser, server, url, page;
before(async () => {
  browser = await LaunchBrowser();
  ({ server, url } = await StartServer());
  page = await browser.newPage();
});
after(async () => {
  await browser?.close();
  server?.close();
});

const Interactive = () =>
  page.waitForFunction(() => performance.getEntriesByName("kalvo-interactive").length > 0);

test("the manifest names the page and its icons in their sizes", async () => {
  await page.goto(url);
  await Interactive();
  const { manifest, icons } = await page.evaluate(async () => {
    const link = document.querySelector("link[rel=\"manifest\"]");
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode();
      icons.push({ sizes: icon.sizes, width: image.naturalWidth, height: image.naturalHeight });
    }
    return { manifest, icons };
  });
  assert.equal(manifest.name, "Kalvo");
  assert.equal(manifest.display, "standalone");
  assert.equal(new URL(manifest.start_url, url).href, url);
  for (const icon of icons.filter((icon) => icon.sizes !== "any"))
    assert.equal(`${icon.width}x${icon.height}`, icon.sizes);
  assert.ok(icons.some((icon) => icon.sizes === "512x512"));
});

// The page in the hands of its service worker. A page whose navigation came
// while the first visit's worker was installing, and which the worker's claim
// missed, is in its hands from its next load.
async function Controlled() {
  await page.evaluate(() => navigator.serviceWorker.ready);
  if (await page.evaluate(() => navigator.serviceWorker.controller === null)) {
    await page.reload();
    await Interactive();
  }
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

test("Chromium finds the page installable", async () => {
  await page.goto(url);
  await Interactive();
  await Controlled();
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  await session.detach();
  assert.deepEqual(installabilityErrors, []);
});

test("after one visit the page starts and computes with the network off", async () => {
  await page.goto(url);
  await Interactive();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await new Promise((done) => {
    server.close(done);
    server.closeAllConnections();
  });
  server = undefined;
  await page.setOfflineMode(true);
  await page.reload();
  await Interactive();
  for (const code of kTwoEnterThreePlus)
    await page.click(`button[data-code="${code}"]`);
  assert.equal((await ReadFields(page)).get(ID_FIELD_X).trim(), "5.0000");
});

test("the single-file page is no web app", () => {
  const html = readFileSync(kSinglePage, "utf8");
  assert.doesNotMatch(html, /rel="manifest"/);
  assert.match(html, /id="kalvo-wasm"/); // which keeps the page from registering the worker
});

test("a busy port is one line naming the way to choose another", async () => {
  const holder = createServer();
  await new Promise((done) => holder.listen(0, "127.0.0.1", done));
  try {
    const run = spawnSync(
      process.execPath, [kServe, kSite, String(holder.address().port)], { encoding: "utf8" });
    assert.equal(run.status, 1);
    assert.equal(run.stdout, "");
    assert.match(
      run.stderr, /^serve\.mjs: port \d+ is in use; choose another with KALVO_PORT=N [^\n]*\n$/);
  } finally {
    holder.close();
  }
});
