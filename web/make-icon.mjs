// Writes the program's icon from its text grid (resources/Kalvo.icon.txt): as
// SVG, one square per pixel drawn with crisp edges so it stays sharp when
// scaled; or as a PNG of SIDE pixels, a whole multiple of the grid, for the web
// app manifest.
//   node make-icon.mjs Kalvo.icon.txt kalvo-icon.svg
//   node make-icon.mjs Kalvo.icon.txt kalvo-192.png 192
import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";

const [source, output, side] = process.argv.slice(2);
const lines = readFileSync(source, "utf8").split("\n").map((line) => line.trimEnd());
const colours = new Map();
const rows = [];
let section = "";
for (const line of lines) {
  if (line.startsWith("#") || line === "") continue;
  if (line === "palette" || line === "image") {
    section = line;
  } else if (section === "palette") {
    const [letter, rgb] = line.split(/\s+/);
    colours.set(letter, `#${rgb}`);
  } else if (section === "image") {
    rows.push(line);
  }
}
const size = rows.length;
if (size === 0 || rows.some((row) => row.length !== size))
  throw new Error(`${source}: the picture must be square`);

function Colour(letter) {
  const colour = colours.get(letter);
  if (!colour) throw new Error(`${source}: no colour for '${letter}'`);
  return colour;
}

// Runs of one colour along a row become one rectangle.
function Svg() {
  const rects = [];
  rows.forEach((row, y) => {
    for (let x = 0; x < size; ) {
      const letter = row[x];
      let end = x + 1;
      while (end < size && row[end] === letter) ++end;
      if (letter !== ".")
        rects.push(`<rect x="${x}" y="${y}" width="${end - x}" height="1" fill="${Colour(letter)}"/>`);
      x = end;
    }
  });
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}" ` +
    `width="${size}" height="${size}" shape-rendering="crispEdges">${rects.join("")}</svg>\n`
  );
}

const kCrcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function Crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = kCrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function Chunk(type, data) {
  const typed = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(Crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

// RGBA, each grid pixel a square of side / size pixels.
function Png(pixels) {
  if (!Number.isInteger(pixels / size) || pixels <= 0)
    throw new Error(`the PNG's side ${pixels} is not a whole multiple of ${size}`);
  const scale = pixels / size;
  const stride = 1 + 4 * pixels;
  const image = Buffer.alloc(stride * pixels);
  for (let y = 0; y < pixels; ++y) {
    for (let x = 0; x < pixels; ++x) {
      const letter = rows[Math.floor(y / scale)][Math.floor(x / scale)];
      if (letter === ".") continue;
      const rgb = Number.parseInt(Colour(letter).slice(1), 16);
      image.writeUInt32BE(((rgb << 8) | 0xff) >>> 0, y * stride + 1 + 4 * x);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(pixels, 0);
  header.writeUInt32BE(pixels, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits a channel, RGBA, deflate, no filter, no interlace
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    Chunk("IHDR", header),
    Chunk("IDAT", deflateSync(image)),
    Chunk("IEND", Buffer.alloc(0)),
  ]);
}

writeFileSync(output, output.endsWith(".png") ? Png(Number(side)) : Svg());
