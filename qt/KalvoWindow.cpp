#include "KalvoWindow.h"

#include "ClipboardText.h"
#include "DialogUnits.h"
#include "KeyBindings.h"
#include "KeyEvents.h"
#include "KeyHelpDialog.h"
#include "KeypadAccessibility.h"
#include "KeypadLayout.h"
#include "Paste.h"
#include "PostedCommands.h"
#include "ProgramIcon.h"
#include "SpokenNames.h"
#include "TextRoom.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// A paste that cannot be typed sounds the tone of a refused key.

int FieldIndex(int field) {
    return field - ID_FIELD_X;
}

HostWindow AsHost(KalvoWindow* window) {
    return static_cast<HostWindow>(window);
}

QLabel* MakeLabel(QWidget* parent, const char* text, Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    return label;
}

// Placed at `rect` in the layout, and widened around its centre where its
// text needs more room at the window's present font.
template <typename Widget>
void Place(Widget* widget, const DialogRect& rect, DialogBaseUnits units, double scale,
           QPoint origin) {
    widget->setGeometry(MapDialogRect(rect, units, scale).translated(origin));
    widget->setGeometry(WidenAroundCentre(widget->geometry(), WidthForText(*widget)));
}

} // namespace

KalvoWindow::KalvoWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      baseFont(font()), units(BaseUnitsOf(fontMetrics())) {
    InstallKeypadAccessibility();
    setWindowTitle(QString::fromUtf8(kKeypadLayout.title));
    setWindowIcon(ProgramIcon());

    for (const LayoutControl& place : kKeypadLayout.fields) {
        auto* field = new QLineEdit(this);
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        field->setAccessibleName(SpokenNameOf(place.id));
        fields[FieldIndex(place.id)] = field;
    }
    for (std::size_t i = 0; i < stackLabels.size(); ++i) {
        const LayoutText& label = kKeypadLayout.labels[i];
        stackLabels[i] = MakeLabel(this, label.text, Qt::AlignHCenter | Qt::AlignTop);
        for (const SpokenField& field : kSpokenFields)
            if (std::string_view(field.name) == label.text)
                stackLabels[i]->setBuddy(Field(field.field));
    }
    for (std::size_t i = 0; i < shiftedCaptions.size(); ++i)
        shiftedCaptions[i] = MakeLabel(this, CaptionOf(kKeypadLayout.shiftedCaptions[i]),
                                       Qt::AlignLeft | Qt::AlignTop);
    for (const LayoutControl& place : kKeypadLayout.buttons) {
        auto* button = new QPushButton(QString::fromUtf8(CaptionOf(place)), this);
        button->setAccessibleName(SpokenNameOf(place.id));
        button->setAccessibleDescription(QString::fromStdString(SpokenDescriptionOf(place.id)));
        const int code = place.id;
        connect(button, &QPushButton::clicked, this,
                [this, code] { PressCommand(AsHost(this), code); });
        buttons[code - kFirstPrimaryCode] = button;
    }

    PlaceAtScale(1, QPoint());
    const QRect client = MapDialogRect(kKeypadLayout.window, units);
    templateSize = client.size().expandedTo(childrenRect().size());
    setMinimumSize(templateSize);
    resize(templateSize);
    qApp->installEventFilter(this);
    StartCalculator(AsHost(this));
}

double KalvoWindow::Scale() const {
    return std::min(static_cast<double>(width()) / templateSize.width(),
                    static_cast<double>(height()) / templateSize.height());
}

void KalvoWindow::PlaceAtScale(double scale, QPoint origin) {
    QFont scaled = baseFont;
    if (baseFont.pointSizeF() > 0)
        scaled.setPointSizeF(baseFont.pointSizeF() * scale);
    else
        scaled.setPixelSize(static_cast<int>(std::lround(baseFont.pixelSize() * scale)));
    setFont(scaled);
    for (const LayoutControl& place : kKeypadLayout.fields)
        Field(place.id)->setGeometry(MapDialogRect(place.rect, units, scale).translated(origin));
    for (std::size_t i = 0; i < stackLabels.size(); ++i)
        Place(stackLabels[i], kKeypadLayout.labels[i].rect, units, scale, origin);
    for (std::size_t i = 0; i < shiftedCaptions.size(); ++i)
        Place(shiftedCaptions[i], kKeypadLayout.shiftedCaptions[i].rect, units, scale, origin);
    for (const LayoutControl& place : kKeypadLayout.buttons)
        Place(Button(place.id), place.rect, units, scale, origin);
}

// The layout grows with the window, every unit and the font alike, centred
// where the window's proportions are not the template's.
void KalvoWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double scale = Scale();
    const QSize content = templateSize * scale;
    PlaceAtScale(scale, QPoint(std::max(0, (width() - content.width()) / 2),
                               std::max(0, (height() - content.height()) / 2)));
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
    ::PasteNumber(AsHost(this), QGuiApplication::clipboard()->text().toStdString());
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
    const TypedKey* typed = FindTypedKey(TypedKeyNameOf(key), KeyHost::Qt);
    return typed && ActOnTypedKey(*typed);
}

bool KalvoWindow::ActOnTypedKey(const TypedKey& key) {
    switch (key.action) {
    case HostAction::None:
        if (const int code = CodeOf(key, CurrentEntryStatus().base))
            PressCommand(AsHost(this), code);
        return true;
    case HostAction::KeyHelp:
        ShowKeyHelp();
        return true;
    case HostAction::Copy:
        CopyX();
        return true;
    case HostAction::Paste:
        PasteNumber();
        return true;
    case HostAction::Quit: // Ctrl+Q, as Linux desktops quit, whatever the platform theme's bindings
        close();           // as "exit" closes the window
        return true;
    default: // the focus keys and Escape are the widgets' own
        return false;
    }
}

void KalvoWindow::ShowKeyHelp() {
    if (!keyHelp) {
        keyHelp = new KeyHelpDialog(this);
        keyHelp->setAttribute(Qt::WA_DeleteOnClose);
        connect(keyHelp, &QObject::destroyed, this, [this] { keyHelp = nullptr; });
    }
    keyHelp->open();
    keyHelp->activateWindow();
}

// Whether by "exit" or by its frame's close button.
void KalvoWindow::closeEvent(QCloseEvent* event) {
    MarkWindowClosed();
    event->accept();
}
