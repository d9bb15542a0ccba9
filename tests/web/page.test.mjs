// The page as a user meets it in Chromium: layout from the shared table,
// captions, the accessibility tree, the About and warning boxes, copy and
// paste, exit and restart, the beep, and the single-file page from the disk.
import { after, before, beforeEach, describe, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { LaunchBrowser, StartServer, kScripts, kSinglePage, kTestModule } from "./browser.mjs";
import { LoadFresh, OpenPage, PressKeyToken, ReadFields, RunScript } from "./driver.mjs";
import { FormatFields } from "./keyscript.mjs";

const ID_EXIT = 1001;
const ID_ALT = 1011;
const ID_7 = 1021;
const ID_5 = 1026;
const ID_ABOUT = 1101;
const kStartUpFields = readFileSync(`${kScripts}/start-up.expected`, "utf8");

let browser, server, url, page;
before(async () => {
  browser = await LaunchBrowser();
  ({ server, url } = await StartServer());
  page = await OpenPage(browser, url);
});
after(async () => {
  await browser?.close();
  server?.close();
});
beforeEach(() => LoadFresh(page, url));

const Fields = async (target = page) => FormatFields(await ReadFields(target));
const Events = () => page.evaluate(() => window.kalvoEvents.splice(0));
const Press = (code) => page.evaluate((c) => window.kalvoExports.PressCommand(c), code);

// The layout table as the module describes it to the page.
function Layout() {
  return page.evaluate(() => {
    const module = window.kalvoExports;
    const length = module.DescribeLayout();
    return JSON.parse(new TextDecoder().decode(new Uint8Array(module.memory.buffer, module.TextBuffer(), length)));
  });
}

// Boxes of `selector`'s elements relative to `client`, in CSS pixels.
function Boxes(selector, client) {
  return page.evaluate(
    (selector, client) => {
      const origin = document.querySelector(client).getBoundingClientRect();
      return [...document.querySelectorAll(selector)].map((element) => {
        const box = element.getBoundingClientRect();
        return {
          text: element.textContent,
          rect: [box.left - origin.left, box.top - origin.top, box.width, box.height],
          fits: element.scrollWidth <= element.clientWidth && element.scrollHeight <= element.clientHeight,
        };
      });
    },
    selector,
    client,
  );
}

// Every control where the table puts it, at one scale per axis; with
// `textOf`, showing that text whole.
async function CheckPlaced(selector, client, controls, size, textOf) {
  const boxes = await Boxes(selector, client);
  const [clientBox] = await Boxes(client, client);
  const scale = [clientBox.rect[2] / size[0], clientBox.rect[3] / size[1]];
  assert.equal(boxes.length, controls.length, selector);
  controls.forEach((control, i) => {
    const expected = control.rect.map((value, axis) => value * scale[axis % 2]);
    boxes[i].rect.forEach((value, axis) =>
      assert.ok(Math.abs(value - expected[axis]) < 1, `${selector} ${i} "${boxes[i].text}": ${boxes[i].rect} ≠ ${expected}`),
    );
    if (textOf) {
      assert.equal(boxes[i].text, textOf(control));
      assert.ok(boxes[i].fits, `"${boxes[i].text}" is clipped`);
    }
  });
}

describe("layout", () => {
  test("the keypad's controls are placed and captioned from the table, none clipped", async () => {
    const layout = await Layout();
    const size = layout.window.rect.slice(2);
    await CheckPlaced("#keypad .key", "#keypad", layout.buttons, size, (button) => button.caption);
    await CheckPlaced("#keypad .shifted", "#keypad", layout.shiftedCaptions, size, (caption) => caption.caption);
    await CheckPlaced("#keypad .label", "#keypad", layout.labels, size, (label) => label.text);
    await CheckPlaced("#keypad .field", "#keypad", layout.fields, size, null);
    assert.equal(await page.title(), layout.title);
  });

  test("the About box shows the table's texts in place, none clipped", async () => {
    const layout = await Layout();
    await Press(ID_ABOUT);
    const about = layout.about;
    const size = about.window.rect.slice(2);
    await CheckPlaced("#about .centred", "#about-client", about.centredTexts, size, (text) => text.text);
    await CheckPlaced("#about .contact", "#about-client", about.contactLines, size, (text) => text.text);
    await CheckPlaced("#about .note", "#about-client", [about.note], size, (note) => note.text);
    await CheckPlaced("#about .dialog-button", "#about-client", [about.okButton], size, (ok) => ok.text);
    const icon = await page.$eval("#about .icon", (image) => [image.complete, image.naturalWidth]);
    assert.deepEqual(icon, [true, 32]);
  });

  test("the keypad keeps its proportions when the page is zoomed", async () => {
    const before = await Boxes("#keypad .key", "#keypad");
    await page.evaluate(() => (document.body.style.zoom = "2"));
    const zoomed = await Boxes("#keypad .key", "#keypad");
    zoomed.forEach((box, i) => {
      box.rect.forEach((value, axis) => assert.ok(Math.abs(value - 2 * before[i].rect[axis]) < 2));
      assert.ok(box.fits, `"${box.text}" is clipped when zoomed`);
    });
  });
});

describe("accessibility", () => {
  test("buttons are named by caption and shifted caption, fields by label", async () => {
    const tree = await page.accessibility.snapshot({ interestingOnly: false });
    const nodes = [];
    const walk = (node) => {
      nodes.push(node);
      node.children?.forEach(walk);
    };
    walk(tree);
    const named = (role, name) => nodes.some((node) => node.role === role && node.name === name);
    for (const name of ["5, alt: E", "exit, alt: about", "alt", "enter", "÷, alt: p->r", "last x, alt: x<>t"])
      assert.ok(named("button", name), `button "${name}"`);
    for (const name of ["X", "Y", "Z", "T", "ALT indicator", "Angle mode", "Number base"])
      assert.ok(named("status", name), `field "${name}"`);
    assert.equal(nodes.filter((node) => node.role === "button").length, 35);
    const live = await page.$$eval("output", (outputs) => outputs.map((output) => [output.dataset.field, output.getAttribute("aria-live")]));
    assert.deepEqual(live.filter(([, value]) => value === "polite"), [["X", "polite"]]);
  });

  test("Tab reaches the buttons with a visible focus ring; Space clicks the focused one, Enter stays enter", async () => {
    await page.keyboard.press("Tab");
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      return { code: element.dataset.code, outline: getComputedStyle(element).outlineStyle };
    });
    assert.ok(focused.code, "Tab focuses a keypad button");
    assert.notEqual(focused.outline, "none");
    await page.focus(`button[data-code="${ID_7}"]`);
    await page.keyboard.press("Space");
    await page.keyboard.press("Enter");
    assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("7 enter")));
  });
});

