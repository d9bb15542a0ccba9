// The keypad window and the About box in character cells, converted from the
// dialog units of KeypadLayout.h, so that the program and its tests place and
// find every widget the same way.
//
// The rule: a scale gives the columns per horizontal dialog unit and the lines
// per vertical unit. A control's columns run from its left edge to its right
// edge scaled (rounded down); it is as many lines tall as its height scaled
// (at least one), centred on the line that holds its scaled centre.
#pragma once

#include "KeypadLayout.h"

struct CellRect {
    int column, line, width, height;
};

struct CellScale {
    int columns, horizontalUnits; // columns per horizontal units
    int lines, verticalUnits;     // lines per vertical units
};

// A column for every 2 horizontal units, a line for every 11 vertical units:
// the keypad, 141 by 265 units, takes 70 columns and 24 lines, and every row of
// shifted captions and of buttons has a line of its own.
constexpr CellScale kKeypadScale{1, 2, 1, 11};

// The About box's lines are 8 units apart, one text line each as in the
// dialog; at a column per 2.4 units its 165 units and frame are as wide as the
// keypad.
constexpr CellScale kAboutScale{5, 12, 1, 8};

constexpr CellRect ToCells(const DialogRect& rect, const CellScale& scale) {
    const int left = rect.x * scale.columns / scale.horizontalUnits;
    const int right = (rect.x + rect.width) * scale.columns / scale.horizontalUnits;
    const int scaledHeight = rect.height * scale.lines / scale.verticalUnits;
    const int height = scaledHeight > 0 ? scaledHeight : 1;
    const int centre = (2 * rect.y + rect.height) * scale.lines / (2 * scale.verticalUnits);
    return {left, centre - height / 2, right - left, height};
}

// The keypad's size in cells: the smallest terminal that shows it whole.
constexpr CellRect kKeypadCells =
    ToCells({0, 0, kKeypadLayout.window.width, kKeypadLayout.window.height}, kKeypadScale);

// The line under the keypad's last row of buttons: the hint and the command line.
constexpr int kStatusLine = kKeypadCells.height - 1;

// The About box's inside, relative to its top-left corner; its frame is drawn
// around it.
constexpr CellRect kAboutCells =
    ToCells({0, 0, kAboutLayout.window.width, kAboutLayout.window.height}, kAboutScale);

// The About box with its frame, centred over the keypad.
constexpr CellRect kAboutFrame{(kKeypadCells.width - kAboutCells.width - 2) / 2,
                               (kKeypadCells.height - kAboutCells.height - 2) / 2,
                               kAboutCells.width + 2, kAboutCells.height + 2};

// A control of the About box on the screen.
constexpr CellRect AboutControlCells(const DialogRect& rect) {
    const CellRect cells = ToCells(rect, kAboutScale);
    return {kAboutFrame.column + 1 + cells.column, kAboutFrame.line + 1 + cells.line, cells.width,
            cells.height};
}

// The button at a cell (index into kKeypadLayout.buttons), or -1.
int ButtonAtCell(int column, int line);

// The cells of a button.
CellRect ButtonCells(int button);

enum class FocusMove { Left, Right, Up, Down };

// The button that the focus moves to from `button`: the neighbour in the same
// row, or in the row above or below the one whose middle is nearest; `button`
// itself at an edge.
int MoveFocus(int button, FocusMove move);
