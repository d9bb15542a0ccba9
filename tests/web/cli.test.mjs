// kalvo-cli built for WebAssembly from the same sources, run under node's WASI
// on every shared key script: a numeric difference of the WebAssembly build
// (its libc and libm) shows here, apart from the page.
import {test} from "node:test";
import assert from "node:assert/strict";
import {closeSync, mkdtempSync, openSync, readdirSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {WASI} from "node:wasi";
import {kCliModule, kScripts} from "./browser.mjs";

const cli = new WebAssembly.Module(readFileSync(kCliModule));
const scratch = mkdtempSync(join(tmpdir(), "kalvo-cli-wasm-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

// kalvo-cli.wasm with `keysPath` as its standard input: its exit code and output.
function RunCli(keysPath) {
  const outputPath = join(scratch, "output");
  const stdin = openSync(keysPath, "r");
  const stdout = openSync(outputPath, "w");
  try {
    const wasi = new WASI(
      { version: "preview1", args: ["kalvo-cli"], env: {}, stdin, stdout, returnOnExit: true });
    const status = wasi.start(new WebAssembly.Instance(cli, wasi.getImportObject()));
    return { status, output: readFileSync(outputPath, "utf8") };
  } finally {
    // kalvo-cli closes its standard streams itself, to see the last write's error.
    for (const descriptor of [stdin, stdout]) {
      try {
        closeSync(descriptor);
      } catch (error) {
        if (error.code !== "EBADF") throw error;
      }
    }
  }
}

for (const name of readdirSync(kScripts).filter((file) => file.endsWith(".keys")).sort()) {
  test(`kalvo-cli.wasm ${name}`, () => {
    const keysPath = join(kScripts, name);
    const expected = readFileSync(keysPath.replace(/\.keys$/, ".expected"), "utf8");
    const { status, output } = RunCli(keysPath);
    assert.equal(status, 0);
    assert.equal(output, expected, `keys:\n${readFileSync(keysPath, "utf8")}`);
  });
}
