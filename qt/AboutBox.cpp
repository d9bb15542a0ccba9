#include "AboutBox.h"

#include "DialogUnits.h"
#include "HostAbout.h"
#include "KeypadLayout.h"
#include "ProgramIcon.h"
#include "TextRoom.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The icon's own size, as the dialog manager shows an icon control.
constexpr int kIconSide = 32;

} // namespace

// A dialog's frame: a title and a close button, no minimise or maximise.
AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QString::fromUtf8(kKeypadLayout.title));
    setModal(true);
    if (parent) setFont(parent->font()); // as large as the keypad is drawn now
    const AboutLayout& layout = AboutLayoutOf(AboutHost::Linux);
    const DialogBaseUnits units = BaseUnitsOf(fontMetrics());

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(kIconSide));
    icon->setGeometry(
        QRect(MapDialogRect(layout.icon, units).topLeft(), QSize(kIconSide, kIconSide)));

    auto addText = [&](const LayoutText& text, Qt::Alignment alignment) {
        auto* label = new QLabel(QString::fromUtf8(text.text), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment | Qt::AlignTop);
        label->setGeometry(MapDialogRect(text.rect, units));
        label->setGeometry(WidenAroundCentre(label->geometry(), WidthForText(*label)));
        texts.append(label);
    };
    for (const LayoutText& text : layout.centredTexts)
        addText(text, Qt::AlignHCenter);
    addText(layout.note, Qt::AlignLeft);
    for (const LayoutText& text : layout.contactLines)
        addText(text, Qt::AlignLeft);

    // OK at the platform's own button size, in the middle of the template's
    // much taller place; Escape closes the box as well (QDialog's reject).
    okButton = new QPushButton(QString::fromUtf8(layout.okButton.text), this);
    okButton->setDefault(true);
    const QRect place = MapDialogRect(layout.okButton.rect, units);
    QRect button(QPoint(), okButton->sizeHint().boundedTo(place.size()));
    button.moveCenter(place.center());
    okButton->setGeometry(button);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    const QRect client = MapDialogRect(layout.window, units);
    setFixedSize(client.size().expandedTo(childrenRect().size()));
}
