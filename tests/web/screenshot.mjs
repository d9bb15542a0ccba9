// Saves a picture of the page's keypad window, at twice the CSS pixel density,
// as docs/kalvo-web.png (or the file given).
//   node tests/web/screenshot.mjs [OUTPUT.png]     (after cmake --build --preset wasm)
import {LaunchBrowser, StartServer} from "./browser.mjs";
import {LoadFresh} from "./driver.mjs";
import {fileURLToPath} from "node:url";

const output =
  process.argv[2] ?? fileURLToPath(new URL("../../docs/kalvo-web.png", import.meta.url));
const browser = await LaunchBrowser();
const { server, url } = await StartServer();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 320, height: 480, deviceScaleFactor: 2 });
  await LoadFresh(page, url);
  for (const code of [1029, 1030, 1034, 1026, 1016, 1031, 1024]) // 12.5 enter 3 +
    await page.click(`button[data-code="${code}"]`);
  await (await page.$("#window")).screenshot({ path: output });
  console.log(`screenshot: ${output}`);
} finally {
  await browser.close();
  server.close();
}
