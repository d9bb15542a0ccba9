// The keypad window and its dialogs as a user meets them: places from the
// keypad layout, captions that fit at the scale the environment sets
// (QT_SCALE_FACTOR) and at every size the window is given, clicks that land
// on the button under the pointer (real clicks through XTEST on the xcb
// platform), the fields' and buttons' behaviour, the accessibility tree and
// announcements, the About box, a warning box, copy and paste, Ctrl+Q, and the key help.
#include "AboutBox.h"
#include "DialogUnits.h"
#include "HostAbout.h"
#include "KalvoWindow.h"
#include "KeyHelp.h"
#include "KeyHelpDialog.h"
#include "KeypadLayout.h"
#include "SpokenNames.h"
#include "TextRoom.h"
#include "kalvo/TestHooks.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

QString Describe(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Placed as the dialog manager would place `rect` with units `scale` times
// the application font's (at `origin`), or widened around the same centre (to
// the pixel) where the text needed it, and then no wider than that.
void CheckPlace(const QWidget& widget, const DialogRect& rect, int widthForText,
                const QString& what, double scale = 1, QPoint origin = {}) {
    const QRect expected =
        MapDialogRect(rect, BaseUnitsOf(QFontMetrics(QApplication::font())), scale)
            .translated(origin);
    const QRect actual = widget.geometry();
    const bool widened = actual.width() > expected.width();
    const bool ok = actual.y() == expected.y() && actual.height() == expected.height() &&
                    (widened ? actual.width() == widthForText &&
                                   std::abs(2 * actual.x() + actual.width() - 2 * expected.x() -
                                            expected.width()) <= 1
                             : actual == expected);
    if (!ok)
        QFAIL(
            qPrintable(what + ": expected " + Describe(expected) + ", actual " + Describe(actual)));
}

template <typename Widget> void CheckFits(const Widget& widget, const QString& what) {
    if (TextWidth(widget) > TextRoom(widget) || widget.fontMetrics().height() > widget.height())
        QFAIL(qPrintable(QString("%1 \"%2\" is clipped: %3 pixels of text in %4x%5")
                             .arg(what, widget.text())
                             .arg(TextWidth(widget))
                             .arg(TextRoom(widget))
                             .arg(widget.height())));
}

// Answers the next modal box that opens with `answer`, once its loop runs.
template <typename Answer> void WhenModalOpens(Answer answer) {
    QTimer::singleShot(0, [answer] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        answer(QApplication::activeModalWidget());
    });
}

QList<QObject*>* announcedObjects = nullptr; // what sent text, name or value updates

// Every accessible object under `root`, depth first.
QList<QAccessibleInterface*> AccessibleTree(QAccessibleInterface* root) {
    QList<QAccessibleInterface*> nodes{root};
    for (int i = 0; i < root->childCount(); ++i)
        nodes += AccessibleTree(root->child(i));
    return nodes;
}

bool OnXcb() {
    return QGuiApplication::platformName() == "xcb";
}

// A press and release at each of `points` (the window's coordinates): on the
// xcb platform as real pointer events through XTEST, elsewhere through the
// window's own event delivery, which finds the widget under the point.
void ClickAt(QWidget& window, const QList<QPoint>& points) {
    if (!OnXcb()) {
        for (const QPoint& point : points)
            QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
        return;
    }
    QStringList arguments;
    for (const QPoint& point : points) {
        const QPoint global = window.mapToGlobal(point) * window.devicePixelRatio();
        arguments << "mousemove" << QString::number(global.x()) << QString::number(global.y())
                  << "click"
                  << "--delay"
                  << "0"
                  << "1";
    }
    QCOMPARE(QProcess::execute("xdotool", arguments), 0);
}

// Records the button that each press reaches, and keeps the press from it.
class PressRecorder : public QObject {
  public:
    QList<QObject*> pressed;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool mouse = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseButtonRelease ||
                           event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::MouseButtonPress) pressed.append(watched);
        return mouse;
    }
};

} // namespace

