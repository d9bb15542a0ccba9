// The shared key scripts through the page in Chromium, and the shared and the
// page's own keyboard pairs as real key events against kalvo-cli.
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {LaunchBrowser, StartServer, kScripts} from "./browser.mjs";
import {OpenPage, PageSession, RunSession} from "./driver.mjs";
import {RunKalvoCli} from "./reference.mjs";

const scripts = readdirSync(kScripts).filter((name) => name.endsWith(".keys")).sort();

function ReadPairs(path) {
  return readFileSync(path, "utf8")
    .split("\n")
    .filter((line) => line.trim() !== "" && !line.startsWith("#"))
    .map((line) => line.split("|"));
}

let browser, server, url, page;
before(async () => {
  browser = await LaunchBrowser();
  ({ server, url } = await StartServer());
  page = await OpenPage(browser, url);
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The keys through a fresh page.
async function Run(text) {
  const session = new PageSession(page);
  await session.Start(url);
  const output = await RunSession(session, text);
  assert.deepEqual(page.kalvoErrors, []);
  return output;
}

// The keys through kalvo-cli, which must succeed.
function Reference(text) {
  const { status, output } = RunKalvoCli(text);
  assert.equal(status, 0, `kalvo-cli failed on ${text}`);
  return output;
}

describe("key scripts through the page", () => {
  for (const name of scripts) {
    test(name, async () => {
      const keys = readFileSync(join(kScripts, name), "utf8");
      const expected = readFileSync(join(kScripts, name.replace(/\.keys$/, ".expected")), "utf8");
      assert.equal(await Run(keys), expected, `keys:\n${keys}`);
    });
  }
});

for (const [what, file] of [["shared keyboard pairs", join(kScripts, "keyboard.pairs")],
       ["the key table's pairs", join(kScripts, "typed-keys.pairs")],
       ["the page's keyboard pairs", new URL("keyboard.pairs", import.meta.url)],
]) {
  describe(what, () => {
    for (const [keys, tokens] of ReadPairs(file)) {
      test(keys.trim(), async () => {
        assert.equal(await Run(keys), Reference(tokens), `keys: ${keys}| ${tokens}`);
      });
    }
  });
}
