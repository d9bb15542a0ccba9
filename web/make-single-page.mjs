// Writes the page as one file that opens straight from the disk: the served
// page (make-page.mjs inlines all else) with the WebAssembly module inlined
// too, in <script id="kalvo-wasm">, compiled from there instead of fetched.
//   node make-single-page.mjs SITE_DIRECTORY OUTPUT.html
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";

const [site, output] = process.argv.slice(2);
const html = readFileSync(join(site, "index.html"), "utf8");
const fetchScript = /<script>\n  \/\/ The module compiles[\s\S]*?<\/script>/;
if (!fetchScript.test(html)) throw new Error("index.html: no script compiles kalvo.wasm");
const embedded = `<script type="application/octet-stream" id="kalvo-wasm">` +
                 `${readFileSync(join(site, "kalvo.wasm")).toString("base64")}</script>\n` +
                 `<script>
  window.kalvoModule = (() => {
    const text = atob(document.getElementById("kalvo-wasm").textContent);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes);
  })();
</script>`;
// A file from the disk is no web app: no manifest, and no service worker.
const manifest = /<link rel="manifest"[^>]*>\n/;
if (!manifest.test(html)) throw new Error("index.html: no manifest link");
writeFileSync(output, html.replace(fetchScript, () => embedded).replace(manifest, ""));
