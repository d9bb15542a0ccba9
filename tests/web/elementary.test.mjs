// The elementary functions built for WebAssembly, run under node's WASI on the
// identity file's arguments (the hard cases among them): every result must
// have the bits of the native build's, which the native tests check against
// mpmath.
import {test} from "node:test";
import assert from "node:assert/strict";
import {closeSync, mkdtempSync, openSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";
import {WASI} from "node:wasi";
import {kBuild} from "./browser.mjs";

const kTests = resolve(dirname(fileURLToPath(import.meta.url)), "../../elementary/tests");

test("elementary-values.wasm gives the identity file's results", () => {
  const module =
    new WebAssembly.Module(readFileSync(join(kBuild, "elementary/tests/elementary-values.wasm")));
  const scratch = mkdtempSync(join(tmpdir(), "kalvo-elementary-"));
  try {
    const outputPath = join(scratch, "output");
    const stdin = openSync(join(kTests, "identity-arguments.txt"), "r");
    const stdout = openSync(outputPath, "w");
    const wasi = new WASI({
      version: "preview1",
      args: ["elementary-values"],
      env: {},
      stdin,
      stdout,
      returnOnExit: true
    });
    const status = wasi.start(new WebAssembly.Instance(module, wasi.getImportObject()));
    closeSync(stdin);
    closeSync(stdout);
    assert.equal(status, 0);
    const expected = readFileSync(join(kTests, "identity-results.txt"), "utf8").split("\n");
    const actual = readFileSync(outputPath, "utf8").split("\n");
    const arguments_ = readFileSync(join(kTests, "identity-arguments.txt"), "utf8").split("\n");
    const differences = expected.flatMap(
      (line, i) => (line === actual[i] ? [] : [`${arguments_[i]}: ${actual[i]}, not ${line}`]));
    assert.deepEqual(differences.slice(0, 20), []);
    assert.equal(actual.length, expected.length);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});
