#!/usr/bin/env node
// kalvo-cli.wasm as a program, under node's WASI: its arguments are this
// process's, and its standard input and output go through files, since node's
// pipes may refuse a write (EAGAIN) that a program's output would see as failed.
import {closeSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {WASI} from "node:wasi";
import {kCliModule} from "./browser.mjs";

const scratch = mkdtempSync(join(tmpdir(), "kalvo-cli-wasm-"));
try {
  writeFileSync(join(scratch, "input"), readFileSync("/dev/stdin")); // opened blocking
  const stdin = openSync(join(scratch, "input"), "r");
  const stdout = openSync(join(scratch, "output"), "w");
  const wasi = new WASI({
    version: "preview1",
    args: ["kalvo-cli", ...process.argv.slice(2)],
    env: {},
    stdin,
    stdout,
    returnOnExit: true,
  });
  const module = new WebAssembly.Module(readFileSync(kCliModule));
  process.exitCode = wasi.start(new WebAssembly.Instance(module, wasi.getImportObject()));
  for (const descriptor of [stdin, stdout]) {
    try {
      closeSync(descriptor); // kalvo-cli may have closed it already
    } catch (error) {
      if (error.code !== "EBADF") throw error;
    }
  }
  process.stdout.write(readFileSync(join(scratch, "output")));
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
