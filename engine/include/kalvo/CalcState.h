// The engine's one state record, as a host may read it through CurrentState().
#pragma once

#include "CommandCodes.h"

constexpr int kTextSize = 32; // 31 characters and a terminator
constexpr int kRegisterCount = 10;

struct CalcState {
    double x, y, z, t; // the stack; X is the bottom
    double lastX;
    double reg[kRegisterCount];
    double angleFactor; // angle units per radian

    char displayFormat[kTextSize]; // "%-20.nLf" or "%-20.nLe"
    char xText[kTextSize];         // field X's text; the entry while one is typed
    char yText[kTextSize];
    char zText[kTextSize];
    char tText[kTextSize];
    // What yText, zText and tText were formatted from: their values and the
    // view (displayFormat, or "o" or "X"). Typing changes only X, so a refresh
    // formats an upper level again only when its value or the view changed.
    double shownY, shownZ, shownT;
    char shownView[kTextSize]; // "" until the levels are first formatted

    // The display on demand (DeferDisplay): RefreshDisplay only marks the
    // fields due, with what field X is to show as it stood then (an entry
    // may be committed before the fields are shown); ShowDisplay writes a field
    // only when what it shows has changed since it last wrote it.
    bool displayOnDemand;
    bool displayDue;
    bool dueEntry; // field X is to show the entry in xText...
    double dueX;   // ... or else this value
    bool xShown;   // field X and xText show shownX as formatted in shownView
    double shownX;
    const char* shownBase; // the base indicator's text last written; null before

    bool altArmed;
    bool entering;
    bool pointTyped;
    bool exponentTyped;
    bool decMode, octMode, hexMode;
    bool fixPending, engPending;
    bool regPending;
    bool liftOnEntry;
    int regOp; // ID_STO or ID_RCL while regPending; 0 before the first

    // What each field shows, ID_FIELD_X first, as the engine last wrote it
    // ("" before the first write), so that a snapshot can show it again.
    char fieldText[ID_FIELD_BASE - ID_FIELD_X + 1][kTextSize];
};