// The fields that kalvo-cli's tokens give on a fresh page (then the page is fresh again).
async function ReadFieldsAfter(tokens) {
  const other = await OpenPage(browser, url);
  await RunScript(other, tokens);
  const fields = await ReadFields(other);
  await other.close();
  return fields;
}

describe("dialogs", () => {
  test("alt exit opens the About box titled Kalvo; no key reaches the calculator until OK", async () => {
    await page.click(`button[data-code="${ID_5}"]`);
    await page.click(`button[data-code="${ID_ALT}"]`);
    await page.click(`button[data-code="${ID_EXIT}"]`);
    assert.deepEqual(await Events(), [{ dialog: "about", text: (await Layout()).about.centredTexts[0].text }]);
    const about = await page.$eval("#about", (dialog) => [dialog.open, dialog.getAttribute("aria-label")]);
    assert.deepEqual(about, [true, "Kalvo"]);
    await PressKeyToken(page, "key:Numpad7");
    await page.keyboard.press("Backspace");
    await page.click("#about .dialog-button");
    assert.equal(await page.$eval("#about", (dialog) => dialog.open), false);
    assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("5 alt exit")));
  });

  test("the warning box shows the engine's text titled Kalvo", async () => {
    const testPage = await OpenPage(browser, url, { module: readFileSync(kTestModule) });
    await testPage.evaluate(() => {
      window.kalvoExports.ForgetNumberBase();
      window.kalvoExports.PressCommand(1016); // "enter" refreshes the display
    });
    const shown = await testPage.evaluate(() => ({
      events: window.kalvoEvents.splice(0),
      open: document.getElementById("warning").open,
      title: document.getElementById("warning-title").textContent,
      name: document.getElementById("warning").getAttribute("aria-labelledby"),
    }));
    assert.deepEqual(shown, {
      events: [{ dialog: "warning", text: "Something has gone wrong." }],
      open: true,
      title: "Kalvo",
      name: "warning-title",
    });
    const before = await Fields(testPage);
    await PressKeyToken(testPage, "key:Numpad7");
    await testPage.keyboard.press("Enter"); // the dialog's OK has the focus
    assert.equal(await testPage.$eval("#warning", (dialog) => dialog.open), false);
    assert.equal(await Fields(testPage), before);
    await testPage.close();
  });
});

