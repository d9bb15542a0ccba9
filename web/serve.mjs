// Serves the built page's files on 127.0.0.1 and nothing else: only the names
// of the files in the site directory, never a path below or above it.
//   node serve.mjs SITE_DIRECTORY [PORT]     (port 0 picks a free one)
import {createServer} from "node:http";
import {readdirSync, readFileSync} from "node:fs";
import {extname, join, resolve} from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".svg": "image/svg+xml",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// The path that a request's target names, or undefined when the target is no
// URL at all ("http://[/", a port past 65535): such a request gets a 400.
function PathOf(target) {
  try {
    return new URL(target, "http://127.0.0.1").pathname;
  } catch {
    return undefined;
  }
}

// Reads the files once; a rebuild needs a restart.
export function ServeSite(site, port = 0) {
  const files = new Map();
  for (const entry of readdirSync(site, { withFileTypes: true }))
    if (entry.isFile() && kTypes[extname(entry.name)])
      files.set(`/${entry.name}`, readFileSync(join(site, entry.name)));
  files.set("/", files.get("/index.html"));

  const server = createServer((request, response) => {
    const path = PathOf(request.url);
    if (path === undefined) {
      response.writeHead(400, { "Content-Type": "text/plain" }).end("bad request\n");
      return;
    }
    const body = files.get(path);
    if (!body || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(body ? 405 : 404, { "Content-Type": "text/plain" }).end("not here\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": kTypes[extname(path)] ?? kTypes[".html"],
      "Content-Length": body.length,
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    });
    response.end(request.method === "HEAD" ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

// A port that cannot be had is one line that says how to choose another.
if (import.meta.url === `file://${process.argv[1]}`) {
  const site = resolve(process.argv[2] ?? ".");
  const port = Number(process.argv[3] ?? 8000);
  try {
    const server = await ServeSite(site, port);
    console.log(`Kalvo: http://127.0.0.1:${server.address().port}/`);
  } catch (error) {
    if (error.syscall !== "listen") {
      console.error(`serve.mjs: ${error.message}`);
    } else {
      const why = error.code === "EADDRINUSE" ? "is in use" : `cannot be used (${error.code})`;
      console.error(
        `serve.mjs: port ${port} ${why}; choose another with KALVO_PORT=N tools/run.sh web ` +
          "(or: node web/serve.mjs SITE N), 0 for any free port",
      );
    }
    process.exit(1);
  }
}
