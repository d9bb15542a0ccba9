// Writes the served page, site/index.html, from web/index.html: the keypad
// window, the About box and the key help rendered from the tables (read by
// running kalvo-tables.wasm here), the key map the page's script needs as
// JSON, the style sheet inlined, both scripts inlined as one module and the
// icon as a data: URL, so that the page and its module are the only requests,
// and the browser lays the keypad out as it parses.
//   node make-page.mjs SOURCE_DIRECTORY SITE_DIRECTORY TABLES_MODULE
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";
import {ReadPageTables} from "./page-tables.mjs";

const [source, site, tablesModule] = process.argv.slice(2);
const read = (directory, name) => readFileSync(join(directory, name), "utf8");

// Inline texts must not close their element early.
function Inline(text, tag) {
  if (text.toLowerCase().includes(`</${tag}`))
    throw new Error(`cannot inline text holding </${tag}`);
  return text;
}

// The page's scripts and style sheet as served: without their comments, which
// would be a fifth of what the page weighs. Only whole-line comments go from
// the scripts, so that no text of theirs is touched.
const WithoutLineComments = (script) => script.replace(/^[ \t]*\/\/.*\n/gm, "");
const WithoutBlockComments = (css) => css.replace(/\/\*[\s\S]*?\*\/\n?/g, "");

// `replacement` is the new text, or a function of the text matched.
function Replace(text, pattern, replacement, where) {
  if (!pattern.test(text)) throw new Error(`${where}: nothing matches ${pattern}`);
  return text.replace(pattern, typeof replacement === "function" ? replacement : () => replacement);
}

const Escape = (text) => String(text).replace(
  /[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;" })[c]);

// An element placed in dialog units; `attributes` in order, values escaped.
function Placed(tag, className, [x, y, width, height], attributes = {}, text = "") {
  const rest =
    Object.entries(attributes)
      .map(([name, value]) => (value === true ? ` ${name}` : ` ${name}="${Escape(value)}"`))
      .join("");
  const style = `--x:${x};--y:${y};--w:${width};--h:${height}`;
  const content = tag === "img" ? "" : `${Escape(text)}</${tag}>`;
  return `<${tag} class="${className} placed" style="${style}"${rest}>${content}`;
}

// Windows computes dialog units from the average width of these letters; the
// page measures them in its font.
const kAverageWidthSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

function IsStackLabelOf(label, field) {
  const middle = label.rect[1] + label.rect[3] / 2;
  return middle >= field.rect[1] && middle < field.rect[1] + field.rect[3];
}

// The window's controls, after its font sample and the script that measures
// the dialog units on it.
function Keypad(layout, unitsScript) {
  const parts = [
    `<span class="font-sample" aria-hidden="true">${kAverageWidthSample}</span>`,
    `<script id="kalvo-units">\n${Inline(WithoutLineComments(unitsScript), "script")}</script>`,
  ];
  for (const field of layout.fields) {
    const attributes = { id: `field-${field.id}`, "data-field": field.name };
    attributes["aria-live"] = field.name === "X" ? "polite" : "off";
    attributes["aria-label"] = field.spoken;
    parts.push(Placed("output", "field", field.rect, attributes));
  }
  for (const label of layout.labels) {
    const field = layout.fields.find((candidate) => IsStackLabelOf(label, candidate));
    parts.push(Placed("label", "label", label.rect, field ? { for: `field-${field.id}`
    } : {}, label.text));
  }
  for (const caption of layout.shiftedCaptions) // part of its button's name
    parts.push(Placed("span", "shifted", caption.rect, { "aria-hidden": "true" }, caption.caption));
  for (const button of layout.buttons) {
    const attributes = { type: "button", "data-code": button.id, "aria-label": button.spoken };
    attributes["aria-description"] = button.description;
    parts.push(Placed("button", "key", button.rect, attributes, button.caption));
  }
  return parts.join("\n");
}

function About(box, icon) {
  // The icon loads when the box first shows: decoding it while the page
  // starts would come before the first press.
  const parts = [Placed("img", "icon", box.icon.rect, { src: icon, alt: "", loading: "lazy" })];
  for (const text of box.centredTexts)
    parts.push(Placed("p", "centred", text.rect, {}, text.text));
  parts.push(Placed("p", "note", box.note.rect, {}, box.note.text));
  parts.push(
    Placed("button", "dialog-button", box.okButton.rect, { autofocus: true }, box.okButton.text));
  for (const line of box.contactLines)
    parts.push(Placed("p", "contact", line.rect, {}, line.text));
  return parts.join("\n");
}

function KeyHelpLines(help) {
  return help.lines
    .map((line) => `<tr><td>${Escape(line.keys)}</td><td>${Escape(line.meaning)}</td></tr>`)
    .join("\n");
}

const { layout, keyHelp: help } = await ReadPageTables(tablesModule);
const icon =
  `data:image/svg+xml;base64,${readFileSync(join(site, "kalvo-icon.svg")).toString("base64")}`;
const size = (rect) => `--w:${rect[2]};--h:${rect[3]}`;

// The loader and the page's script as one module: the loader's exports become
// declarations of the page's script.
const loader = Replace(read(source, "kalvo-module.js"), /^export /gm, "", "kalvo-module.js");
const script = Replace(
  read(source, "kalvo-page.js"),
  /^import \{[^}]*\} from "\.\/kalvo-module\.js";\n/m,
  loader,
  "kalvo-page.js",
);

let html = read(source, "index.html");
const title = Escape(layout.title);
html = Replace(html, /<html lang="en">/,
  `<html lang="en" style='--dialog-font-name:"${Escape(layout.font.name)}";--dialog-font-size:${
    layout.font.points}pt'>`,
  "index.html");
html = Replace(html, /<title>[^<]*<\/title>/, `<title>${title}</title>`, "index.html");
// The tape's caption bar says what it holds.
html = html.replace(
  /(<h[12] class="caption-bar"(?! id="tape-title")[^>]*>)[^<]*/g, (_, open) => open + title);
html = Replace(html, /<link rel="icon"[^>]*>/,
  `<link rel="icon" href="${icon}" type="image/svg+xml">`, "index.html");
html = Replace(html, /<link rel="stylesheet"[^>]*>/,
  `<style>\n${Inline(WithoutBlockComments(read(source, "kalvo.css")), "style")}</style>`,
  "index.html");
html = Replace(html, /<script type="module" src="kalvo-page.js"><\/script>\n/, "", "index.html");
html = Replace(html, /<div class="client" id="keypad"><\/div>/,
  `<div class="client" id="keypad" style="${size(layout.window.rect)}">\n${
    Keypad(layout, read(source, "kalvo-units.js"))}\n</div>`,
  "index.html");
html = Replace(html, /<dialog class="about-box" id="about" aria-label="[^"]*">/,
  `<dialog class="about-box" id="about" aria-label="${title}">`, "index.html");
