// Names and identifiers shared by the resource script and the shell. Plain
// macros, because the resource compiler reads this file too.
#pragma once

// The window class, and the resource name of the keypad template, the icon and
// the accelerator table; the script spells it out, as resource names must be.
#define KALVO_NAME "Kalvo"
#define ABOUT_BOX_NAME "AboutBox"

// Controls that no code addresses: the shifted captions, labels and About texts.
#define IDC_STATIC -1
