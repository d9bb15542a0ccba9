// The keypad window and the About box as data, in dialog units: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an
// eighth of its height. Every drawn host places its widgets from these tables;
// the Win32 resource script is written from them at build time.
#pragma once

#include "kalvo/Commands.h"
#include "kalvo/Host.h"

#include <array>

// Every button but "alt" and "enter" has its shifted command's caption above it.
constexpr int kShiftedCaptionCount = kButtonCount - 2;

struct DialogRect {
    int x, y, width, height;
};

// A control addressed by identifier: a field, or a button or shifted caption,
// whose text is the caption of the command with that code.
struct LayoutControl {
    int id;
    DialogRect rect;
};

// A control that shows a fixed text.
struct LayoutText {
    const char* text;
    DialogRect rect;
};

struct DialogFont {
    const char* name;
    int points;
};

constexpr DialogFont kDialogFont{"MS Sans Serif", 8};

struct KeypadLayout {
    const char* title;
    DialogRect window;                               // position and client size
    std::array<LayoutControl, kFieldCount> fields;   // read-only, bordered, one line
    std::array<LayoutText, 4> labels;                // T, Z, Y, X; centred
    std::array<LayoutControl, kButtonCount> buttons; // the primary commands, in code order
    // Left-aligned, above their buttons.
    std::array<LayoutControl, kShiftedCaptionCount> shiftedCaptions;
};

constexpr KeypadLayout kKeypadLayout{
    "Kalvo",
    {100, 100, 141, 265},
    {{
        {ID_FIELD_ALT, {10, 4, 30, 12}},
        {ID_FIELD_ANGLE, {47, 4, 30, 12}},
        {ID_FIELD_BASE, {85, 4, 30, 12}},
        {ID_FIELD_T, {10, 20, 105, 12}},
        {ID_FIELD_Z, {10, 35, 105, 12}},
        {ID_FIELD_Y, {10, 50, 105, 12}},
        {ID_FIELD_X, {10, 65, 105, 12}},
    }},
    {{
        {"T", {118, 22, 10, 10}},
        {"Z", {118, 38, 10, 10}},
        {"Y", {118, 51, 10, 10}},
        {"X", {118, 66, 10, 10}},
    }},
    {{
        {ID_EXIT, {10, 90, 20, 12}},     {ID_RECIPROCAL, {35, 90, 20, 12}},
        {ID_SQRT, {60, 90, 20, 12}},     {ID_LOG, {85, 90, 20, 12}},
        {ID_LN, {110, 90, 20, 12}},      {ID_X_Y, {10, 112, 20, 12}},
        {ID_DOWN, {35, 112, 20, 12}},    {ID_SIN, {60, 112, 20, 12}},
        {ID_COS, {85, 112, 20, 12}},     {ID_TAN, {110, 112, 20, 12}},
        {ID_ALT, {10, 134, 20, 12}},     {ID_FACT, {35, 134, 20, 12}},
        {ID_STO, {61, 134, 20, 12}},     {ID_RCL, {85, 134, 20, 12}},
        {ID_CMB, {110, 134, 20, 12}},    {ID_ENTER, {10, 156, 45, 12}},
        {ID_CHS, {60, 156, 20, 12}},     {ID_EXP, {85, 156, 20, 12}},
        {ID_BACK, {110, 156, 20, 12}},   {ID_SUBTRACT, {10, 178, 25, 12}},
        {ID_7, {42, 178, 25, 12}},       {ID_8, {75, 178, 25, 12}},
        {ID_9, {107, 178, 25, 12}},      {ID_ADD, {10, 200, 25, 12}},
        {ID_4, {42, 200, 25, 12}},       {ID_5, {74, 200, 25, 12}},
        {ID_6, {107, 200, 25, 12}},      {ID_MULTIPLY, {10, 222, 25, 12}},
        {ID_1, {42, 222, 25, 12}},       {ID_2, {75, 222, 25, 12}},
        {ID_3, {107, 222, 25, 12}},      {ID_DIVIDE, {10, 244, 25, 12}},
        {ID_0, {42, 244, 25, 12}},       {ID_POINT, {75, 244, 25, 12}},
        {ID_LAST_X, {107, 244, 25, 12}},
    }},
    {{
        {ID_ABOUT, {10, 81, 19, 8}},   {ID_POWER, {37, 81, 13, 8}},
        {ID_SQUARE, {65, 81, 12, 8}},  {ID_TEN_TO_X, {85, 81, 17, 8}},
        {ID_E_TO_X, {113, 81, 14, 8}}, {ID_X_Z, {12, 103, 17, 8}},
        {ID_UP, {41, 103, 9, 8}},      {ID_ASIN, {62, 103, 16, 8}},
        {ID_ACOS, {85, 103, 19, 8}},   {ID_ATAN, {112, 103, 19, 8}},
        {ID_MOD, {38, 126, 14, 8}},    {ID_DEC, {65, 126, 13, 8}},
        {ID_OCT, {89, 126, 13, 8}},    {ID_HEX, {113, 126, 14, 8}},
        {ID_FIX, {65, 148, 12, 8}},    {ID_ENG, {89, 148, 12, 8}},
        {ID_CLST, {112, 148, 19, 8}},  {ID_R_TO_D, {15, 170, 15, 8}},
        {ID_HEX_A, {52, 169, 8, 8}},   {ID_HEX_B, {85, 170, 8, 8}},
        {ID_HEX_C, {116, 169, 8, 8}},  {ID_D_TO_R, {16, 192, 16, 8}},
        {ID_HEX_D, {51, 192, 8, 8}},   {ID_HEX_E, {84, 192, 8, 8}},
        {ID_HEX_F, {115, 191, 8, 8}},  {ID_R_TO_P, {15, 214, 14, 8}},
        {ID_DEG, {47, 214, 15, 8}},    {ID_RAD, {80, 214, 15, 8}},
        {ID_GRAD, {111, 214, 16, 8}},  {ID_P_TO_R, {15, 236, 16, 8}},
        {ID_PI, {50, 236, 11, 8}},     {ID_E, {83, 236, 8, 8}},
        {ID_X_T, {112, 236, 15, 8}},
    }},
};

struct AboutLayout {
    DialogRect window; // a pop-up with a modal frame and no caption bar
    DialogRect icon;   // the program's icon, at its own size
    std::array<LayoutText, 3> centredTexts;
    LayoutText note; // left-aligned, several lines
    LayoutText okButton;
    std::array<LayoutText, 5> contactLines; // left-aligned
};

constexpr AboutLayout kAboutLayout{
    {91, 29, 165, 135},
    {8, 8, 0, 0},
    {{
        {"Kalvo Version " KALVO_VERSION, {38, 12, 86, 8}},
        {"Kalvo for Microsoft Windows NT 3.1", {4, 35, 160, 8}},
        {"A Reverse Polish Notation calculator", {4, 44, 160, 8}},
    }},
    {"Four-level stack X, Y, Z, T, LastX and ten\nstorage registers. Press alt, then a key, "
     "for\nthe command printed above that key.",
     {13, 58, 145, 26}},
    {"OK", {15, 89, 58, 36}},
    {{
        {"Keyboard:", {87, 87, 70, 10}},
        {"numeric keypad,", {87, 95, 70, 10}},
        {"Enter, Backspace,", {87, 103, 70, 10}},
        {"Alt+A to Alt+F for", {87, 111, 70, 10}},
        {"hexadecimal digits.", {87, 119, 70, 10}},
    }},
};

// The caption a button or shifted caption shows: its command's caption.
const char* CaptionOf(const LayoutControl& control);
