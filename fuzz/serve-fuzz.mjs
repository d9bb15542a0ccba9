// Fuzzes the page's server: a real `node web/serve.mjs` on 127.0.0.1 gets
// requests with mutated request lines, targets and headers for a bounded time
// (seconds, default 10). After every batch the server must still run and
// serve a normal request. Exits 1, printing the last batch, when it does not.
//   node fuzz/serve-fuzz.mjs [SECONDS]
import {spawn} from "node:child_process";
import {mkdtemp, rm, writeFile} from "node:fs/promises";
import {connect} from "node:net";
import {tmpdir} from "node:os";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";

const kServer = resolve(dirname(fileURLToPath(import.meta.url)), "../web/serve.mjs");
const kSeconds = Number(process.argv[2] ?? 10);
const kBatch = 20;

const kTargets = [
  "/",
  "/index.html",
  "http://[/",
  "http://a:99999/",
  "//[/",
  "*",
  "http://127.0.0.1/",
  "/%2e%2e/",
  "/..%2f",
  "//",
  "http://a@b:1/",
  "http://[::1]:80/",
  "/?q=%ff#x",
  "",
];
const kMethods = ["GET", "HEAD", "POST", "OPTIONS", "CONNECT", "G\u0000T", "get"];
const kHeaders = [
  "Host: 127.0.0.1", "Host: [", "Content-Length: 5", "Transfer-Encoding: chunked",
  "Expect: 100-continue", "Connection: close",
  "X: " +
    "y".repeat(20000)
];

let seed = 0x9e3779b9;
function Random(n) {
  seed ^= seed << 13;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  return (seed >>> 0) % n;
}
const Pick = (list) => list[Random(list.length)];

// A request from the pieces above, a few of its bytes then changed at random.
function Request() {
  let text = `${Pick(kMethods)} ${Pick(kTargets)}${Random(4) === 0 ? Pick(kTargets) : ""} HTTP/1.${
    Random(3)}\r\n`;
  for (let i = Random(4); i > 0; --i)
    text += `${Pick(kHeaders)}\r\n`;
  text += "\r\n";
  const bytes = Buffer.from(text, "latin1");
  for (let i = Random(4); i > 0; --i)
    bytes[Random(bytes.length)] = Random(256);
  return bytes;
}

// Sends raw bytes; resolves with the reply (possibly empty) once the socket closes.
function Send(port, bytes) {
  return new Promise((done) => {
    const socket = connect(port, "127.0.0.1", () => socket.end(bytes));
    let reply = "";
    socket.setTimeout(5000, () => socket.destroy());
    socket.on("data", (chunk) => (reply += chunk.toString("latin1")));
    socket.on("error", () => {});
    socket.on("close", () => done(reply));
  });
}

const site = await mkdtemp(join(tmpdir(), "kalvo-serve-fuzz-"));
await writeFile(join(site, "index.html"), "<!doctype html><title>Kalvo</title>\n");
const server =
  spawn(process.execPath, [kServer, site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
const port = await new Promise((found, fail) => {
  let text = "";
  server.stdout.on("data", (bytes) => {
    const match = /127\.0\.0\.1:(\d+)\//.exec((text += bytes));
    if (match) found(Number(match[1]));
  });
  server.once("exit", () => fail(new Error("the server did not start")));
});

let requests = 0;
let failure = "";
const end = Date.now() + kSeconds * 1000;
while (Date.now() < end && !failure) {
  const batch = Array.from({ length: kBatch }, Request);
  await Promise.all(batch.map((bytes) => Send(port, bytes)));
  requests += batch.length;
  const normal = await Send(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  if (server.exitCode !== null || !normal.startsWith("HTTP/1.1 200"))
    failure =
      batch.map((bytes) => JSON.stringify(bytes.toString("latin1").slice(0, 300))).join("\n");
}
server.kill();
await rm(site, { recursive: true, force: true });
if (failure) {
  console.log(`the server stopped serving after one of these requests:\n${failure}`);
  process.exit(1);
}
console.log(`serve-fuzz: ${requests} requests, the server served throughout`);
