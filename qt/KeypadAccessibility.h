// What assistive technologies see of the keypad window: a dialog whose fields
// are read-only texts read without their padding, and whose shifted captions
// are no objects of their own (each button's description names its shifted
// command).
#pragma once

// Makes every keypad window, and every field in one, answer with these
// interfaces; needs the application, and does nothing the second time.
void InstallKeypadAccessibility();
