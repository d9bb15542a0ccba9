// kalvo-cli.wasm, the web tests' reference: built from the same sources as
// kalvo-cli, run under node's WASI with the keys on its standard input.
import {closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {WASI} from "node:wasi";
import {kCliModule} from "./browser.mjs";

const cli = new WebAssembly.Module(readFileSync(kCliModule));
const scratch = mkdtempSync(join(tmpdir(), "kalvo-cli-wasm-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

// kalvo-cli.wasm with `keys` as its standard input: its exit code and output.
export function RunKalvoCli(keys) {
  const inputPath = join(scratch, "input");
  const outputPath = join(scratch, "output");
  writeFileSync(inputPath, keys);
  const stdin = openSync(inputPath, "r");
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
