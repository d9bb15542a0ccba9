// The web page's host: performs the host operations on the keypad window that
// make-page.mjs rendered from the layout tables, and turns clicks,
// keys and the clipboard into command codes.
import {LoadCalculator, kTypedKey} from "./kalvo-module.js";

// Presses that come faster are written to the memory together.
const kMemoryWriteDelayMs = 250;
const kMemoryKey = "kalvo-state";
const kBadMemoryKey = "kalvo-state.bad";

const keypadWindow = document.getElementById("window");
const memoryNote = document.getElementById("memory-note");
const tape = document.getElementById("tape");
const tapeLines = document.getElementById("tape-lines");
const tapeToggle = document.getElementById("tape-toggle");
const keypad = document.getElementById("keypad");
const ended = document.getElementById("ended");
const warning = document.getElementById("warning");
const warningText = document.getElementById("warning-text");
const about = document.getElementById("about");
const keyHelp = document.getElementById("keys");
// Field id → its <output>.
const fields = new Map([...keypad.querySelectorAll("output[id^=field-]")].map(
  (output) => [Number(output.id.slice(6)), output]));
// From the layout tables, written into the page by make-page.mjs: the key
// map (in LogicalKey order, each key's KeyboardEvent.code and its command;
// the letters count only with Alt held down), the host's own commands and X's
// field.
const tables = JSON.parse(document.getElementById("page-tables").textContent);
const keyCodes = tables.keyMap.map((binding) => binding.key);
let calculator = null;
let audio = null;
let memoryOn = true;
let memoryTimer = 0;
// What the page's first start recalls: the memory, read while the module
// compiles, unless ?fresh. "Start Kalvo again" after exit starts fresh.
let memoryAtStart = null;

// The About box is wider than the keypad: its width in em (and one for its
// frame) keeps it inside a narrow viewport. The dialog units are those that
// kalvo-units.js measured, whose SetPageSize sizes the page.
function SetAboutWidth() {
  const unitWidth = parseFloat(document.documentElement.style.getPropertyValue("--du-x"));
  const aboutWidth =
    parseFloat(document.getElementById("about-client").style.getPropertyValue("--w"));
  about.style.setProperty("--about-em-w", aboutWidth * unitWidth + 1);
}

const host = {
  // Shown and read without the blanks that pad the text.
  HostSetFieldText(field, text) {
    const output = fields.get(field);
    if (output) output.value = text.trim();
  },
  HostShowWarning(text) {
    warningText.textContent = text;
    warning.showModal();
  },
  HostBeep(frequency, milliseconds) {
    audio ??= new AudioContext();
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = frequency;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    const start = audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + milliseconds / 1000);
  },
  HostOpenAbout() { about.showModal(); },
  HostCloseWindow() {
    keypadWindow.hidden = true;
    ended.hidden = false;
    document.getElementById("restart").focus();
  },
};

function Running() { return !keypadWindow.hidden && !warning.open && !about.open && !keyHelp.open; }

// Says once, under the window, what went wrong with the memory.
function SayOfMemory(text) {
  memoryNote.textContent = text;
  memoryNote.hidden = false;
}

// Writes the memory when it changed; a storage that refuses turns it off.
function WriteMemory() {
  clearTimeout(memoryTimer);
  memoryTimer = 0;
  const text = memoryOn ? calculator.KeepMemory() : null;
  if (text === null) return;
  try {
    localStorage.setItem(kMemoryKey, text);
  } catch (error) {
    memoryOn = false;
    SayOfMemory(`Memory is off: the browser keeps no data for this page (${error.message}).`);
  }
}

function MemoryChanged() {
  if (memoryOn && memoryTimer === 0) memoryTimer = setTimeout(WriteMemory, kMemoryWriteDelayMs);
}

// The memory kept in localStorage, or null; a storage that refuses turns the
// memory off.
function ReadMemory() {
  try {
    return localStorage.getItem(kMemoryKey);
  } catch (error) {
    memoryOn = false;
    SayOfMemory(`Memory is off: the browser keeps no data for this page (${error.message}).`);
    return null;
  }
}

// The memory's text back in the calculator; one not to be trusted is set
// aside under kBadMemoryKey.
function RecallMemory(text) {
  if (text === null) return;
  const why = calculator.RecallMemory(text);
  if (why === null) return;
  try {
    localStorage.setItem(kBadMemoryKey, text);
  } catch {
    // the note still says it
  }
  SayOfMemory(`The memory this browser kept could not be used (${
    why}): Kalvo starts afresh and keeps it as ${kBadMemoryKey}.`);
}

// A fresh window: empty fields, then the calculator's start-up and its
// memory, written back a little later with the presses (the first press
// need not wait for it).
function Start() {
  for (const output of fields.values())
    output.value = "";
  ended.hidden = true;
  keypadWindow.hidden = false;
  calculator.StartCalculator();
  RecallMemory(memoryAtStart);
  memoryAtStart = null;
  ShowTapeLines();
  MemoryChanged();
}

// The tape's lines, the last in sight.
function ShowTapeLines() {
  if (tape.hidden) return;
  tapeLines.replaceChildren(...calculator.TapeLines().map((line) => {
    const item = document.createElement("li");
    item.textContent = line;
    return item;
  }));
  tapeLines.scrollTop = tapeLines.scrollHeight;
}

// The keypad makes room for the tape beside it, and takes it back.
function ShowTape(shown) {
  tape.hidden = !shown;
  tapeToggle.setAttribute("aria-expanded", String(shown));
  document.documentElement.style.removeProperty("--page-em-w");
  document.documentElement.style.removeProperty("--page-em-h");
  SetPageSize();
  ShowTapeLines();
}

