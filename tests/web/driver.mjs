// Drives the page in Chromium as a user would and prints what kalvo-cli
// prints for the same keys: primary captions are clicks on their buttons,
// shifted captions and @N go to the module as command codes (as the Wine
// driver posts them), "key:NAME" tokens are key events. An About box or
// warning that opens is closed with its OK button.
import {
  FormatAbout,
  FormatBeep,
  FormatClose,
  FormatFields,
  FormatWarning,
  KeyKind,
  ReadScript,
  SharedKeyNamed,
} from "./keyscript.mjs";
import {ReadPageTables} from "../../web/page-tables.mjs";
import {kTablesModule} from "./browser.mjs";

// What the tests watch, installed before the page's own script runs: the
// module's exports, the field texts it writes (padded, as kalvo-cli prints
// them), the tones started through Web Audio, and the dialogs opened.
function Observe() {
  window.kalvoEvents = [];
  window.kalvoFieldTexts = {};
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = async function(...args) {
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
  HTMLDialogElement.prototype.showModal = function() {
    window.kalvoEvents.push({ dialog: this.id, text: this.querySelector("p")?.textContent ?? "" });
    return showModal.call(this);
  };
}

// Loads the page with the observers; `module` replaces kalvo.wasm's bytes.
// Every load starts with no memory from the last unless `keepMemory`.
export async function OpenPage(browser, url, {module, keepMemory = false} = {}) {
  const page = await browser.newPage();
  // Every load from the server, as the tests expect it; offline.test.mjs tests the worker.
  await page.setBypassServiceWorker(true);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.kalvoErrors = errors;
  await page.evaluateOnNewDocument(Observe);
  if (!keepMemory) await page.evaluateOnNewDocument(() => localStorage.clear());
  if (module) {
    await page.setRequestInterception(true);
    page.on(
      "request",
      (request) =>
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

const kModifierNames = {
  Ctrl: "Control"
};

// A "key:NAME" token as a real key event: a shared key name as the page's key
// map names its key (KeyboardEvent.code, a letter with Alt held down); one
// character, typed as puppeteer's US layout types it; any other name is a
// KeyboardEvent.code name or a letter, "Alt+", "Shift+" and "Ctrl+" holding
// those keys.
export async function PressKeyToken(page, token) {
  const name = token.slice("key:".length);
  const shared = SharedKeyNamed(name);
  let parts = name.split("+");
  if (shared >= 0) {
    const code = (await DescribeLayout()).keyMap[shared].key;
    const digit = /^Numpad([0-9])$/.exec(code);
    if (digit) return PressNumpadDigit(page, digit[1]);
    parts = code.startsWith("Key") ? ["Alt", code] : [code];
  } else if (name.length === 1) {
    return page.keyboard.press(name);
  }
  const key = parts.pop();
  for (const modifier of parts)
    await page.keyboard.down(kModifierNames[modifier] ?? modifier);
  await page.keyboard.press(/^[A-Z]$/.test(key) ? `Key${key}` : key);
  for (const modifier of parts.reverse())
    await page.keyboard.up(kModifierNames[modifier] ?? modifier);
}

// The page's calculator in the shape of every host's driver session
// (keyscript/HostSession.h): clicks, command codes, key events, and what
// happened after each, the boxes answered with their OK buttons.
export class PageSession {
  constructor(page) {
    this.page = page;
    this.ended = false;
  }

  // A fresh calculator: the page loaded again.
  Start(url) { return LoadFresh(this.page, url); }
  Running() { return !this.ended; }
  // A real press and release at the button's middle, as page.click makes
  // them, with the button brought into view and found in one step.
  async Click(press) {
    const { x, y } = await this.page.evaluate((code) => {
      const button = document.querySelector(`button[data-code="${code}"]`);
      button.scrollIntoView({ block: "nearest", inline: "nearest" });
      const box = button.getBoundingClientRect();
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }, press.code);
    await this.page.mouse.click(x, y);
  }
  SendCode(press) {
    return this.page.evaluate((code) => window.kalvoExports.PressCommand(code), press.code);
  }
  PressHostKey(press) { return PressKeyToken(this.page, press.token); }

  // Events since the last call, as kalvo-cli's lines.
  async Settle() {
    const { events, ended, boxOpen } = await this.page.evaluate(() => ({
      events: window.kalvoEvents.splice(0),
      ended: document.getElementById("window").hidden,
      boxOpen: document.querySelector("dialog[open]") !== null,
    }));
    let output = "";
    for (const event of events) {
      if (event.beep) {
        output += FormatBeep(...event.beep);
      } else if (event.dialog === "about") {
        output += FormatAbout();
        await this.page.click("#about .dialog-button");
      } else if (event.dialog === "warning") {
        output += FormatWarning(event.text);
        await this.page.click("#warning .dialog-button");
      }
    }
    if (ended) {
      output += FormatClose();
      this.ended = true;
    }
    if (boxOpen || events.some((event) => event.dialog))
      await this.page.waitForFunction(() => !document.querySelector("dialog[open]"));
    return output;
  }

  Fields() { return ReadFields(this.page); }
}

// A script's text through a session that has started; returns the transcript.
export async function RunSession(session, text) {
  let output = "";
  for (const press of ReadScript(text)) {
    if (!session.Running()) break;
    switch (press.kind) {
    case KeyKind.Button:
      await session.Click(press);
      break;
    case KeyKind.Command:
      await session.SendCode(press);
      break;
    case KeyKind.Host:
      await session.PressHostKey(press);
      break;
    }
    output += await session.Settle();
  }
  return output + FormatFields(await session.Fields());
}

// The layout tables and the key help, as the build renders them into the page.
const pageTables = ReadPageTables(kTablesModule);
export const DescribeLayout = async () => (await pageTables).layout;
export const DescribeKeyHelp = async () => (await pageTables).keyHelp;

// The module's field texts, once each field shows its text without padding;
// on a page opened without the observers, the texts shown. Field id → text,
// for every field the page built from the module's layout.
export async function ReadFields(page) {
  const fields = await page.evaluate(
    () => Array.from(document.querySelectorAll("#keypad output[id^='field-']"), (output) => {
      const id = Number(output.id.slice("field-".length));
      const text = window.kalvoFieldTexts ? (window.kalvoFieldTexts[id] ?? "") : output.value;
      return [id, text, output.value];
    }));
  for (const [, text, shown] of fields)
    if (shown !== text.trim()) throw new Error(`a field shows "${shown}" for "${text}"`);
  return new Map(fields.map(([id, text]) => [id, text]));
}

// Runs a script's text on the page's current calculator; returns the transcript.
export function RunScript(page, text) { return RunSession(new PageSession(page), text); }
