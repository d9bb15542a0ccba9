// The web page's host: performs the host operations on the keypad window that
// make-page.mjs rendered from the module's layout tables, and turns clicks,
// keys and the clipboard into command codes.
import {LoadCalculator, kTypedKey} from "./kalvo-module.js";

// Windows computes dialog units from the average width of the letters A to Z
// and a to z, the text of the page's font sample.
const kUnitsPerAverageWidth = 4;
const kUnitsPerHeight = 8;

const keypadWindow = document.getElementById("window");
const keypad = document.getElementById("keypad");
const ended = document.getElementById("ended");
const warning = document.getElementById("warning");
const warningText = document.getElementById("warning-text");
const about = document.getElementById("about");
const keyHelp = document.getElementById("keys");
// Field id → its <output>.
const fields = new Map([...keypad.querySelectorAll("output[id^=field-]")].map(
  (output) => [Number(output.id.slice(6)), output]));
let layout = null;
// KeyboardEvent.code of each LogicalKey, from the module's key map; the
// letters count only with Alt held down.
let keyCodes = [];
let calculator = null;
let audio = null;

// The dialog units of the font the page actually shows, in em, so that the
// window keeps its proportions at every zoom and resolution, and the page's
// size. Measured once, on a sample that the page holds for it, while the
// module compiles.
function SetDialogUnits() {
  const sample = keypad.querySelector(".font-sample");
  const box = sample.getBoundingClientRect();
  const fontSize = parseFloat(getComputedStyle(sample).fontSize);
  const unitWidth = box.width / sample.textContent.length / kUnitsPerAverageWidth / fontSize;
  sample.remove(); // wider than a phone's screen, it would widen the page
  const root = document.documentElement.style;
  root.setProperty("--du-x", `${unitWidth}em`);
  root.setProperty("--du-y", `${box.height / kUnitsPerHeight / fontSize}em`);
  SetPageSize(unitWidth);
}

// The page's size in em, from which the style sheet scales the font, and with
// it every dialog unit, to fill the viewport; measured at the dialog font.
// The About box is wider than the keypad: its width in em (and one for its
// frame) keeps it inside a narrow viewport.
function SetPageSize(unitWidth) {
  const main = document.querySelector("main");
  const box = main.getBoundingClientRect();
  const fontSize = parseFloat(getComputedStyle(main).fontSize);
  const root = document.documentElement.style;
  root.setProperty("--page-em-w", box.width / fontSize);
  root.setProperty("--page-em-h", box.height / fontSize);
  const aboutWidth =
    parseFloat(document.getElementById("about-client").style.getPropertyValue("--w"));
  root.setProperty("--about-em-w", aboutWidth * unitWidth + 1);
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

// A fresh window: empty fields, then the calculator's start-up.
function Start() {
  for (const output of fields.values())
    output.value = "";
  ended.hidden = true;
  keypadWindow.hidden = false;
  calculator.StartCalculator();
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

// The key table's name of a key event ("s", "F1", "Ctrl+Shift+Z"), or "".
function TypedKeyNameOf(event) {
  if (event.altKey) return "";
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
    calculator.PressCommand(layout.keyMap[key].code);
    return;
  }
  const name = TypedKeyNameOf(event);
  if (!name) return;
  switch (calculator.PressTypedKey(name)) {
  case kTypedKey.Done:
    event.preventDefault();
    break;
  case kTypedKey.KeyHelp:
    event.preventDefault();
    keyHelp.showModal();
    break;
  }
}

function OnClick(event) {
  const button = event.target.closest("button[data-code]");
  if (button && Running()) calculator.PressCommand(Number(button.dataset.code));
}

// With nothing selected, copying takes X's text.
function OnCopy(event) {
  const selection = document.getSelection();
  if (keypadWindow.hidden || (selection && !selection.isCollapsed)) return;
  const x = layout.fields.find((field) => field.name === "X");
  event.clipboardData.setData("text/plain", calculator.CopiedText(fields.get(x.id).value));
  event.preventDefault();
}

function OnPaste(event) {
  if (!Running()) return;
  event.preventDefault();
  calculator.PasteNumber(event.clipboardData.getData("text/plain"));
}

// The served page keeps its files for starting offline; the single-file page
// has them all inside.
function KeepForOffline() {
  if (document.getElementById("kalvo-wasm") || !("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("kalvo-worker.js")
    .catch((error) => console.warn(`Kalvo works online only: ${error}`));
}

async function Main() {
  SetDialogUnits();
  calculator = await LoadCalculator(window.kalvoModule, host);
  layout = calculator.Layout();
  keyCodes = layout.keyMap.map((binding) => binding.key);
  keypad.addEventListener("click", OnClick);
  document.addEventListener("keydown", OnKeyDown);
  document.addEventListener("copy", OnCopy);
  document.addEventListener("paste", OnPaste);
  document.getElementById("restart").addEventListener("click", Start);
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