function CopyTape() {
  navigator.clipboard.writeText(calculator.TapeKeyScript())
    .catch((error) => { SayOfMemory(`The tape could not be copied: ${error.message}`); });
}

function Press(code) {
  if (code === tables.hostCommands.tape) return ShowTape(tape.hidden);
  if (code === tables.hostCommands.copyTape) return CopyTape();
  calculator.PressCommand(code);
  ShowTapeLines();
  MemoryChanged();
}

// The first of the letters that count with Alt.
function FirstAltKey() { return keyCodes.findIndex((code) => code.startsWith("Key")); }

// The LogicalKey of a key event, or -1.
function LogicalKeyOf(event) {
  if (event.ctrlKey || event.metaKey) return -1;
  if (event.altKey) {
    const key = keyCodes.indexOf(event.code, FirstAltKey());
    return event.shiftKey ? -1 : key;
  }
  if (event.code === "NumpadEnter") return keyCodes.indexOf("Enter");
  const key = keyCodes.indexOf(event.code);
  // Keypad digits count with Num Lock on, when they type their digit.
  const digit = /^Numpad([0-9])$/.exec(event.code);
  if (key >= 0 && digit) return event.key === digit[1] ? key : -1;
  if (key >= 0 && key < FirstAltKey()) return key;
  return calculator.KeypadKeyForCharacter(event.key);
}

// The key table's name of a key event ("s", "F1", "Ctrl+Shift+Z", "Alt+T"), or "".
function TypedKeyNameOf(event) {
  if (event.altKey) {
    const letter = /^Key([A-Z])$/.exec(event.code);
    const alone = !event.ctrlKey && !event.metaKey && !event.shiftKey;
    return letter && alone ? `Alt+${letter[1]}` : "";
  }
  if (event.ctrlKey || event.metaKey) {
    const letter = /^Key([A-Z])$/.exec(event.code);
    return letter ? `Ctrl+${event.shiftKey ? "Shift+" : ""}${letter[1]}` : "";
  }
  if (event.key === " ") return "Space";
  if (event.key === "Tab") return event.shiftKey ? "Shift+Tab" : "Tab";
  return event.key === "F1" || event.key.length === 1 ? event.key : "";
}

function OnKeyDown(event) {
  if (event.key === "F1") event.preventDefault(); // the browser's help, over any dialog
  if (!Running()) return;
  const key = LogicalKeyOf(event);
  if (key >= 0) {
    // Enter is the calculator's "enter" even on a focused button, which
    // would otherwise be clicked.
    event.preventDefault();
    Press(tables.keyMap[key].code);
    return;
  }
  const name = TypedKeyNameOf(event);
  if (!name) return;
  // The browser's own keys (its undo of the page's text among them) must not
  // run on a key the page takes.
  switch (calculator.PressTypedKey(name)) {
  case kTypedKey.Done:
    event.preventDefault();
    ShowTapeLines();
    MemoryChanged();
    break;
  case kTypedKey.KeyHelp:
    event.preventDefault();
    keyHelp.showModal();
    break;
  case kTypedKey.Tape:
    event.preventDefault();
    ShowTape(tape.hidden);
    break;
  case kTypedKey.CopyTape:
    event.preventDefault();
    CopyTape();
    break;
  }
}

function OnClick(event) {
  const button = event.target.closest("button[data-code]");
  if (button && Running()) Press(Number(button.dataset.code));
}

// With nothing selected, copying takes X's text.
function OnCopy(event) {
  const selection = document.getSelection();
  if (keypadWindow.hidden || (selection && !selection.isCollapsed)) return;
  event.clipboardData.setData("text/plain", calculator.CopiedText(fields.get(tables.xField).value));
  event.preventDefault();
}

function OnPaste(event) {
  if (!Running()) return;
  event.preventDefault();
  calculator.PasteNumber(event.clipboardData.getData("text/plain"));
  ShowTapeLines();
  MemoryChanged();
}

// The served page keeps its files for starting offline; the single-file page
// has them all inside.
function KeepForOffline() {
  if (document.getElementById("kalvo-wasm") || !("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("kalvo-worker.js")
    .catch((error) => console.warn(`Kalvo works online only: ${error}`));
}

async function Main() {
  SetAboutWidth();
  if (!new URLSearchParams(location.search).has("fresh")) memoryAtStart = ReadMemory();
  calculator = await LoadCalculator(window.kalvoModule, host);
  keypad.addEventListener("click", OnClick);
  document.addEventListener("keydown", OnKeyDown);
  document.addEventListener("copy", OnCopy);
  document.addEventListener("paste", OnPaste);
  document.getElementById("restart").addEventListener("click", Start);
  tapeToggle.addEventListener("click", () => ShowTape(tape.hidden));
  document.getElementById("copy-tape").addEventListener("click", CopyTape);
  document.getElementById("afresh").addEventListener("click", () => {
    if (Running()) Press(tables.hostCommands.startAfresh);
  });
  // The memory is written before the page goes, whatever the delay had left.
  addEventListener("pagehide", WriteMemory);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") WriteMemory();
  });
  Start();
  performance.mark("kalvo-interactive");
  KeepForOffline();
}

Main().catch((error) => {
  const failure = document.getElementById("failure");
  failure.textContent = `Kalvo could not start: ${error.message}`;
  failure.hidden = false;
  throw error;
});
