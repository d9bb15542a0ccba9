// What a screen reader says for each button and field: words for people,
// never the printed symbols. Every drawn host names its widgets from here.
#pragma once

#include "kalvo/Commands.h"

#include <string>

struct SpokenCommand {
    int code;
    const char* name; // the command in words: "square root", "swap X and Y"
    const char* hint; // how to use it, where its name does not say; or null
};

// Every command, primary ones first, each group in code order, as the command
// table lists them; the two uncaptioned shifted codes too.
constexpr SpokenCommand kSpokenCommands[] = {
    {ID_EXIT, "exit", "closes the calculator"},
    {ID_RECIPROCAL, "reciprocal", nullptr},
    {ID_SQRT, "square root", nullptr},
    {ID_LOG, "common logarithm", nullptr},
    {ID_LN, "natural logarithm", nullptr},
    {ID_X_Y, "swap X and Y", nullptr},
    {ID_DOWN, "roll down", nullptr},
    {ID_SIN, "sine", nullptr},
    {ID_COS, "cosine", nullptr},
    {ID_TAN, "tangent", nullptr},
    {ID_ALT, "alternate function", "the next key runs the command printed above it"},
    {ID_FACT, "factorial", nullptr},
    {ID_STO, "store", "then a digit names the register"},
    {ID_RCL, "recall", "then a digit names the register"},
    {ID_CMB, "factorial product", "x factorial times y factorial, over x times y"},
    {ID_ENTER, "enter", "ends the entry and lifts the stack"},
    {ID_CHS, "change sign", nullptr},
    {ID_EXP, "enter exponent", nullptr},
    {ID_BACK, "backspace", "deletes the last character, or clears X"},
    {ID_SUBTRACT, "minus", nullptr},
    {ID_7, "7", nullptr},
    {ID_8, "8", nullptr},
    {ID_9, "9", nullptr},
    {ID_ADD, "plus", nullptr},
    {ID_4, "4", nullptr},
    {ID_5, "5", nullptr},
    {ID_6, "6", nullptr},
    {ID_MULTIPLY, "times", nullptr},
    {ID_1, "1", nullptr},
    {ID_2, "2", nullptr},
    {ID_3, "3", nullptr},
    {ID_DIVIDE, "divide", nullptr},
    {ID_0, "0", nullptr},
    {ID_POINT, "decimal point", nullptr},
    {ID_LAST_X, "last X", nullptr},

    {ID_ABOUT, "about", nullptr},
    {ID_POWER, "y to the x", nullptr},
    {ID_SQUARE, "x squared", nullptr},
    {ID_TEN_TO_X, "10 to the x", nullptr},
    {ID_E_TO_X, "e to the x", nullptr},
    {ID_X_Z, "swap X and Z", nullptr},
    {ID_UP, "roll up", nullptr},
    {ID_ASIN, "arc sine", nullptr},
    {ID_ACOS, "arc cosine", nullptr},
    {ID_ATAN, "arc tangent", nullptr},
    {ID_ALT_ALT, "cancel alternate function", nullptr},
    {ID_MOD, "x mod y", nullptr},
    {ID_DEC, "decimal", nullptr},
    {ID_OCT, "octal", nullptr},
    {ID_HEX, "hexadecimal", nullptr},
    {ID_ALT_ENTER, "enter", nullptr},
    {ID_FIX, "fixed decimals", "then a digit gives the number of decimals"},
    {ID_ENG, "exponent notation", "then a digit gives the number of decimals"},
    {ID_CLST, "clear stack", nullptr},
    {ID_R_TO_D, "radians to degrees", nullptr},
    {ID_HEX_A, "A", nullptr},
    {ID_HEX_B, "B", nullptr},
    {ID_HEX_C, "C", nullptr},
    {ID_D_TO_R, "degrees to radians", nullptr},
    {ID_HEX_D, "D", nullptr},
    {ID_HEX_E, "E", nullptr},
    {ID_HEX_F, "F", nullptr},
    {ID_R_TO_P, "rectangular to polar", nullptr},
    {ID_DEG, "degrees", nullptr},
    {ID_RAD, "radians", nullptr},
    {ID_GRAD, "grads", nullptr},
    {ID_P_TO_R, "polar to rectangular", nullptr},
    {ID_PI, "pi", nullptr},
    {ID_E, "e", nullptr},
    {ID_X_T, "swap X and T", nullptr},
};

struct SpokenField {
    int field;
    const char* name;
};

// The seven fields in identifier order, X to the number base.
constexpr SpokenField kSpokenFields[] = {
    {ID_FIELD_X, "X"},
    {ID_FIELD_Y, "Y"},
    {ID_FIELD_Z, "Z"},
    {ID_FIELD_T, "T"},
    {ID_FIELD_ALT, "Alternate function indicator"},
    {ID_FIELD_ANGLE, "Angle mode"},
    {ID_FIELD_BASE, "Number base"},
};

// The spoken name of a command or a field; "" for any other code.
const char* SpokenNameOf(int code);

// What a button does, for its accessible description: its command's name,
// its shifted command's name after "with alt:", and the hints of both, e.g.
// "square root; with alt: x squared". "" for a code that is no button.
std::string SpokenDescriptionOf(int button);

// A field's text as it is read out: without the blanks that pad it.
std::string_view SpokenFieldText(std::string_view text);
