// Writes the program's icon as SVG from its text grid (resources/Kalvo.icon.txt):
// one square per pixel, drawn with crisp edges so it stays sharp when scaled.
//   node make-icon.mjs Kalvo.icon.txt kalvo-icon.svg
import { readFileSync, writeFileSync } from "node:fs";

const [source, output] = process.argv.slice(2);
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

// Runs of one colour along a row become one rectangle.
const rects = [];
rows.forEach((row, y) => {
  for (let x = 0; x < size; ) {
    const letter = row[x];
    let end = x + 1;
    while (end < size && row[end] === letter) ++end;
    if (letter !== ".") {
      const colour = colours.get(letter);
      if (!colour) throw new Error(`${source}: no colour for '${letter}'`);
      rects.push(`<rect x="${x}" y="${y}" width="${end - x}" height="1" fill="${colour}"/>`);
    }
    x = end;
  }
});
writeFileSync(
  output,
  `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}" ` +
    `width="${size}" height="${size}" shape-rendering="crispEdges">${rects.join("")}</svg>\n`,
);
