// The page's server as `tools/run.sh web` starts it, a process of its own:
// a request whose target is no URL gets a 400 and the server goes on serving.
import assert from "node:assert/strict";
import {spawn} from "node:child_process";
import {mkdtemp, rm, writeFile} from "node:fs/promises";
import {connect} from "node:net";
import {tmpdir} from "node:os";
import {dirname, join, resolve} from "node:path";
import {after, before, test} from "node:test";
import {fileURLToPath} from "node:url";

const kServer = resolve(dirname(fileURLToPath(import.meta.url)), "../../web/serve.mjs");

let site, server, port;

before(async () => {
  site = await mkdtemp(join(tmpdir(), "kalvo-site-"));
  await writeFile(join(site, "index.html"), "<!doctype html><title>Kalvo</title>\n");
  server = spawn(process.execPath, [kServer, site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  port = await new Promise((found, fail) => {
    let text = "";
    server.stdout.on("data", (bytes) => {
      text += bytes;
      const match = /127\.0\.0\.1:(\d+)\//.exec(text);
      if (match) found(Number(match[1]));
    });
    server.once("exit", (status) => fail(new Error(`the server ended with status ${status}`)));
  });
});

after(async () => {
  server?.kill();
  await rm(site, { recursive: true, force: true });
});

// Sends `request` as raw bytes; the reply's status code, or 0 when none came.
function StatusFor(request) {
  return new Promise((done, fail) => {
    const socket = connect(port, "127.0.0.1", () => socket.end(request));
    let reply = "";
    socket.on("data", (bytes) => (reply += bytes));
    socket.on("error", fail);
    socket.on("close", () => done(Number(/^HTTP\/1\.1 (\d{3})/.exec(reply)?.[1] ?? 0)));
  });
}

test("a request whose target is no URL gets a 400, and the server goes on serving", async () => {
  for (const target of ["http://[/", "http://a:99999/", "//[/", "http://%zz/", "http://a b/"]) {
    const status = await StatusFor(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`);
    assert.ok(status === 400, `${target}: ${status}`);
    assert.equal(server.exitCode, null, `${target} ended the server`);
  }
  assert.equal(
    await StatusFor("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"), 200);
  assert.equal((await fetch(`http://127.0.0.1:${port}/index.html`)).status, 200);
});
