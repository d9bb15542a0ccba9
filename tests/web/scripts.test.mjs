// The shared key scripts through the page in Chromium, and the shared and the
// page's own keyboard pairs as real key events.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { LaunchBrowser, StartServer, kScripts } from "./browser.mjs";
import { LoadFresh, OpenPage, RunScript } from "./driver.mjs";

const scripts = readdirSync(kScripts)
  .filter((name) => name.endsWith(".keys"))
  .sort();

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

async function Run(text) {
  await LoadFresh(page, url);
  const output = await RunScript(page, text);
  assert.deepEqual(page.kalvoErrors, []);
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

for (const [what, file] of [
  ["shared keyboard pairs", join(kScripts, "keyboard.pairs")],
  ["the key table's pairs", join(kScripts, "typed-keys.pairs")],
  ["the page's keyboard pairs", new URL("keyboard.pairs", import.meta.url)],
]) {
  describe(what, () => {
    for (const [keys, tokens] of ReadPairs(file)) {
      test(keys.trim(), async () => {
        assert.equal(await Run(keys), await Run(tokens), `keys: ${keys}| ${tokens}`);
      });
    }
  });
}
