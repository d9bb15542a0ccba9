#include "TextRoom.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

int WidestLine(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().size(0, text).width();
}

} // namespace

int TextWidth(const QPushButton& button) {
    return WidestLine(button, button.text());
}

int TextWidth(const QLabel& label) {
    return WidestLine(label, label.text());
}

int TextRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

int TextRoom(const QLabel& label) {
    return label.contentsRect().width() - 2 * std::max(label.margin(), 0);
}

template <typename Widget> int WidthForText(const Widget& widget) {
    const int missing = TextWidth(widget) - TextRoom(widget);
    return widget.width() + std::max(missing, 0);
}

template int WidthForText(const QPushButton&);
template int WidthForText(const QLabel&);
