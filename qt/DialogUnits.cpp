#include "DialogUnits.h"

#include <cmath>

namespace {

constexpr int kHorizontalUnitsPerBase = 4;
constexpr int kVerticalUnitsPerBase = 8;

// value * base * scale / unitsPerBase, to the nearest integer; exact for the
// layout's small integers at scale 1.
int ScaleRounded(int value, int base, double scale, int unitsPerBase) {
    return static_cast<int>(std::lround(value * base * scale / unitsPerBase));
}

} // namespace

DialogBaseUnits BaseUnitsOf(const QFontMetrics& metrics) {
    constexpr int kLetterCount = 52;
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(letters / (kLetterCount / 2) + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits units, double scale) {
    return QRect(ScaleRounded(rect.x, units.width, scale, kHorizontalUnitsPerBase),
                 ScaleRounded(rect.y, units.height, scale, kVerticalUnitsPerBase),
                 ScaleRounded(rect.width, units.width, scale, kHorizontalUnitsPerBase),
                 ScaleRounded(rect.height, units.height, scale, kVerticalUnitsPerBase));
}

QRect WidenAroundCentre(const QRect& rect, int width) {
    if (width <= rect.width()) return rect;
    const int extra = width - rect.width();
    return QRect(rect.x() - extra / 2, rect.y(), width, rect.height());
}
