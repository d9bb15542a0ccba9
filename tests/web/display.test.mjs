// The display of the WebAssembly build, whose digits come from its own exact
// method rather than to_chars, against the rules worked out with exact decimal
// arithmetic (tests/display): the same seeds and counts as the native test.
import {test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const reference = join(here, "../display/reference_display.py");

for (const seed of [1, 2]) {
  test(`kalvo-cli.wasm display against exact decimals, seed ${seed}`, () => {
    const report =
      execFileSync("python3", [reference, join(here, "kalvo-cli-wasm.mjs"), String(seed), "2000"], {
        encoding: "utf8",
      });
    assert.match(report, /, 0 differences$/m);
  });
}
