#include "DialogUnits.h"

namespace {

constexpr int kHorizontalUnitsPerBase = 4;
constexpr int kVerticalUnitsPerBase = 8;

// value * numerator / denominator, rounded half away from zero (MulDiv).
int ScaleRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

DialogBaseUnits BaseUnitsOf(const QFontMetrics& metrics) {
    constexpr int kLetterCount = 52;
    const int letters =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(letters / (kLetterCount / 2) + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits units) {
    return QRect(ScaleRounded(rect.x, units.width, kHorizontalUnitsPerBase),
                 ScaleRounded(rect.y, units.height, kVerticalUnitsPerBase),
                 ScaleRounded(rect.width, units.width, kHorizontalUnitsPerBase),
                 ScaleRounded(rect.height, units.height, kVerticalUnitsPerBase));
}

QRect WidenAroundCentre(const QRect& rect, int width) {
    if (width <= rect.width()) return rect;
    const int extra = width - rect.width();
    return QRect(rect.x() - extra / 2, rect.y(), width, rect.height());
}
