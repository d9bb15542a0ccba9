#include "KalvoWindow.h"

#include "ClipboardText.h"
#include "ContinuousMemory.h"
#include "DialogUnits.h"
#include "KeyEvents.h"
#include "KeypadLayout.h"
#include "PostedCommands.h"
#include "ProgramIcon.h"
#include "TextRoom.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <string>

namespace {

// Presses that come faster are written together.
constexpr int kMemoryWriteDelayMs = 250;

// The window's menu (its context menu): the host commands.
struct MenuCommand {
    const char* text;
    int code;
};
constexpr MenuCommand kMenuCommands[] = {
    {"Undo\tCtrl+Z", ID_UNDO},
    {"Redo\tCtrl+Shift+Z", ID_REDO},
    {"Show or hide the tape\tAlt+T", ID_TAPE},
    {"Copy tape as keys\tAlt+K", ID_COPY_TAPE},
    {"Start afresh", ID_START_AFRESH},
};

// The tape's panel: this many average characters wide, beside the keypad.
constexpr int kTapeColumns = 30;
constexpr int kTapeMargin = 6;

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
        connect(button, &QPushButton::clicked, this, [this, code] { RunCommand(code); });
        buttons[code - kFirstPrimaryCode] = button;
    }

    for (const MenuCommand& command : kMenuCommands) {
        auto* action = new QAction(QString::fromUtf8(command.text), this);
        const int code = command.code;
        connect(action, &QAction::triggered, this, [this, code] { RunCommand(code); });
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
    memoryTimer = new QTimer(this);
    memoryTimer->setSingleShot(true);
    connect(memoryTimer, &QTimer::timeout, this, &KalvoWindow::WriteMemory);

    const QRect client = MapDialogRect(kKeypadLayout.window, units);
    keypadSize = client.size().expandedTo(childrenRect().size());
    setFixedSize(keypadSize);
    qApp->installEventFilter(this);
    kept.Start(AsHost(this));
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
    if (code == ID_TAPE) return ShowTape(tapePanel == nullptr);
    if (code == ID_COPY_TAPE) return CopyTape();
    kept.Press(AsHost(this), code);
    RefreshTape();
    if (memory && kept.Unkept() && !memoryTimer->isActive())
        memoryTimer->start(kMemoryWriteDelayMs);
}

QPlainTextEdit* KalvoWindow::TapePanel() const {
    return tapePanel;
}

// The window grows by the panel's width, and shrinks back without it.
void KalvoWindow::ShowTape(bool shown) {
    if (!shown) {
        delete tapePanel;
        tapePanel = nullptr;
        setFixedSize(keypadSize);
        return;
    }
    tapePanel = new QPlainTextEdit(this);
    tapePanel->setReadOnly(true);
    tapePanel->setFocusPolicy(Qt::NoFocus);
    tapePanel->setLineWrapMode(QPlainTextEdit::NoWrap);
    tapePanel->setAccessibleName("Tape");
    QFont fixed("monospace");
    fixed.setStyleHint(QFont::TypeWriter);
    tapePanel->setFont(fixed);
    const int width = QFontMetrics(fixed).averageCharWidth() * kTapeColumns;
    tapePanel->setGeometry(keypadSize.width(), kTapeMargin, width,
                           keypadSize.height() - 2 * kTapeMargin);
    setFixedSize(keypadSize.width() + width + kTapeMargin, keypadSize.height());
    tapePanel->show();
    RefreshTape();
}

// The last line in sight.
void KalvoWindow::RefreshTape() {
    if (!tapePanel) return;
    QString text;
    for (const TapeLine& line : kept.HistoryTape().Lines())
        text += QString::fromStdString(ShownLine(line)) + '\n';
    tapePanel->setPlainText(text);
    tapePanel->verticalScrollBar()->setValue(tapePanel->verticalScrollBar()->maximum());
}

void KalvoWindow::CopyTape() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(kept.HistoryTape().KeyScript()));
}

void KalvoWindow::KeepMemory(const std::string& path, bool fresh) {
    memory = std::make_unique<ContinuousMemory>(path, StateFolder::Make, fresh);
    Say(memory->Recall(AsHost(this), kept));
    RefreshTape();
    WriteMemory();
}

void KalvoWindow::WriteMemory() {
    memoryTimer->stop();
    if (memory) Say(memory->Keep(kept));
}

// On standard error, and in a box that waits for no answer.
void KalvoWindow::Say(const std::string& message) {
    if (message.empty()) return;
    std::fprintf(stderr, "kalvo: %s\n", message.c_str());
    auto* box = new QMessageBox(QMessageBox::Information, QString::fromUtf8(kKeypadLayout.title),
                                QString::fromStdString(message), QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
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
        RunCommand(keys.codes[i]);
}

bool KalvoWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (const auto logical = LogicalKeyOf(key)) {
        RunCommand(CodeForKey(*logical));
        return true;
    }
    if (const auto command = HostCommandOf(key)) {
        RunCommand(*command);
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
    WriteMemory();
    event->accept();
}