class WindowChecks : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        window = std::make_unique<KalvoWindow>();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void WindowFrame() {
        QCOMPARE(window->windowTitle(), QString("Kalvo"));
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(window->size(), window->minimumSize());
        QCOMPARE(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(window->Scale(), 1.0);
        const QRect client =
            MapDialogRect(kKeypadLayout.window, BaseUnitsOf(window->fontMetrics()));
        QVERIFY(window->width() >= client.width() && window->height() == client.height());
    }

    // At 1, 1.5 and 3 times the template's size (and a window of other
    // proportions, whose layout is centred), every widget where the scaled
    // template puts it, the font scaled alike, no caption clipped, and a
    // click at a button's middle or near its corners reaches that button.
    void ScalesWithTheWindow() {
        const QSize base = window->minimumSize();
        const QSize available = window->screen()->availableGeometry().size();
        const double points = QApplication::font().pointSizeF();
        struct Size {
            double scale;
            QSize size;
        };
        const Size sizes[] = {{1, base},
                              {1.5, base * 1.5},
                              {3, base * 3},
                              {2, QSize(base.width() * 3, base.height() * 2)}};
        for (const Size& size : sizes) {
            if (OnXcb() && !QRect(QPoint(), available).contains(QRect(QPoint(), size.size)))
                QFAIL("the display is too small for the window at this scale");
            window->resize(size.size);
            QTRY_COMPARE(window->size(), size.size);
            QCOMPARE(window->Scale(), size.scale);
            if (points > 0) QCOMPARE(window->font().pointSizeF(), points * size.scale);
            const QSize content = base * size.scale;
            const QPoint origin((size.size.width() - content.width()) / 2,
                                (size.size.height() - content.height()) / 2);
            const QString at = QString(" at %1x%2").arg(size.size.width()).arg(size.size.height());
            for (const LayoutControl& field : kKeypadLayout.fields)
                CheckPlace(*window->Field(field.id), field.rect, window->Field(field.id)->width(),
                           QString("field %1").arg(field.id) + at, size.scale, origin);
            for (std::size_t i = 0; i < kKeypadLayout.shiftedCaptions.size(); ++i) {
                const QLabel& label = *window->ShiftedCaptions()[i];
                CheckPlace(label, kKeypadLayout.shiftedCaptions[i].rect, TextWidth(label),
                           label.text() + at, size.scale, origin);
                CheckFits(label, "shifted caption" + at);
            }
            for (const QLabel* label : window->StackLabels())
                CheckFits(*label, "label" + at);
            PressRecorder recorder;
            QList<QPoint> points;
            QList<QObject*> expected;
            for (const LayoutControl& place : kKeypadLayout.buttons) {
                QPushButton* button = window->Button(place.id);
                CheckPlace(*button, place.rect,
                           TextWidth(*button) + button->width() - TextRoom(*button),
                           button->text() + at, size.scale, origin);
                CheckFits(*button, "button" + at);
                button->installEventFilter(&recorder);
            }
            // Consecutive clicks on different buttons: none makes a double click.
            for (int corner = 0; corner < 3; ++corner)
                for (const LayoutControl& place : kKeypadLayout.buttons) {
                    QPushButton* button = window->Button(place.id);
                    const QRect inside = button->geometry().adjusted(2, 2, -2, -2);
                    points << (corner == 0   ? inside.center()
                               : corner == 1 ? inside.topLeft()
                                             : inside.bottomRight());
                    expected << button;
                }
            ClickAt(*window, points);
            QTRY_COMPARE(recorder.pressed.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                QVERIFY2(
                    recorder.pressed[i] == expected[i],
                    qPrintable(QString("the click at %1,%2%3 reached \"%4\", not \"%5\"")
                                   .arg(points[i].x())
                                   .arg(points[i].y())
                                   .arg(at, qobject_cast<QPushButton*>(recorder.pressed[i])->text(),
                                        qobject_cast<QPushButton*>(expected[i])->text())));
        }
        QCOMPARE(window->Field(ID_FIELD_X)->text().trimmed(), QString("0.0000"));
        AboutBox about(window.get());
        QCOMPARE(about.font(), window->font());
        for (const QLabel* text : about.Texts())
            CheckFits(*text, "About text at the last size");
        window->resize(base / 2);
        QTRY_COMPARE(window->size(), base);
    }

    void PlacesFromTheLayout() {
        for (const LayoutControl& field : kKeypadLayout.fields)
            CheckPlace(*window->Field(field.id), field.rect, window->Field(field.id)->width(),
                       QString("field %1").arg(field.id));
        for (const LayoutControl& button : kKeypadLayout.buttons) {
            const QPushButton& widget = *window->Button(button.id);
            CheckPlace(widget, button.rect, TextWidth(widget) + widget.width() - TextRoom(widget),
                       widget.text());
        }
        for (std::size_t i = 0; i < kKeypadLayout.shiftedCaptions.size(); ++i) {
            const QLabel& label = *window->ShiftedCaptions()[i];
            QCOMPARE(label.text(), QString::fromUtf8(CaptionOf(kKeypadLayout.shiftedCaptions[i])));
            CheckPlace(label, kKeypadLayout.shiftedCaptions[i].rect, TextWidth(label),
                       label.text());
        }
        for (std::size_t i = 0; i < kKeypadLayout.labels.size(); ++i) {
            const QLabel& label = *window->StackLabels()[i];
            QCOMPARE(label.text(), QString(kKeypadLayout.labels[i].text));
            CheckPlace(label, kKeypadLayout.labels[i].rect, TextWidth(label), label.text());
        }
    }

    void NoCaptionClipped() {
        for (const LayoutControl& button : kKeypadLayout.buttons)
            CheckFits(*window->Button(button.id), "button");
        for (const QLabel* label : window->ShiftedCaptions())
            CheckFits(*label, "shifted caption");
        for (const QLabel* label : window->StackLabels())
            CheckFits(*label, "label");
        AboutBox about(window.get());
        for (const QLabel* text : about.Texts())
            CheckFits(*text, "About text");
        CheckFits(*about.OkButton(), "About button");
    }

    void FieldsAreReadOnlyAndButtonsTakeFocus() {
        for (const LayoutControl& field : kKeypadLayout.fields) {
            QVERIFY(window->Field(field.id)->isReadOnly());
            QCOMPARE(window->Field(field.id)->focusPolicy(), Qt::NoFocus);
        }
        QPushButton* five = window->Button(ID_5);
        QTest::mouseClick(five, Qt::LeftButton);
        QVERIFY(five->hasFocus());
        QTest::keyClick(five, Qt::Key_Space);
        QCOMPARE(window->Field(ID_FIELD_X)->text(), QString("55"));
    }

    // The tree a screen reader walks: a dialog holding the buttons, named and
    // described in words, the fields, named and read-only with their texts
    // unpadded, and the stack labels; no shifted caption of its own.
    void AccessibilityTree() {
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.get());
        QCOMPARE(root->role(), QAccessible::Dialog);
        QCOMPARE(root->text(QAccessible::Name), QString("Kalvo"));
        const QList<QAccessibleInterface*> nodes = AccessibleTree(root);
        auto find = [&](const QObject* object) {
            for (QAccessibleInterface* node : nodes)
                if (node->object() == object) return node;
            return static_cast<QAccessibleInterface*>(nullptr);
        };
        for (const QLabel* caption : window->ShiftedCaptions())
            QVERIFY2(!find(caption), qPrintable(caption->text() + " is an accessible object"));
        QCOMPARE(root->childCount(), kButtonCount + kFieldCount + 4);

        struct Named {
            int code;
            const char* name;
            const char* description;
        };
        const Named buttons[] = {
            {ID_SQRT, "square root", "square root; with alt: x squared"},
            {ID_X_Y, "swap X and Y", "swap X and Y; with alt: swap X and Z"},
            {ID_EXIT, "exit", "exit; closes the calculator; with alt: about"},
            {ID_DIVIDE, "divide", "divide; with alt: polar to rectangular"},
            {ID_5, "5", "5; with alt: E"},
        };
        for (const Named& button : buttons) {
            QAccessibleInterface* node = find(window->Button(button.code));
            QVERIFY(node);
            QCOMPARE(node->role(), QAccessible::Button);
            QCOMPARE(node->text(QAccessible::Name), QString::fromUtf8(button.name));
            QCOMPARE(node->text(QAccessible::Description), QString::fromUtf8(button.description));
        }
        for (const LayoutControl& button : kKeypadLayout.buttons)
            QCOMPARE(find(window->Button(button.id))->text(QAccessible::Name),
                     QString(SpokenNameOf(button.id)));

        for (int code : {ID_1, ID_2, ID_5, ID_ENTER})
            QTest::mouseClick(window->Button(code), Qt::LeftButton);
        const Named fields[] = {{ID_FIELD_X, "X", "125.0000"},
                                {ID_FIELD_Y, "Y", "125.0000"},
                                {ID_FIELD_Z, "Z", "0.0000"},
                                {ID_FIELD_T, "T", "0.0000"},
                                {ID_FIELD_ALT, "Alternate function indicator", ""},
                                {ID_FIELD_ANGLE, "Angle mode", "DEG"},
                                {ID_FIELD_BASE, "Number base", "DEC"}};
        for (const Named& field : fields) {
            QAccessibleInterface* node = find(window->Field(field.code));
            QVERIFY(node);
            QCOMPARE(node->text(QAccessible::Name), QString(field.name));
            QCOMPARE(node->text(QAccessible::Value), QString(field.description));
            QVERIFY(node->textInterface());
            QCOMPARE(node->textInterface()->text(0, node->textInterface()->characterCount()),
                     QString(field.description));
            QVERIFY(node->state().readOnly);
            QVERIFY(!node->state().editable);
        }
        QVERIFY(window->Field(ID_FIELD_X)->text().endsWith("  ")); // the field keeps its padding
    }