html = Replace(
  html,
  /<form method="dialog" class="client" id="about-client"><\/form>/,
  `<form method="dialog" class="client" id="about-client" style="${
    size(layout.about.window.rect)}">\n${About(layout.about, icon)}\n</form>`,
  "index.html",
);
html = Replace(html, /(<h2 class="caption-bar" id="keys-title">)[^<]*/,
  `<h2 class="caption-bar" id="keys-title">${Escape(help.title)}`, "index.html");
html = Replace(
  html, /(<p id="keys-note">)[^<]*/, `<p id="keys-note">${Escape(help.note)}`, "index.html");
html = Replace(html, /<tbody id="keys-lines"><\/tbody>/,
  `<tbody id="keys-lines">\n${KeyHelpLines(help)}\n</tbody>`, "index.html");
const x = layout.fields.find((field) => field.name === "X");
const pageTables = {
  keyMap: layout.keyMap,
  hostCommands: layout.hostCommands,
  xField: x.id
};
html = Replace(html, /<script type="application\/json" id="page-tables"><\/script>/,
  `<script type="application/json" id="page-tables">${
    Inline(JSON.stringify(pageTables), "script")}</script>`,
  "index.html");
// The page's own buttons name the keys that do the same, as the key help does.
for (const [id, command] of [
       ["tape-toggle", layout.hostCommands.tape], ["copy-tape", layout.hostCommands.copyTape]]) {
  const line = help.lines.find((candidate) => candidate.command === command);
  if (!line) throw new Error(`no key does what the button ${id} does`);
  html = Replace(html, new RegExp(`<button [^>]*id="${id}"[^>]*>[^<]*`),
    (button) => `${button} (${Escape(line.keys)})`, "index.html");
}
html = Replace(html, /<\/body>/,
  `<script type="module">\n${Inline(WithoutLineComments(script), "script")}</script>\n</body>`,
  "index.html");
writeFileSync(join(site, "index.html"), html);
