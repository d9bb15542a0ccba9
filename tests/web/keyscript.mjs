// The key-script library built for WebAssembly (kalvo-keyscript.wasm), run in
// node: reads scripts into presses and writes transcript lines with the very
// code kalvo-cli uses, so that the page's output can be compared byte for byte.
import {readFileSync} from "node:fs";
import {WASI} from "node:wasi";
import {kKeyScriptModule} from "./browser.mjs";

export const KeyKind = {
  Button: 0,
  Command: 1,
  Host: 2
};

// The C++ library links libc's WASI imports, though it reads and writes no file.
const wasi = new WASI({ version: "preview1", args: [], env: {} });
const instance = new WebAssembly.Instance(
  new WebAssembly.Module(readFileSync(kKeyScriptModule)),
  wasi.getImportObject(),
);
wasi.initialize(instance);
const lib = instance.exports;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

function Write(text) {
  const buffer = new Uint8Array(lib.memory.buffer, lib.TextBuffer(), lib.TextBufferSize());
  const { read, written } = encoder.encodeInto(text, buffer);
  if (read < text.length) throw new Error("text too long for the key-script module");
  return written;
}

function Read(length) {
  return decoder.decode(new Uint8Array(lib.memory.buffer, lib.TextBuffer(), length));
}

// The presses of a script's text: {kind, code, token}; throws on a bad token.
export function ReadScript(text) {
  const count = lib.ReadScript(Write(text));
  if (count < 0) throw new Error(`bad key token at position ${- count} in: ${text}`);
  return Array.from({ length: count }, (_, i) => ({
    kind: lib.PressKind(i),
    code: lib.PressCode(i),
    token: Read(lib.PressToken(i)),
  }));
}

// texts: field id → text.
export function FormatFields(texts) {
  lib.ClearFields();
  for (const [field, text] of texts)
    lib.SetField(field, Write(text));
  return Read(lib.WriteFields());
}

// The LogicalKey of a shared key name (without "key:"), or -1.
export const SharedKeyNamed = (name) => lib.SharedKeyNamed(Write(name));

export const FormatBeep = (frequency, milliseconds) => Read(lib.WriteBeep(frequency, milliseconds));
export const FormatWarning = (text) => Read(lib.WriteWarning(Write(text)));
export const FormatAbout = () => Read(lib.WriteAbout());
export const FormatClose = () => Read(lib.WriteClose());