describe("clipboard", () => {
  before(() => browser.defaultBrowserContext().overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]));

  const Copy = () => page.keyboard.press("KeyC", { commands: ["copy"] });
  const Paste = async (text) => {
    await page.evaluate((text) => navigator.clipboard.writeText(text), text);
    await page.keyboard.press("KeyV", { commands: ["paste"] });
  };

  test("copying with nothing selected takes X's text without its padding", async () => {
    await RunScript(page, "12.5 enter 3 +");
    await Copy();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "15.5000");
  });

  const pastes = [
    { text: "3.25", tokens: "3.25" },
    { text: "  -1.5e-3\n", tokens: "1.5 chs exp 3 chs" },
    { text: "7", before: "2 enter", tokens: "2 enter 7" },
    { text: "ff", before: "hex", tokens: "hex F F" },
  ];
  for (const { text, before = "", tokens } of pastes) {
    test(`pasting ${JSON.stringify(text)} types ${tokens}`, async () => {
      await RunScript(page, before);
      await Paste(text);
      assert.equal(await Fields(), FormatFields(await ReadFieldsAfter(tokens)));
    });
  }

  for (const [text, before] of [["abc", ""], ["1.2.3", ""], ["9", "oct"], ["5", "sto"]]) {
    test(`pasting ${JSON.stringify(text)} after "${before}" is refused with a beep`, async () => {
      await RunScript(page, before);
      const fields = await Fields();
      await Events();
      await Paste(text);
      assert.deepEqual((await Events()).map((event) => event.beep), [[300, 100]]);
      assert.equal(await Fields(), fields);
    });
  }
});

describe("long pastes", () => {
  before(() => browser.defaultBrowserContext().overridePermissions(url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]));

  // Refused with the tone, the calculator as it was; its buttons, keys and
  // "exit" still work.
  for (const digits of [37, 1000, 10000, 100000]) {
    test(`a paste of ${digits} digits is refused with a beep, and the calculator goes on`, async () => {
      await RunScript(page, "42");
      const fields = await Fields();
      await Events();
      await page.evaluate((text) => navigator.clipboard.writeText(text), "7".repeat(digits));
      await page.keyboard.press("KeyV", { commands: ["paste"] });
      assert.deepEqual((await Events()).map((event) => event.beep), [[300, 100]]);
      assert.equal(await Fields(), fields);
      await page.click(`button[data-code="${ID_5}"]`);
      await page.keyboard.press("Enter");
      assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("42 5 enter")));
      await page.click(`button[data-code="${ID_EXIT}"]`);
      assert.equal(await page.$eval("#window", (element) => element.hidden), true);
    });
  }
});

describe("exit, restart and the beep", () => {
  test("exit ends the calculator and shows it; Start again starts it fresh", async () => {
    await RunScript(page, "1 enter 2");
    await page.click(`button[data-code="${ID_EXIT}"]`);
    const ended = await page.evaluate(() => ({
      window: document.getElementById("window").hidden,
      ended: document.getElementById("ended").innerText,
      focus: document.activeElement.id,
    }));
    assert.deepEqual(ended, { window: true, ended: "Kalvo has ended.\n\nStart Kalvo again", focus: "restart" });
    await PressKeyToken(page, "key:Numpad7");
    await page.keyboard.press("Enter"); // the focused restart button
    assert.equal(await page.$eval("#window", (element) => element.hidden), false);
    assert.equal(await Fields(), kStartUpFields);
  });

  test("exp outside decimal sounds 300 Hz for 100 ms through Web Audio", async () => {
    await RunScript(page, "hex");
    await Events();
    await page.click('button[data-code="1018"]');
    assert.deepEqual(await Events(), [{ beep: [300, 100], type: "square", connected: 1 }]);
  });
});

describe("loading", () => {
  test("the single-file page works from the disk and fetches nothing", async () => {
    const single = await OpenPage(browser, pathToFileURL(kSinglePage).href);
    const requests = [];
    single.on("request", (request) => requests.push(request.url()));
    await RunScript(single, "12.5 enter 3 +");
    assert.equal(await Fields(single), FormatFields(await ReadFieldsAfter("12.5 enter 3 +")));
    assert.deepEqual(requests, []);
    assert.deepEqual(single.kalvoErrors, []);
    await single.close();
  });

  test("once loaded the page needs no network", async () => {
    await page.setOfflineMode(true);
    try {
      await RunScript(page, "2 enter 3 * alt exit");
      assert.equal(await page.$eval("#about .icon", (image) => image.naturalWidth), 32);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  test("the server serves the page's files and nothing else", async () => {
    const status = async (path) => (await fetch(new URL(path, url))).status;
    assert.equal(await status("/"), 200);
    assert.equal(await status("/kalvo.wasm"), 200);
    for (const path of ["/../CMakeCache.txt", "/%2e%2e/kalvo.html", "/..%2fkalvo.html", "/web/site/index.html", "/nothing"])
      assert.equal(await status(path), 404, path);
    const response = await fetch(new URL("/kalvo.wasm", url));
    assert.equal(response.headers.get("content-type"), "application/wasm");
  });
});
