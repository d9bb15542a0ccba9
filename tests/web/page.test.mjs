// The page as a user meets it in Chromium: layout from the shared table,
// captions, scaling with the viewport down to a phone's, clicks and touches,
// the accessibility tree, the About and warning boxes, copy and paste, exit
// and restart, the beep, and the single-file page from the disk.
import {after, before, beforeEach, describe, test} from "node:test";
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {pathToFileURL} from "node:url";
import {LaunchBrowser, StartServer, kScripts, kSinglePage, kTestModule} from "./browser.mjs";
import {
  DescribeKeyHelp,
  DescribeLayout,
  LoadFresh,
  OpenPage,
  PressKeyToken,
  ReadFields,
  RunScript
} from "./driver.mjs";
import {FormatFields} from "./keyscript.mjs";
import {RunKalvoCli} from "./reference.mjs";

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
const Press = (code, target = page) =>
  target.evaluate((c) => window.kalvoExports.PressCommand(c), code);

const Layout = () => DescribeLayout();

// Ctrl with the letter, as a user copies and pastes; the letter alone is a
// key of the key table.
async function WithControl(code, command) {
  await page.keyboard.down("Control");
  await page.keyboard.press(code, { commands: [command] });
  await page.keyboard.up("Control");
}

// Boxes of `selector`'s elements relative to `client`, in CSS pixels.
function Boxes(selector, client, target = page) {
  return target.evaluate(
    (selector, client) => {
      const origin = document.querySelector(client).getBoundingClientRect();
      return [...document.querySelectorAll(selector)].map((element) => {
        const box = element.getBoundingClientRect();
        // The text's own box inside the element's border (client sizes are
        // the element's own, before any zoom).
        const range = document.createRange();
        range.selectNodeContents(element);
        const text = range.getBoundingClientRect();
        const zoom = element.offsetWidth > 0 ? box.width / element.offsetWidth : 1;
        const inner = {
          left: box.left + element.clientLeft * zoom,
          top: box.top + element.clientTop * zoom,
          right: box.left + (element.clientLeft + element.clientWidth) * zoom,
          bottom: box.top + (element.clientTop + element.clientHeight) * zoom,
        };
        const kSlack = 0.5;
        return {
          text: element.textContent,
          rect: [box.left - origin.left, box.top - origin.top, box.width, box.height],
          fits: text.left >= inner.left - kSlack && text.right <= inner.right + kSlack &&
                  text.top >= inner.top - kSlack && text.bottom <= inner.bottom + kSlack,
        };
      });
    },
    selector,
    client,
  );
}

