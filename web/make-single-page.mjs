// Writes the page as one file that opens straight from the disk: the style
// sheet, the two script modules, the icon and the WebAssembly module inlined.
// The page's script finds the module in <script id="kalvo-wasm"> and imports
// its loader through an import map onto a data: URL.
//   node make-single-page.mjs SITE_DIRECTORY OUTPUT.html
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";

const [site, output] = process.argv.slice(2);
const read = (name) => readFileSync(join(site, name));
const dataUrl = (type, bytes) => `data:${type};base64,${bytes.toString("base64")}`;

// Inline texts must not close their element early.
function Inline(text, tag) {
  if (text.toLowerCase().includes(`</${tag}`))
    throw new Error(`cannot inline text holding </${tag}`);
  return text;
}

function ReplaceLine(html, pattern, replacement) {
  if (!pattern.test(html)) throw new Error(`index.html: no line matches ${pattern}`);
  return html.replace(pattern, () => replacement);
}

let html = read("index.html").toString();
const icon = dataUrl("image/svg+xml", read("kalvo-icon.svg"));
const importMap = {
  imports: { "./kalvo-module.js": dataUrl("text/javascript", read("kalvo-module.js")) }
};
html = ReplaceLine(
  html, /<link rel="icon"[^>]*>/, `<link rel="icon" href="${icon}" type="image/svg+xml">`);
html = ReplaceLine(html, /<link rel="stylesheet"[^>]*>/,
  `<style>\n${Inline(read("kalvo.css").toString(), "style")}</style>`);
// A file from the disk is no web app: no manifest, and no service worker.
html = ReplaceLine(html, /<link rel="manifest"[^>]*>\n/, "");
html = ReplaceLine(html, /<link rel="modulepreload"[^>]*>\n/, "");
html = ReplaceLine(html, /<link rel="preload"[^>]*>\n/, "");
html = ReplaceLine(
  html,
  /<script type="module" src="kalvo-page.js"><\/script>/,
  `<script type="importmap">${JSON.stringify(importMap)}</script>\n` +
    `<script type="module">\n${Inline(read("kalvo-page.js").toString(), "script")}</script>`,
);
html = ReplaceLine(
  html,
  /<\/body>/,
  `<script type="application/octet-stream" id="kalvo-wasm">${
    read("kalvo.wasm").toString("base64")}</script>\n</body>`,
);
writeFileSync(output, html);
