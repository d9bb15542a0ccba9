// Drives the page in Chromium as a user would and prints what kalvo-cli
// prints for the same keys: primary captions are clicks on their buttons,
// shifted captions and @N go to the module as command codes (as the Wine
// driver posts them), "key:NAME" tokens are key events. An About box or
// warning that opens is closed with its OK button.
import { readFileSync } from "node:fs";
import {
  FormatAbout,
  FormatBeep,
  FormatClose,
  FormatFields,
  FormatWarning,
  KeyKind,
  ReadScript,
  kFieldIds,
} from "./keyscript.mjs";

// What the tests watch, installed before the page's own script runs: the
// module's exports, the field texts it writes (padded, as kalvo-cli prints
// them), the tones started through Web Audio, and the dialogs opened.
function Observe() {
  window.kalvoEvents = [];
  window.kalvoFieldTexts = {};
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async function (...args) {
    const host = args[1]?.host;
    if (host?.HostSetFieldText) {
      const setFieldText = host.HostSetFieldText;
      host.HostSetFieldText = (field, pointer) => {
        const memory = new Uint8Array(window.kalvoExports.memory.buffer);
        const end = memory.indexOf(0, pointer);
        window.kalvoFieldTexts[field] = new TextDecoder().decode(memory.subarray(pointer, end));
        return setFieldText(field, pointer);
      };
    }
    const result = await instantiate.apply(this, args);
    window.kalvoExports = (result.instance ?? result).exports;
    return result;
  };
  const NativeAudioContext = window.AudioContext;
  window.AudioContext = class extends NativeAudioContext {
    createOscillator() {
      const oscillator = super.createOscillator();
      const start = oscillator.start.bind(oscillator);
      const stop = oscillator.stop.bind(oscillator);
      let started = 0;
      oscillator.start = (when = 0) => {
        started = when;
        start(when);
      };
      oscillator.stop = (when = 0) => {
        const milliseconds = Math.round((when - started) * 1000);
        window.kalvoEvents.push({
          beep: [oscillator.frequency.value, milliseconds],
          type: oscillator.type,
          connected: oscillator.numberOfOutputs,
        });
        stop(when);
      };
      return oscillator;
    }
  };
  // A window started again begins with empty fields.
  document.addEventListener(
    "click",
    (event) => {
      if (event.target.id === "restart") window.kalvoFieldTexts = {};
    },
    true,
  );
  const showModal = HTMLDialogElement.prototype.showModal;
  HTMLDialogElement.prototype.showModal = function () {
    window.kalvoEvents.push({ dialog: this.id, text: this.querySelector("p")?.textContent ?? "" });
    return showModal.call(this);
  };
}

// Loads the page with the observers; `module` replaces kalvo.wasm's bytes.
export async function OpenPage(browser, url, { module } = {}) {
  const page = await browser.newPage();
  // Every load from the server, as the tests expect it; offline.test.mjs tests the worker.
  await page.setBypassServiceWorker(true);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.kalvoErrors = errors;
  await page.evaluateOnNewDocument(Observe);
  if (module) {
    await page.setRequestInterception(true);
    page.on("request", (request) =>
      request.url().endsWith("/kalvo.wasm")
        ? request.respond({ status: 200, contentType: "application/wasm", body: module })
        : request.continue(),
    );
  }
  await LoadFresh(page, url);
  return page;
}

export async function LoadFresh(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("kalvo-interactive").length > 0);
}

// Puppeteer's names for the keys of the shared pairs file; other names are
// KeyboardEvent.code names already, or one character, typed as puppeteer's US
// layout types it. "Alt+", "Shift+" and "Ctrl+" hold those keys.
const kSharedKeyNames = {
  Decimal: "NumpadDecimal",
  Add: "NumpadAdd",
  Subtract: "NumpadSubtract",
  Multiply: "NumpadMultiply",
  Divide: "NumpadDivide",
  Return: "Enter",
  Back: "Backspace",
};

// Puppeteer's keyboard layout has the keypad's digits with Num Lock off (End,
// ArrowDown, ...); these are the same keys with Num Lock on, sent as the
// browser's own input events.
async function PressNumpadDigit(page, digit) {
  page.kalvoSession ??= await page.createCDPSession();
  const key = {
    key: digit,
    code: `Numpad${digit}`,
    windowsVirtualKeyCode: 0x60 + Number(digit),
    location: 3,
  };
  await page.kalvoSession.send("Input.dispatchKeyEvent", { type: "keyDown", text: digit, ...key });
  await page.kalvoSession.send("Input.dispatchKeyEvent", { type: "keyUp", ...key });
}

const kModifierNames = { Ctrl: "Control" };

export async function PressKeyToken(page, token) {
  const parts = token.slice("key:".length).split("+");
  let name = parts.pop();
  if (name.length === 1 && parts.length === 0) return page.keyboard.press(name);
  const digit = /^Numpad([0-9])$/.exec(name);
  if (digit && parts.length === 0) return PressNumpadDigit(page, digit[1]);
  name = kSharedKeyNames[name] ?? (/^[A-Z]$/.test(name) ? `Key${name}` : name);
  for (const modifier of parts) await page.keyboard.down(kModifierNames[modifier] ?? modifier);
  await page.keyboard.press(name);
  for (const modifier of parts.reverse()) await page.keyboard.up(kModifierNames[modifier] ?? modifier);
}

async function Press(page, press) {
  switch (press.kind) {
    case KeyKind.Button:
      await page.click(`button[data-code="${press.code}"]`);
      break;
    case KeyKind.Command:
      await page.evaluate((code) => window.kalvoExports.PressCommand(code), press.code);
      break;
    case KeyKind.Host:
      await PressKeyToken(page, press.token);
      break;
  }
}

// Events since the last call, and whether the calculator has ended.
function TakeEvents(page) {
  return page.evaluate(() => ({
    events: window.kalvoEvents.splice(0),
    ended: document.getElementById("window").hidden,
  }));
}

// The module's field texts, once each field shows its text without padding;
// on a page opened without the observers, the texts shown.
export async function ReadFields(page) {
  const fields = await page.evaluate(
    (ids) =>
      ids.map((id) => {
        const shown = document.getElementById(`field-${id}`).value;
        return [window.kalvoFieldTexts ? (window.kalvoFieldTexts[id] ?? "") : shown, shown];
      }),
    kFieldIds,
  );
  for (const [text, shown] of fields)
    if (shown !== text.trim()) throw new Error(`a field shows "${shown}" for "${text}"`);
  return new Map(kFieldIds.map((id, i) => [id, fields[i][0]]));
}

// Runs a script's text on the page's current calculator; returns the transcript.
export async function RunScript(page, text) {
  let output = "";
  for (const press of ReadScript(text)) {
    await Press(page, press);
    const { events, ended } = await TakeEvents(page);
    for (const event of events) {
      if (event.beep) {
        output += FormatBeep(...event.beep);
      } else if (event.dialog === "about") {
        output += FormatAbout();
        await page.click("#about .dialog-button");
      } else if (event.dialog === "warning") {
        output += FormatWarning(event.text);
        await page.click("#warning .dialog-button");
      }
    }
    if (ended) {
      output += FormatClose();
      break;
    }
  }
  await page.waitForFunction(() => !document.querySelector("dialog[open]"));
  return output + FormatFields(await ReadFields(page));
}
