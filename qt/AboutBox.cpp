#include "AboutBox.h"

#include "DialogUnits.h"
#include "KeypadLayout.h"
#include "ProgramIcon.h"
#include "TextRoom.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The icon's own size, as the dialog manager shows an icon control.
constexpr int kIconSide = 32;

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(kKeypadLayout.title));
    setModal(true);
    const DialogBaseUnits units = BaseUnitsOf(fontMetrics());

    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(kIconSide));
    icon->setGeometry(
        QRect(MapDialogRect(kAboutLayout.icon, units).topLeft(), QSize(kIconSide, kIconSide)));

    auto addText = [&](const LayoutText& text, Qt::Alignment alignment) {
        auto* label = new QLabel(QString::fromUtf8(text.text), this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(alignment | Qt::AlignTop);
        label->setGeometry(MapDialogRect(text.rect, units));
        label->setGeometry(WidenAroundCentre(label->geometry(), WidthForText(*label)));
        texts.append(label);
    };
    for (const LayoutText& text : kAboutLayout.centredTexts)
        addText(text, Qt::AlignHCenter);
    addText(kAboutLayout.note, Qt::AlignLeft);
    for (const LayoutText& text : kAboutLayout.contactLines)
        addText(text, Qt::AlignLeft);

    okButton = new QPushButton(QString::fromUtf8(kAboutLayout.okButton.text), this);
    okButton->setDefault(true);
    okButton->setGeometry(MapDialogRect(kAboutLayout.okButton.rect, units));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    const QRect client = MapDialogRect(kAboutLayout.window, units);
    setFixedSize(client.size().expandedTo(childrenRect().size()));
}
