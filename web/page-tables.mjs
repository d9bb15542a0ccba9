// Reads the page's tables from kalvo-tables.wasm, the module that only the
// build and the tests run: { layout, keyHelp } as its exports describe them.
import {readFileSync} from "node:fs";

export async function ReadPageTables(path) {
  const { instance } = await WebAssembly.instantiate(readFileSync(path), {});
  const tables = instance.exports;
  tables._initialize();
  const describe = (name) => {
    const length = tables[name]();
    return JSON.parse(
      new TextDecoder().decode(new Uint8Array(tables.memory.buffer, tables.TextBuffer(), length)));
  };
  // layout: { title, font, window, fields, labels, buttons, shiftedCaptions,
  // about, keyMap, hostCommands }; keyHelp: { title, note, lines: [{ keys,
  // meaning, hostAction, command }] }
  return { layout: describe("DescribeLayout"), keyHelp: describe("DescribeKeyHelp") };
}