    void XAnnouncesItsChanges() {
        QList<QObject*> objects;
        announcedObjects = &objects;
        // As a screen reader's arrival turns the platform's accessibility on.
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        const auto previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::TextUpdated ||
                event->type() == QAccessible::NameChanged ||
                event->type() == QAccessible::ValueChanged)
                announcedObjects->append(event->object());
        });
        QTest::mouseClick(window->Button(ID_7), Qt::LeftButton);
        QAccessible::installUpdateHandler(previous);
        announcedObjects = nullptr;
        QVERIFY2(objects.contains(window->Field(ID_FIELD_X)),
                 "typing 7 sent no accessibility event for X");
    }

    void AboutBoxShowsTheAboutTexts() {
        QStringList texts;
        bool modal = false, icon = false;
        Qt::WindowFlags flags;
        QSize ok, okHint;
        WhenModalOpens([&](QWidget* box) {
            auto* about = qobject_cast<AboutBox*>(box);
            QVERIFY(about);
            modal = about->isModal();
            flags = about->windowFlags();
            ok = about->OkButton()->size();
            okHint = about->OkButton()->sizeHint();
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull()) icon = true;
                if (!label->text().isEmpty()) texts << label->text();
            }
            QTest::mouseClick(about->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(window->Button(ID_ALT), Qt::LeftButton);
        QTest::mouseClick(window->Button(ID_EXIT), Qt::LeftButton);
        QVERIFY(modal && icon);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(ok, okHint);
        const AboutLayout& layout = AboutLayoutOf(AboutHost::Linux);
        QStringList expected;
        for (const LayoutText& text : layout.centredTexts)
            expected << text.text;
        expected << layout.note.text;
        for (const LayoutText& text : layout.contactLines)
            expected << text.text;
        QCOMPARE(texts, expected);
        QCOMPARE(texts[1], QString("Kalvo for Linux"));
        QVERIFY(window->isVisible());
        QCOMPARE(window->Field(ID_FIELD_ALT)->text().trimmed(), QString());
    }

    void EscapeClosesTheAboutBox() {
        bool closed = false;
        WhenModalOpens([&](QWidget* box) {
            QTest::keyClick(box, Qt::Key_Escape);
            closed = !box->isVisible();
        });
        QTest::mouseClick(window->Button(ID_ALT), Qt::LeftButton);
        QTest::mouseClick(window->Button(ID_EXIT), Qt::LeftButton);
        QVERIFY(closed);
        QVERIFY(window->isVisible());
    }

    // Ctrl+Q closes the window as "exit" does, whether or not alt waits.
    void ControlQQuits() {
        QTest::mouseClick(window->Button(ID_ALT), Qt::LeftButton);
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!window->isVisible());
    }

    // No key leaves the calculator without a number base: the test takes it
    // away. The box is drawn as large as the keypad, here twice its size.
    void WarningBoxForAStateNoKeyMakes() {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool modal = false;
        QFont font;
        window->resize(window->minimumSize() * 2);
        QTRY_COMPARE(window->Scale(), 2.0);
        WhenModalOpens([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            modal = box->isModal();
            font = box->font();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        ForgetNumberBase();
        QTest::mouseClick(window->Button(ID_ENTER), Qt::LeftButton);
        QCOMPARE(title, QString("Kalvo"));
        QCOMPARE(text, QString("Something has gone wrong."));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(modal);
        QCOMPARE(font, window->font());
    }

    void CopyAndPasteThroughTheClipboard() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        for (int code : {ID_1, ID_2, ID_POINT, ID_5, ID_ENTER})
            QTest::mouseClick(window->Button(code), Qt::LeftButton);
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(clipboard->text(), QString("12.5000"));

        clipboard->setText("-3e2");
        QTRY_COMPARE(clipboard->text(), QString("-3e2"));
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(window->Field(ID_FIELD_X)->text(), QString("-3e+002"));

        QSignalSpy beeps(window.get(), &KalvoWindow::beeped);
        const QString x = window->Field(ID_FIELD_X)->text(), y = window->Field(ID_FIELD_Y)->text();
        for (const char* refused : {"abc", "1.2.3", "", "99999999999999999999999999999999"}) {
            clipboard->setText(refused);
            QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(beeps.count(), 4);
        QCOMPARE(window->Field(ID_FIELD_X)->text(), x);
        QCOMPARE(window->Field(ID_FIELD_Y)->text(), y);
    }

    // F1 and "?" open the key help beside the window, every line of the kit's
    // help in its table; Escape closes it, and the window takes keys again.
    void KeyHelpListsEveryKey() {
        const std::vector<KeyHelpLine> lines = KeyHelp(KeyHost::Qt);
        for (Qt::Key key : {Qt::Key_F1, Qt::Key_Question}) {
            QTest::keyClick(window.get(), key, Qt::NoModifier);
            QTRY_VERIFY(window->KeyHelpShown() && window->KeyHelpShown()->isVisible());
            const QTableWidget& table = window->KeyHelpShown()->Table();
            QCOMPARE(table.rowCount(), static_cast<int>(lines.size()));
            for (int row = 0; row < table.rowCount(); ++row) {
                QCOMPARE(table.item(row, 0)->text().toStdString(), lines[row].keys);
                QCOMPARE(table.item(row, 1)->text().toStdString(), lines[row].meaning);
            }
            QTest::keyClick(window->KeyHelpShown(), Qt::Key_Escape);
            QTRY_VERIFY(window->KeyHelpShown() == nullptr);
        }
        QTest::keyClick(window.get(), Qt::Key_7);
        QCOMPARE(window->Field(ID_FIELD_X)->text(), QString("7"));
    }

    // A paste longer than any entry is refused with the tone whatever its
    // length, the calculator as it was and still computing.
    void LongPasteIsRefused() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        for (int code : {ID_4, ID_2})
            QTest::mouseClick(window->Button(code), Qt::LeftButton);
        QSignalSpy beeps(window.get(), &KalvoWindow::beeped);
        for (int digits : {37, 1000, 100000}) {
            const QString text(digits, '7');
            clipboard->setText(text);
            QTRY_COMPARE(clipboard->text().size(), text.size());
            QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(beeps.count(), 1);
            QCOMPARE(window->Field(ID_FIELD_X)->text(), QString("42"));
            beeps.clear();
        }
        for (int code : {ID_ENTER, ID_3, ID_ADD})
            QTest::mouseClick(window->Button(code), Qt::LeftButton);
        QCOMPARE(window->Field(ID_FIELD_X)->text().trimmed(), QString("45.0000"));
    }

  private:
    std::unique_ptr<KalvoWindow> window;
};

QTEST_MAIN(WindowChecks)
#include "WindowChecks.moc"
