// Loads the calculator's WebAssembly module. The module imports the five host
// operations from "host" and nothing else that it calls; any WASI function
// that libc names gets a stub that throws, so that a call would show.

const kWasiModule = "wasi_snapshot_preview1";

function TrapStub(name) {
  return () => { throw new Error(`the calculator called ${kWasiModule}.${name}`); };
}

// `source`: the compiled module or the module's bytes, or a promise of
// either. `host`: the host operations by name, each taking the module's
// numbers and texts as JavaScript values. Returns the module's exports and
// text helpers.
export async function LoadCalculator(source, host) {
  const given = await source;
  const compiled = given instanceof WebAssembly.Module ? given : await WebAssembly.compile(given);
  let calculator = null;
  const text = (pointer) => calculator.ReadText(pointer);
  const imports = {
    host: {
      HostSetFieldText: (field, pointer) => host.HostSetFieldText(field, text(pointer)),
      HostShowWarning: (pointer) => host.HostShowWarning(text(pointer)),
      HostBeep: (frequency, milliseconds) => host.HostBeep(frequency, milliseconds),
      HostOpenAbout: () => host.HostOpenAbout(),
      HostCloseWindow: () => host.HostCloseWindow(),
    },
    [kWasiModule]: {},
  };
  for (const { module, name } of WebAssembly.Module.imports(compiled))
    if (module === kWasiModule) imports[kWasiModule][name] = TrapStub(name);
  const instance = await WebAssembly.instantiate(compiled, imports);
  calculator = new Calculator(instance.exports);
  return calculator;
}

// What PressTypedKey reports: the browser acts on the key (it is none of the
// table's, or copy, paste or a focus key), the key is done, or the page shows
// the key help, shows or hides the tape, or copies the tape as keys.
export const kTypedKey = {
  BrowsersOwn: 0,
  Done: 1,
  KeyHelp: 2,
  Tape: 3,
  CopyTape: 4
};

const decoder = new TextDecoder();
const encoder = new TextEncoder();

class Calculator {
  constructor(exports) {
    this.exports = exports;
    exports._initialize();
    this.buffer = exports.TextBuffer();
    this.bufferSize = exports.TextBufferSize();
  }

  bytes(pointer, length) { return new Uint8Array(this.exports.memory.buffer, pointer, length); }

  // A NUL-terminated UTF-8 text in the module's memory.
  ReadText(pointer) {
    const memory = new Uint8Array(this.exports.memory.buffer);
    let end = pointer;
    while (memory[end] !== 0)
      ++end;
    return decoder.decode(memory.subarray(pointer, end));
  }

  // The first `length` bytes of the text buffer.
  ReadBuffer(length) { return decoder.decode(this.bytes(this.buffer, length)); }

  // Writes `text` into the text buffer; returns its length in bytes, or one
  // more than the buffer holds when it does not fit.
  WriteBuffer(text) {
    const { read, written } = encoder.encodeInto(text, this.bytes(this.buffer, this.bufferSize));
    return read < text.length ? this.bufferSize + 1 : written;
  }

  StartCalculator() { this.exports.StartCalculator(); }

  PressCommand(code) { return this.exports.PressCommand(code) !== 0; }

  // The LogicalKey index of the main keyboard's character, or -1.
  KeypadKeyForCharacter(character) {
    return character.length === 1 ? this.exports.KeypadKeyForCharacter(character.charCodeAt(0))
                                  : -1;
  }

  // Presses what a key of the key table runs now, by its name there.
  // Returns kTypedKey.BrowsersOwn, .Done, .KeyHelp, .Tape or .CopyTape.
  PressTypedKey(name) { return this.exports.PressTypedKey(this.WriteBuffer(name)); }

  CopiedText(fieldText) {
    return this.ReadBuffer(this.exports.CopiedText(this.WriteBuffer(fieldText)));
  }

  // Types the number, or beeps and changes nothing; reports which.
  PasteNumber(text) { return this.exports.PasteNumber(this.WriteBuffer(text)) !== 0; }

  // The memory's text when the state changed since it was last taken, or null.
  KeepMemory() {
    const length = this.exports.KeepMemory();
    return length === 0 ? null : decoder.decode(this.bytes(this.exports.MemoryText(), length));
  }

  // The tape's lines as its panel shows them.
  TapeLines() {
    const length = this.exports.TapeLines();
    const text = decoder.decode(this.bytes(this.exports.TapeText(), length));
    return text === "" ? [] : text.slice(0, -1).split("\n");
  }

  // The tape as keys for kalvo-cli.
  TapeKeyScript() {
    const length = this.exports.TapeKeyScript();
    return decoder.decode(this.bytes(this.exports.TapeText(), length));
  }

  // Makes the memory text the state; returns null, or why it was not taken.
  RecallMemory(text) {
    const bytes = encoder.encode(text);
    this.bytes(this.exports.MemoryRoom(bytes.length), bytes.length).set(bytes);
    const length = this.exports.RecallMemory();
    return length === 0 ? null : this.ReadBuffer(length);
  }
}
