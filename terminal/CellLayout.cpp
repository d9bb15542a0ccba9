#include "CellLayout.h"

#include <cstdlib>

static_assert(kKeypadCells.width <= 80 && kKeypadCells.height <= 24);
static_assert(kAboutFrame.column >= 0 && kAboutFrame.line >= 0);

int ButtonAtCell(int column, int line) {
    for (int i = 0; i < static_cast<int>(kKeypadLayout.buttons.size()); ++i) {
        const CellRect cells = ButtonCells(i);
        if (line >= cells.line && line < cells.line + cells.height && column >= cells.column &&
            column < cells.column + cells.width)
            return i;
    }
    return -1;
}

CellRect ButtonCells(int button) {
    return ToCells(kKeypadLayout.buttons[button].rect, kKeypadScale);
}

namespace {

int Middle(const CellRect& cells) {
    return 2 * cells.column + cells.width;
}

} // namespace

int MoveFocus(int button, FocusMove move) {
    const CellRect from = ButtonCells(button);
    int best = button;
    int bestDistance = 0;
    for (int i = 0; i < static_cast<int>(kKeypadLayout.buttons.size()); ++i) {
        const CellRect to = ButtonCells(i);
        int distance = 0; // how far along the move; then across it
        switch (move) {
        case FocusMove::Left:
        case FocusMove::Right:
            if (to.line != from.line) continue;
            distance = move == FocusMove::Left ? from.column - to.column : to.column - from.column;
            break;
        case FocusMove::Up:
        case FocusMove::Down:
            distance = move == FocusMove::Up ? from.line - to.line : to.line - from.line;
            if (distance <= 0) continue;
            distance = distance * 1000 + std::abs(Middle(to) - Middle(from));
            break;
        }
        if (distance > 0 && (best == button || distance < bestDistance)) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}
