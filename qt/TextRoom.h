// How much room a button's caption or a label's text has, and how wide the
// widget must be for its text to fit: a template sized for another platform's
// font can be too narrow for this one's.
#pragma once

class QLabel;
class QPushButton;
class QWidget;

// The width the widget's font gives its text (the widest line).
int TextWidth(const QPushButton& button);
int TextWidth(const QLabel& label);

// The width the style draws the text in, at the widget's present size.
int TextRoom(const QPushButton& button);
int TextRoom(const QLabel& label);

// The widget's width, grown where its text would not fit.
template <typename Widget> int WidthForText(const Widget& widget);
