// The 70 commands, listed once: code, caption as printed ("" for the two
// uncaptioned shifted codes), the character a digit or letter key types (else
// 0) and the procedure any other key runs (null for typing keys). Primary
// commands first, each group in code order. The caption table and the
// engine's dispatch each expand it with their own COMMAND.
#pragma once

#include "kalvo/CommandCodes.h"

// clang-format off
#define KALVO_COMMANDS(COMMAND) \
    COMMAND(ID_EXIT, "exit", 0, Exit) \
    COMMAND(ID_RECIPROCAL, "1/x", 0, Reciprocal) \
    COMMAND(ID_SQRT, "sqrt", 0, SquareRoot) \
    COMMAND(ID_LOG, "log", 0, CommonLog) \
    COMMAND(ID_LN, "ln", 0, NaturalLog) \
    COMMAND(ID_X_Y, "x<>y", 0, ExchangeXY) \
    COMMAND(ID_DOWN, "down", 0, RollDown) \
    COMMAND(ID_SIN, "sin", 0, Sine) \
    COMMAND(ID_COS, "cos", 0, Cosine) \
    COMMAND(ID_TAN, "tan", 0, Tangent) \
    COMMAND(ID_ALT, "alt", 0, ArmAlt) \
    COMMAND(ID_FACT, "fact", 0, Factorial) \
    COMMAND(ID_STO, "sto", 0, Store) \
    COMMAND(ID_RCL, "rcl", 0, Recall) \
    COMMAND(ID_CMB, "cmb", 0, FactorialProduct) \
    COMMAND(ID_ENTER, "enter", 0, Enter) \
    COMMAND(ID_CHS, "chs", 0, ChangeSign) \
    COMMAND(ID_EXP, "exp", 0, OpenExponent) \
    COMMAND(ID_BACK, "<-", 0, Backspace) \
    COMMAND(ID_SUBTRACT, "-", 0, Subtract) \
    COMMAND(ID_7, "7", '7', nullptr) \
    COMMAND(ID_8, "8", '8', nullptr) \
    COMMAND(ID_9, "9", '9', nullptr) \
    COMMAND(ID_ADD, "+", 0, Add) \
    COMMAND(ID_4, "4", '4', nullptr) \
    COMMAND(ID_5, "5", '5', nullptr) \
    COMMAND(ID_6, "6", '6', nullptr) \
    COMMAND(ID_MULTIPLY, "*", 0, Multiply) \
    COMMAND(ID_1, "1", '1', nullptr) \
    COMMAND(ID_2, "2", '2', nullptr) \
    COMMAND(ID_3, "3", '3', nullptr) \
    COMMAND(ID_DIVIDE, "\xC3\xB7" /* U+00F7 in UTF-8 */, 0, Divide) \
    COMMAND(ID_0, "0", '0', nullptr) \
    COMMAND(ID_POINT, ".", 0, DecimalPoint) \
    COMMAND(ID_LAST_X, "last x", 0, RecallLastX) \
    COMMAND(ID_ABOUT, "about", 0, About) \
    COMMAND(ID_POWER, "y^x", 0, Power) \
    COMMAND(ID_SQUARE, "x^2", 0, Square) \
    COMMAND(ID_TEN_TO_X, "10^x", 0, TenToX) \
    COMMAND(ID_E_TO_X, "e^x", 0, EToX) \
    COMMAND(ID_X_Z, "x<>z", 0, ExchangeXZ) \
    COMMAND(ID_UP, "up", 0, RollUp) \
    COMMAND(ID_ASIN, "asin", 0, ArcSine) \
    COMMAND(ID_ACOS, "acos", 0, ArcCosine) \
    COMMAND(ID_ATAN, "atan", 0, ArcTangent) \
    COMMAND(ID_ALT_ALT, "", 0, DisarmAlt) \
    COMMAND(ID_MOD, "mod", 0, Remainder) \
    COMMAND(ID_DEC, "dec", 0, DecimalBase) \
    COMMAND(ID_OCT, "oct", 0, OctalBase) \
    COMMAND(ID_HEX, "hex", 0, HexBase) \
    COMMAND(ID_ALT_ENTER, "", 0, AltEnter) \
    COMMAND(ID_FIX, "fix", 0, FixFormat) \
    COMMAND(ID_ENG, "eng", 0, EngFormat) \
    COMMAND(ID_CLST, "clst", 0, ClearStack) \
    COMMAND(ID_R_TO_D, "r->d", 0, RadiansToDegrees) \
    COMMAND(ID_HEX_A, "A", 'A', nullptr) \
    COMMAND(ID_HEX_B, "B", 'B', nullptr) \
    COMMAND(ID_HEX_C, "C", 'C', nullptr) \
    COMMAND(ID_D_TO_R, "d->r", 0, DegreesToRadians) \
    COMMAND(ID_HEX_D, "D", 'D', nullptr) \
    COMMAND(ID_HEX_E, "E", 'E', nullptr) \
    COMMAND(ID_HEX_F, "F", 'F', nullptr) \
    COMMAND(ID_R_TO_P, "r->p", 0, RectToPolar) \
    COMMAND(ID_DEG, "deg", 0, DegMode) \
    COMMAND(ID_RAD, "rad", 0, RadMode) \
    COMMAND(ID_GRAD, "grad", 0, GradMode) \
    COMMAND(ID_P_TO_R, "p->r", 0, PolarToRect) \
    COMMAND(ID_PI, "pi", 0, EnterPi) \
    COMMAND(ID_E, "e", 0, EnterE) \
    COMMAND(ID_X_T, "x<>t", 0, ExchangeXT)
// clang-format on
