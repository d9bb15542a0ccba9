// Dialog units to pixels, as the Win32 dialog manager converts them, from the
// metrics of the font the widgets are drawn in.
#pragma once

#include "KeypadLayout.h"

#include <QFontMetrics>
#include <QRect>

// Pixels for four horizontal and for eight vertical dialog units: the font's
// average character width and its character height.
struct DialogBaseUnits {
    int width;
    int height;
};

// The average width is that of the 52 letters, rounded as the dialog manager
// rounds it; the height is the ascent plus the descent.
DialogBaseUnits BaseUnitsOf(const QFontMetrics& metrics);

// `rect` in pixels, with every unit `scale` times as large; position and size
// are converted separately, each rounded to the nearest pixel (halves away
// from zero, as MulDiv rounds).
QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits units, double scale = 1);

// `rect` made `width` wide around the same centre when it is narrower; an odd
// difference puts the extra pixel on the right.
QRect WidenAroundCentre(const QRect& rect, int width);
