// kalvo-cli built for WebAssembly from the same sources, run under node's WASI
// on every shared key script: a numeric difference of the WebAssembly build
// (its libc and libm) shows here, apart from the page.
import {test} from "node:test";
import assert from "node:assert/strict";
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {kScripts} from "./browser.mjs";
import {RunKalvoCli} from "./reference.mjs";

for (const name of readdirSync(kScripts).filter((file) => file.endsWith(".keys")).sort()) {
  test(`kalvo-cli.wasm ${name}`, () => {
    const keysPath = join(kScripts, name);
    const expected = readFileSync(keysPath.replace(/\.keys$/, ".expected"), "utf8");
    const { status, output } = RunKalvoCli(readFileSync(keysPath, "utf8"));
    assert.equal(status, 0);
    assert.equal(output, expected, `keys:\n${readFileSync(keysPath, "utf8")}`);
  });
}
