// The dialog units of the font the page actually shows, in em, so that the
// window keeps its proportions at every zoom and resolution, and the page's
// size. make-page.mjs inlines this script into the keypad window right after
// its font sample and before its controls: the parser stops here, and the
// measuring lays out a window still empty, its controls all placed in
// dialog units, so that the whole page is laid out once, at its final size.

// Windows computes dialog units from the average width of the letters A to Z
// and a to z, the text of the font sample.
const kUnitsPerAverageWidth = 4;
const kUnitsPerHeight = 8;

// The page's size in em, from which the style sheet scales the font, and with
// it every dialog unit, to fill the viewport; measured at the dialog font.
// The page's script calls it again when the tape comes or goes.
function SetPageSize() {
  const main = document.querySelector("main");
  const box = main.getBoundingClientRect();
  const fontSize = parseFloat(getComputedStyle(main).fontSize);
  const root = document.documentElement.style;
  root.setProperty("--page-em-w", box.width / fontSize);
  root.setProperty("--page-em-h", box.height / fontSize);
}

{
  const sample = document.querySelector(".font-sample");
  const box = sample.getBoundingClientRect();
  const fontSize = parseFloat(getComputedStyle(sample).fontSize);
  const unitWidth = box.width / sample.textContent.length / kUnitsPerAverageWidth / fontSize;
  sample.remove(); // wider than a phone's screen, it would widen the page
  const root = document.documentElement.style;
  root.setProperty("--du-x", `${unitWidth}em`);
  root.setProperty("--du-y", `${box.height / kUnitsPerHeight / fontSize}em`);
  SetPageSize();
}
