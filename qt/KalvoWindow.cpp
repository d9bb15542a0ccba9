#include "KalvoWindow.h"

#include "ClipboardText.h"
#include "DialogUnits.h"
#include "KeyEvents.h"
#include "KeypadLayout.h"
#include "PostedCommands.h"
#include "ProgramIcon.h"
#include "TextRoom.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>

namespace {

// A paste that cannot be typed sounds the tone of a refused key.
constexpr unsigned kRefusedPasteFrequency = 300;
constexpr unsigned kRefusedPasteMilliseconds = 100;

struct FieldName {
    int field;
    const char* name;
};
constexpr FieldName kFieldNames[] = {
    {ID_FIELD_ALT, "ALT"},
    {ID_FIELD_ANGLE, "angle mode"},
    {ID_FIELD_BASE, "number base"},
    {ID_FIELD_T, "T"},
    {ID_FIELD_Z, "Z"},
    {ID_FIELD_Y, "Y"},
    {ID_FIELD_X, "X"},
};
static_assert(std::size(kFieldNames) == kKeypadLayout.fields.size());

const char* FieldNameOf(int field) {
    for (const FieldName& entry : kFieldNames)
        if (entry.field == field) return entry.name;
    return "";
}

int FieldIndex(int field) {
    return field - ID_FIELD_X;
}

HostWindow AsHost(KalvoWindow* window) {
    return static_cast<HostWindow>(window);
}

// "5, alt: E": a button's caption and the caption of its shifted command.
QString AccessibleNameOf(const LayoutControl& button) {
    QString name = QString::fromUtf8(CaptionOf(button));
    for (const LayoutControl& shifted : kKeypadLayout.shiftedCaptions)
        if (shifted.id == button.id + kShiftOffset)
            name += ", alt: " + QString::fromUtf8(CaptionOf(shifted));
    return name;
}

QLabel* MakeLabel(QWidget* parent, const char* text, Qt::Alignment alignment,
                  const DialogRect& rect, DialogBaseUnits units) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setGeometry(MapDialogRect(rect, units));
    label->setGeometry(WidenAroundCentre(label->geometry(), WidthForText(*label)));
    return label;
}

} // namespace

KalvoWindow::KalvoWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QString::fromUtf8(kKeypadLayout.title));
    setWindowIcon(ProgramIcon());
    const DialogBaseUnits units = BaseUnitsOf(fontMetrics());

    for (const LayoutControl& place : kKeypadLayout.fields) {
        auto* field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setAccessibleName(FieldNameOf(place.id));
        field->setGeometry(MapDialogRect(place.rect, units));
        fields[FieldIndex(place.id)] = field;
    }
    for (std::size_t i = 0; i < stackLabels.size(); ++i) {
        const LayoutText& label = kKeypadLayout.labels[i];
        stackLabels[i] =
            MakeLabel(this, label.text, Qt::AlignHCenter | Qt::AlignTop, label.rect, units);
    }
    for (std::size_t i = 0; i < shiftedCaptions.size(); ++i) {
        const LayoutControl& caption = kKeypadLayout.shiftedCaptions[i];
        shiftedCaptions[i] =
            MakeLabel(this, CaptionOf(caption), Qt::AlignLeft | Qt::AlignTop, caption.rect, units);
    }
    for (const LayoutControl& place : kKeypadLayout.buttons) {
        auto* button = new QPushButton(QString::fromUtf8(CaptionOf(place)), this);
        button->setAccessibleName(AccessibleNameOf(place));
        button->setGeometry(MapDialogRect(place.rect, units));
        button->setGeometry(WidenAroundCentre(button->geometry(), WidthForText(*button)));
        const int code = place.id;
        connect(button, &QPushButton::clicked, this,
                [this, code] { PressCommand(AsHost(this), code); });
        buttons[code - kFirstPrimaryCode] = button;
    }

    const QRect client = MapDialogRect(kKeypadLayout.window, units);
    setFixedSize(client.size().expandedTo(childrenRect().size()));
    qApp->installEventFilter(this);
    StartCalculator(AsHost(this));
}

KalvoWindow::~KalvoWindow() {
    qApp->removeEventFilter(this);
}

QPushButton* KalvoWindow::Button(int code) const {
    return IsPrimaryCode(code) ? buttons[code - kFirstPrimaryCode] : nullptr;
}

QLineEdit* KalvoWindow::Field(int field) const {
    const int index = FieldIndex(field);
    return index >= 0 && index < static_cast<int>(fields.size()) ? fields[index] : nullptr;
}

void KalvoWindow::RunCommand(int code) {
    PressCommand(AsHost(this), code);
}

// A line edit announces each new text to screen readers itself (a text update
// event), the focus or not.
void KalvoWindow::ShowFieldText(int field, const char* text) {
    if (QLineEdit* edit = Field(field)) edit->setText(QString::fromUtf8(text));
}

void KalvoWindow::Beep(unsigned frequency, unsigned milliseconds) {
    QApplication::beep();
    emit beeped(frequency, milliseconds);
}

void KalvoWindow::CopyX() {
    const std::string text = Field(ID_FIELD_X)->text().toStdString();
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(CopiedText(text).data(), static_cast<int>(CopiedText(text).size())));
}

void KalvoWindow::PasteNumber() {
    PastedKeys keys{};
    if (!ReadPastedNumber(QGuiApplication::clipboard()->text().toStdString(), CurrentEntryStatus(),
                          keys)) {
        Beep(kRefusedPasteFrequency, kRefusedPasteMilliseconds);
        return;
    }
    for (int i = 0; i < keys.count; ++i)
        PressCommand(AsHost(this), keys.codes[i]);
}

bool KalvoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (const auto logical = LogicalKeyOf(key)) {
        PressCommand(AsHost(this), CodeForKey(*logical));
        return true;
    }
    if (const auto clipboard = ClipboardKeyOf(key)) {
        if (*clipboard == ClipboardKey::Copy)
            CopyX();
        else
            PasteNumber();
        return true;
    }
    return false;
}

// The window takes no more commands once closed, whether by "exit" or by its
// frame's close button.
void KalvoWindow::closeEvent(QCloseEvent* event) {
    DropPostedCommands();
    event->accept();
}