// Every control where the table puts it, at one scale per axis; with
// `textOf`, showing that text whole.
async function CheckPlaced(selector, client, controls, size, textOf, target = page) {
  const boxes = await Boxes(selector, client, target);
  const [clientBox] = await Boxes(client, client, target);
  const scale = [clientBox.rect[2] / size[0], clientBox.rect[3] / size[1]];
  assert.equal(boxes.length, controls.length, selector);
  controls.forEach((control, i) => {
    const expected = control.rect.map((value, axis) => value * scale[axis % 2]);
    boxes[i].rect.forEach(
      (value, axis) => assert.ok(Math.abs(value - expected[axis]) < 1,
        `${selector} ${i} "${boxes[i].text}": ${boxes[i].rect} ≠ ${expected}`),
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
    await CheckPlaced(
      "#keypad .shifted", "#keypad", layout.shiftedCaptions, size, (caption) => caption.caption);
    await CheckPlaced("#keypad .label", "#keypad", layout.labels, size, (label) => label.text);
    await CheckPlaced("#keypad .field", "#keypad", layout.fields, size, null);
    assert.equal(await page.title(), layout.title);
  });

  test("the About box shows the table's texts in place, none clipped", async () => {
    const layout = await Layout();
    await Press(ID_ABOUT);
    const about = layout.about;
    const size = about.window.rect.slice(2);
    await CheckPlaced(
      "#about .centred", "#about-client", about.centredTexts, size, (text) => text.text);
    await CheckPlaced(
      "#about .contact", "#about-client", about.contactLines, size, (text) => text.text);
    await CheckPlaced("#about .note", "#about-client", [about.note], size, (note) => note.text);
    await CheckPlaced(
      "#about .dialog-button", "#about-client", [about.okButton], size, (ok) => ok.text);
    const icon = await page.$eval("#about .icon", async (image) => {
      await image.decode(); // loaded once the box shows
      return [image.complete, image.naturalWidth];
    });
    assert.deepEqual(icon, [true, 32]);
    assert.equal(about.centredTexts[1].text, "Kalvo in the browser");
    assert.match(about.note.text, /\nF1 or \? lists every key\.$/);
    assert.deepEqual(
      about.contactLines.map((line) => line.text),
      [
        "Keyboard:", "0-9 . + - * /,", "Enter, Backspace,", "Alt+A to Alt+F,",
        "Escape closes boxes."
      ],
    );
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

describe("scaling", () => {
  let scaled;
  before(async () => (scaled = await OpenPage(browser, url)));
  after(() => scaled?.close());

  const FontSize = () =>
    scaled.evaluate(() => parseFloat(getComputedStyle(document.body).fontSize));
  const PageBox = () => scaled.evaluate(() => {
    const box = document.querySelector("main").getBoundingClientRect();
    return [box.width, box.height];
  });
  // Each key's box in the viewport, and its code.
  const Keys = () => scaled.$$eval(
    "#keypad .key",
    (keys) => keys.map((key) => {
      const box = key.getBoundingClientRect();
      return {
        code: key.dataset.code,
        left: box.left,
        top: box.top,
        width: box.width,
        height: box.height
      };
    }),
  );
  // The codes of the buttons that the clicks from now on reach; the clicks
  // themselves run nothing.
  const RecordClicks = () => scaled.evaluate(() => {
    window.kalvoClicks = [];
    document.addEventListener(
      "click",
      (event) => {
        window.kalvoClicks.push(event.target.closest("button")?.dataset.code ?? null);
        event.stopPropagation();
      },
      true,
    );
  });
  const Clicked = () => scaled.evaluate(() => window.kalvoClicks.splice(0));

  const KeypadShape = async () => {
    const [keypad] = await Boxes("#keypad", "#keypad", scaled);
    return keypad.rect[2] / keypad.rect[3];
  };
  let baseShape;

  // Every control in place and captioned whole, the keypad shaped as at 1x.
  async function CheckLayout(what) {
    const layout = await Layout();
    const size = layout.window.rect.slice(2);
    const placed = (selector, controls, textOf) =>
      CheckPlaced(selector, "#keypad", controls, size, textOf, scaled);
    await placed("#keypad .key", layout.buttons, (button) => button.caption);
    await placed("#keypad .shifted", layout.shiftedCaptions, (caption) => caption.caption);
    await placed("#keypad .label", layout.labels, (label) => label.text);
    await placed("#keypad .field", layout.fields, null);
    const shape = await KeypadShape();
    baseShape ??= shape;
    assert.ok(Math.abs(shape / baseShape - 1) < 0.01,
      `${what}: the keypad's width to height is ${shape}, not ${baseShape}`);
  }

  test(
    "from the dialog font's size the page grows with the viewport, placed, captioned and clicked as at 1x",
    async () => {
      await scaled.setViewport({ width: 120, height: 120 });
      const baseFont = await FontSize();
      const base = await PageBox();
      await RecordClicks();
      for (const scale of [1, 1.5, 3]) {
        await scaled.setViewport({
          width: Math.ceil((base[0] * scale) / 0.99) + 1,
          height: Math.ceil((base[1] * scale) / 0.99) + 1
        });
        const font = await FontSize();
        assert.ok(font >= baseFont * scale * 0.99 && font <= baseFont * scale * 1.03,
          `${scale}x: font ${font}, not ${scale} x ${baseFont}`);
        await CheckLayout(`${scale}x`);
        const keys = await Keys();
        for (const key of keys)
          for (const [x, y] of [[0.5, 0.5], [0.05, 0.1], [0.95, 0.9]])
            await scaled.mouse.click(key.left + x * key.width, key.top + y * key.height);
        assert.deepEqual(
          await Clicked(), keys.flatMap((key) => [key.code, key.code, key.code]), `${scale}x`);
      }
      await scaled.setViewport({ width: 60, height: 60 });
      assert.equal(await FontSize(), baseFont, "smaller than the dialog font");
    });

  test(
    "on a phone the keypad fills the screen, every key takes touches 40 CSS pixels square, nothing needs hover",
    async () => {
      await scaled.setViewport(
        { width: 360, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
      await LoadFresh(scaled, url);
      const [width, height] = await PageBox();
      assert.ok(width <= 360 && height <= 640 && (width > 0.9 * 360 || height > 0.9 * 640),
        `the page is ${width}x${height}`);
      await CheckLayout("phone");
      const missed = await scaled.$$eval(
        "#keypad .key",
        (keys) => keys.flatMap((key) => {
          const box = key.getBoundingClientRect();
          const [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
          const misses = [];
          for (let dx = -19.5; dx <= 19.5; dx += 3.9)
            for (let dy = -19.5; dy <= 19.5; dy += 3.9)
              if (document.elementFromPoint(x + dx, y + dy)?.closest("button") !== key)
                misses.push(`${key.textContent} ${dx},${dy}`);
          return misses;
        }),
      );
      assert.deepEqual(missed, []);
      const hover = await scaled.evaluate(
        () => [...document.styleSheets]
                .flatMap((sheet) => [...sheet.cssRules].map((rule) => rule.cssText))
                .filter((text) => text.includes(":hover")),
      );
      assert.deepEqual(hover, []);
      await RecordClicks();
      const keys = await Keys();
      for (const key of keys)
        await scaled.touchscreen.tap(key.left + key.width / 2, key.top + key.height / 2);
      assert.deepEqual(await Clicked(), keys.map((key) => key.code));
    });

  test("on a phone the About box fits the screen, its texts whole", async () => {
    await LoadFresh(scaled, url);
    await Press(ID_ABOUT, scaled);
    const box = await scaled.$eval("#about", (dialog) => {
      const rect = dialog.getBoundingClientRect();
      return [rect.left, rect.top, rect.right, rect.bottom];
    });
    assert.ok(
      box[0] >= 0 && box[1] >= 0 && box[2] <= 360 && box[3] <= 640, `the About box is at ${box}`);
    const texts =
      await Boxes("#about .centred, #about .note, #about .contact, #about .dialog-button",
        "#about-client", scaled);
    for (const text of texts)
      assert.ok(text.fits, `"${text.text}" is clipped`);
    await scaled.keyboard.press("Escape");
    assert.equal(await scaled.$eval("#about", (dialog) => dialog.open), false);
  });

  test("on a phone a tap on a key runs its command", async () => {
    await LoadFresh(scaled, url);
    const keys = await Keys();
    for (const code of ["1029", "1030", "1016", "1031", "1024"]) {
      const key = keys.find((candidate) => candidate.code === code);
      await scaled.touchscreen.tap(key.left + key.width / 2, key.top + key.height / 2);
    }
    assert.equal(await Fields(scaled), FormatFields(await ReadFieldsAfter("1 2 enter 3 +")));
  });
});

describe("accessibility", () => {
  test("an application of buttons named and described in words, fields named and read unpadded",
    async () => {
      await RunScript(page, "1 2 5 enter");
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      const nodes = [];
      const walk = (node) => {
        nodes.push(node);
        node.children?.forEach(walk);
      };
      walk(tree);
      const find = (role, name) => nodes.find((node) => node.role === role && node.name === name);
      assert.ok(find("application", "Kalvo"), "the window is an application named Kalvo");
      const buttons = [
        ["square root", "square root; with alt: x squared"],
        ["swap X and Y", "swap X and Y; with alt: swap X and Z"],
        [
          "change sign",
          "change sign; with alt: fixed decimals; then a digit gives the number of decimals"
        ],
        [
          "enter exponent",
          "enter exponent; with alt: exponent notation; then a digit gives the number of decimals"
        ],
        ["divide", "divide; with alt: polar to rectangular"],
        [
          "alternate function", "alternate function; the next key runs the command printed above it"
        ],
      ];
      for (const [name, description] of buttons)
        assert.equal(find("button", name)?.description, description, name);
      const layout = await Layout();
      // The keypad's buttons, and the page's own three.
      const pageButtons = await page.$$eval(
        ".host-actions button", (buttons) => buttons.map((button) => button.textContent));
      assert.deepEqual(pageButtons.map((name) => name.replace(/ \(.*\)$/, "")),
        ["Tape", "Copy tape as keys", "Start afresh"]);
      for (const name of pageButtons)
        assert.ok(find("button", name), `button "${name}"`);
      assert.deepEqual(
        nodes.filter((node) => node.role === "button" && !pageButtons.includes(node.name))
          .map((node) => node.name),
        layout.buttons.map((button) => button.spoken),
      );
      // Each field's text is its one child, without the padding.
      const fields = [
        ["X", "125.0000"],
        ["Y", "125.0000"],
        ["Z", "0.0000"],
        ["T", "0.0000"],
        ["Alternate function indicator", undefined],
        ["Angle mode", "DEG"],
        ["Number base", "DEC"],
      ];
      for (const [name, text] of fields) {
        const field = find("status", name);
        assert.ok(field, `field "${name}"`);
        assert.equal(field.children?.map((child) => child.name).join(""), text, name);
      }
      // The shifted captions are in no one's text but the buttons' descriptions.
      const texts = nodes.filter((node) => node.role === "StaticText").map((node) => node.name);
      for (const caption of layout.shiftedCaptions)
        assert.ok(!texts.includes(caption.caption), caption.caption);
      const live = await page.$$eval("output",
        (outputs) =>
          outputs.map((output) => [output.dataset.field, output.getAttribute("aria-live")]));
      assert.deepEqual(live.filter(([, value]) => value === "polite"), [["X", "polite"]]);
    });

  test(
    "Tab reaches the buttons with a visible focus ring; Space clicks the focused one, Enter stays enter",
    async () => {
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
  test("alt exit opens the About box titled Kalvo; no key reaches the calculator until OK",
    async () => {
      await page.click(`button[data-code="${ID_5}"]`);
      await page.click(`button[data-code="${ID_ALT}"]`);
      await page.click(`button[data-code="${ID_EXIT}"]`);
      assert.deepEqual(
        await Events(), [{ dialog: "about", text: (await Layout()).about.centredTexts[0].text }]);
      const about =
        await page.$eval("#about", (dialog) => [dialog.open, dialog.getAttribute("aria-label")]);
      assert.deepEqual(about, [true, "Kalvo"]);
      await PressKeyToken(page, "key:Numpad7");
      await page.keyboard.press("Backspace");
      await page.click("#about .dialog-button");
      assert.equal(await page.$eval("#about", (dialog) => dialog.open), false);
      assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("5 alt exit")));
    });

  test("Escape closes the About box, and neither it nor a digit reaches the keypad", async () => {
    await RunScript(page, "5 alt exit");
    const fields = await Fields();
    await page.click(`button[data-code="${ID_ALT}"]`);
    await page.click(`button[data-code="${ID_EXIT}"]`);
    assert.equal(await page.$eval("#about", (dialog) => dialog.open), true);
    await PressKeyToken(page, "key:Numpad7");
    await page.keyboard.press("Escape");
    assert.equal(await page.$eval("#about", (dialog) => dialog.open), false);
    await page.keyboard.press("Escape");
    assert.equal(await Fields(), fields);
    await PressKeyToken(page, "key:Numpad7");
    assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("5 alt exit 7")));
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
    await testPage.evaluate(() => window.kalvoExports.PressCommand(1016));
    assert.equal(await testPage.$eval("#warning", (dialog) => dialog.open), true);
    await testPage.keyboard.press("Escape");
    assert.equal(await testPage.$eval("#warning", (dialog) => dialog.open), false);
    assert.equal(await Fields(testPage), before);
    await testPage.close();
  });
});

describe("clipboard", () => {
  before(() => browser.defaultBrowserContext().overridePermissions(
           url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]));

  const Copy = () => WithControl("KeyC", "copy");
  const Paste = async (text) => {
    await page.evaluate((text) => navigator.clipboard.writeText(text), text);
    await WithControl("KeyV", "paste");
  };

  test("copying with nothing selected takes X's text without its padding", async () => {
    await RunScript(page, "12.5 enter 3 +");
    await Copy();
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "15.5000");
  });

  // As the browser itself takes them, without a command of puppeteer's.
  test("Ctrl+Insert copies X and Shift+Insert pastes a number", async () => {
    await RunScript(page, "1.5 enter 0.25");
    await page.evaluate(() => navigator.clipboard.writeText("none"));
    await PressKeyToken(page, "key:Ctrl+Insert");
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "0.25");
    await RunScript(page, "+");
    await PressKeyToken(page, "key:Shift+Insert");
    assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("1.5 enter 0.25 + 0.25")));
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

describe("key help", () => {
  // The help as the tables print it from the key table.
  const KeyHelp = () => DescribeKeyHelp();
  const Shown = () => page.evaluate(() => ({
    open: document.getElementById("keys").open,
    title: document.getElementById("keys-title").textContent,
    note: document.getElementById("keys-note").textContent,
    lines: [...document.querySelectorAll("#keys-lines tr")].map(
      (row) => [...row.cells].map((cell) => cell.textContent)),
  }));

  for (const key of ["key:F1", "key:?"]) {
    test(`${key.slice(4)} shows every key of the page and what it does; Escape closes it`,
      async () => {
        await RunScript(page, "5");
        const help = await KeyHelp();
        assert.ok(help.lines.some((line) => line.keys === "F1, ?"));
        await PressKeyToken(page, key);
        assert.deepEqual(await Shown(), {
          open: true,
          title: help.title,
          note: help.note,
          lines: help.lines.map((line) => [line.keys, line.meaning]),
        });
        await PressKeyToken(page, "key:Digit7"); // the dialog takes the keys
        await page.keyboard.press("Escape");
        assert.equal((await Shown()).open, false);
        await PressKeyToken(page, "key:Digit2");
        assert.equal(await Fields(), FormatFields(await ReadFieldsAfter("5 2")));
      });
  }
});

describe("long pastes", () => {
  before(() => browser.defaultBrowserContext().overridePermissions(
           url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]));

  // Refused with the tone, the calculator as it was; its buttons, keys and
  // "exit" still work.
  for (const digits of [37, 1000, 10000, 100000]) {
    test(`a paste of ${digits} digits is refused with a beep, and the calculator goes on`,
      async () => {
        await RunScript(page, "42");
        const fields = await Fields();
        await Events();
        await page.evaluate((text) => navigator.clipboard.writeText(text), "7".repeat(digits));
        await WithControl("KeyV", "paste");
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
    assert.deepEqual(
      ended, { window: true, ended: "Kalvo has ended.\n\nStart Kalvo again", focus: "restart" });
    await PressKeyToken(page, "key:Numpad7");
    await page.keyboard.press("Enter"); // the focused restart button
    assert.equal(await page.$eval("#window", (element) => element.hidden), false);
    assert.equal(await Fields(), kStartUpFields);
  });

  test("exp outside decimal sounds 300 Hz for 100 ms through Web Audio", async () => {
    await RunScript(page, "hex");
    await Events();
    await page.click("button[data-code=\"1018\"]");
    assert.deepEqual(await Events(), [{ beep: [300, 100], type: "square", connected: 1 }]);
  });
});

describe("undo", () => {
  test("Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y are the calculator's, not the browser's", async () => {
    await page.evaluate(() => {
      window.kalvoPrevented = [];
      addEventListener("keydown", (event) => {
        if (event.code === "KeyZ" || event.code === "KeyY")
          window.kalvoPrevented.push(event.defaultPrevented);
      });
    });
    await RunScript(page, "5 enter 6");
    for (const key of ["key:Control+KeyZ", "key:Control+Shift+KeyZ", "key:Control+KeyZ",
           "key:Control+KeyY"])
      await PressKeyToken(page, key);
    assert.deepEqual(await page.evaluate(() => window.kalvoPrevented), [true, true, true, true]);
    assert.equal((await ReadFields(page)).get(1201), "6");
  });
});

describe("tape", () => {
  before(() => browser.defaultBrowserContext().overridePermissions(
           url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]));
  const XLine = (state) => state.split("\n").find((line) => line.startsWith("x "));

  test(
    "Alt+T shows the tape beside the keypad; Alt+K copies keys that kalvo-cli replays to the same X",
    async () => {
      assert.equal(await page.$eval("#tape", (element) => element.hidden), true);
      await PressKeyToken(page, "key:Alt+KeyT");
      assert.equal(await page.$eval("#tape", (element) => element.hidden), false);
      await RunScript(page, "2 enter 3 / sin 7 sto 4 1 . 5 exp 3 chs rcl 4 *");
      await PressKeyToken(page, "key:Control+KeyZ");
      const keys = "2 enter 3 / sin 7 sto 4 1 . 5 exp 3 chs rcl 4 * undo";
      const lines =
        await page.$$eval("#tape-lines li", (items) => items.map((item) => item.textContent));
      assert.deepEqual(lines.map((line) => line.split(/ {2,}| (?=\S+$)/)[0]),
        ["2 enter", "3 /", "sin", "7 sto 4", "1.5 exp 3 chs rcl 4"]);
      const box = (selector) =>
        page.$eval(selector, (element) => element.getBoundingClientRect().toJSON());
      assert.ok((await box("#tape")).left >= (await box("#window")).right);
      await PressKeyToken(page, "key:Alt+KeyK");
      const script = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(XLine(RunKalvoCli(script, ["--state"]).output),
        XLine(RunKalvoCli(keys, ["--state"]).output), script);
      await PressKeyToken(page, "key:Alt+KeyT");
      assert.equal(await page.$eval("#tape", (element) => element.hidden), true);
    });

  // A button's caption names its keys as the key help does; the first does what a click does.
  test("the tape's buttons name keys that do what the buttons do", async () => {
    const FirstKey = (id) =>
      page.$eval(`#${id}`, (button) => /\(([^,)]*)[^)]*\)$/.exec(button.textContent)?.[1]);
    const Hidden = () => page.$eval("#tape", (element) => element.hidden);
    const Copied = () => page.evaluate(() => navigator.clipboard.readText());
    await RunScript(page, "2 enter 3 +");
    await page.click("#tape-toggle");
    assert.equal(await Hidden(), false);
    await PressKeyToken(page, `key:${await FirstKey("tape-toggle")}`);
    assert.equal(await Hidden(), true);
    await page.click("#copy-tape");
    const script = await Copied();
    assert.match(script, /^2 enter /m);
    await page.evaluate(() => navigator.clipboard.writeText(""));
    await PressKeyToken(page, `key:${await FirstKey("copy-tape")}`);
    assert.equal(await Copied(), script);
  });
});

describe("memory", () => {
  // In a browser context of its own: the memory the other pages write a
  // little after their start stays out of it.
  let context;
  let kept;
  before(async () => {
    context = await browser.createBrowserContext();
    kept = await OpenPage(context, url, { keepMemory: true });
  });
  after(() => context?.close());
  const Stored = (key = "kalvo-state") => kept.evaluate((k) => localStorage.getItem(k), key);
  const WaitStored = (text) =>
    kept.waitForFunction((t) => localStorage.getItem("kalvo-state")?.includes(t), {}, text);

  test("the state comes back after a reload, undo reaching into the earlier visit", async () => {
    await kept.evaluate(() => localStorage.clear());
    await LoadFresh(kept, url);
    await RunScript(kept, "12.5 enter 3 * 7 sto 2 hex");
    await WaitStored("fieldBase \"HEX\"");
    const before = await Fields(kept);
    await LoadFresh(kept, url);
    assert.equal(await Fields(kept), before);
    await PressKeyToken(kept, "key:Control+KeyZ");
    assert.equal((await ReadFields(kept)).get(1207), "DEC");
    // ?fresh does not read it; Start afresh starts anew.
    await LoadFresh(kept, `${url}?fresh`);
    assert.equal(await Fields(kept), kStartUpFields);
    await LoadFresh(kept, url);
    await kept.click("#afresh");
    assert.equal(await Fields(kept), kStartUpFields);
    assert.equal(await kept.$eval("#memory-note", (note) => note.hidden), true);
  });

  test("a memory that cannot be trusted is kept aside and said so once", async () => {
    await LoadFresh(kept, url);
    await WaitStored("[state]"); // nothing left to write when the page goes
    for (const bad of ["", "kalvo-state 1 crc32 00000000\n[state]\n", "kalvo-state 9 crc32 0\n"]) {
      await kept.evaluate((text) => localStorage.setItem("kalvo-state", text), bad);
      await LoadFresh(kept, url);
      assert.equal(await Fields(kept), kStartUpFields);
      assert.equal(await Stored("kalvo-state.bad"), bad);
      const note =
        await kept.$eval("#memory-note", (element) => [element.hidden, element.textContent]);
      assert.equal(note[0], false);
      assert.match(note[1], /could not be used/);
      // A sound memory in its place, written soon after the start.
      await kept.waitForFunction((b) => localStorage.getItem("kalvo-state") !== b, {}, bad);
    }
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
      const width = await page.$eval(
        "#about .icon", async (image) => (await image.decode(), image.naturalWidth));
      assert.equal(width, 32);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  test("the server serves the page's files and nothing else", async () => {
    const status = async (path) => (await fetch(new URL(path, url))).status;
    assert.equal(await status("/"), 200);
    assert.equal(await status("/kalvo.wasm"), 200);
    for (const path of ["/../CMakeCache.txt", "/%2e%2e/kalvo.html", "/..%2fkalvo.html",
           "/web/site/index.html", "/nothing"])
      assert.equal(await status(path), 404, path);
    const response = await fetch(new URL("/kalvo.wasm", url));
    assert.equal(response.headers.get("content-type"), "application/wasm");
  });
});
