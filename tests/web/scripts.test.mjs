// The shared key scripts through the page in Chromium, and the shared and the
// page's own keyboard pairs as real key events against kalvo-cli.
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {LaunchBrowser, StartServer, kScripts, kUndoScripts} from "./browser.mjs";
import {OpenPage, PageSession, RunSession} from "./driver.mjs";
import {RunKalvoCli} from "./reference.mjs";

const KeyFiles = (folder) => readdirSync(folder).filter((name) => name.endsWith(".keys")).sort();

function ReadPairs(path) {
  return readFileSync(path, "utf8")
    .split("\n")
    .filter((line) => line.trim() !== "" && !line.startsWith("#"))
    .map((line) => line.split("|"));
}

// The sessions run side by side, each on a page of its own browser context,
// whose storage (the calculator's memory) no other page shares: the suites
// all at once, a test waiting for a page when all are busy.
const kPages = 4;

let browser, server, url;
const freePages = [];
const waitingForPage = [];
before(async () => {
  browser = await LaunchBrowser();
  ({ server, url } = await StartServer());
  for (let i = 0; i < kPages; ++i)
    freePages.push(await OpenPage(await browser.createBrowserContext(), url));
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The keys through a fresh page.
async function Run(text) {
  const page = freePages.pop() ?? (await new Promise((take) => waitingForPage.push(take)));
  try {
    const session = new PageSession(page);
    await session.Start(url);
    const output = await RunSession(session, text);
    assert.deepEqual(page.kalvoErrors, []);
    return output;
  } finally {
    const next = waitingForPage.shift();
    if (next)
      next(page);
    else
      freePages.push(page);
  }
}

// The keys through kalvo-cli, which must succeed.
function Reference(text) {
  const { status, output } = RunKalvoCli(text);
  assert.equal(status, 0, `kalvo-cli failed on ${text}`);
  return output;
}

describe("the scripts and pairs through the page", { concurrency: true }, () => {
  for (const [what, folder] of [["key scripts through the page", kScripts],
         ["undo scripts through the page", kUndoScripts],
  ]) {
    describe(what, { concurrency: true }, () => {
      for (const name of KeyFiles(folder)) {
        test(name, async () => {
          const keys = readFileSync(join(folder, name), "utf8");
          const expected = readFileSync(join(folder, name.replace(/\.keys$/, ".expected")), "utf8");
          assert.equal(await Run(keys), expected, `keys:\n${keys}`);
        });
      }
    });
  }

  for (const [what, file] of [["shared keyboard pairs", join(kScripts, "keyboard.pairs")],
         ["the key table's pairs", join(kScripts, "typed-keys.pairs")],
         ["the page's keyboard pairs", new URL("keyboard.pairs", import.meta.url)],
  ]) {
    describe(what, { concurrency: true }, () => {
      for (const [keys, tokens] of ReadPairs(file)) {
        test(keys.trim(), async () => {
          assert.equal(await Run(keys), Reference(tokens), `keys: ${keys}| ${tokens}`);
        });
      }
    });
  }
});
