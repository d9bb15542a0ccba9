// The keypad window and its dialogs as a user meets them: places from the
// keypad layout, captions that fit at the scale the environment sets
// (QT_SCALE_FACTOR), the fields' and buttons' behaviour, accessible names and
// announcements, the About box, a warning box, and copy and paste.
#include "AboutBox.h"
#include "DialogUnits.h"
#include "KalvoWindow.h"
#include "KeypadLayout.h"
#include "TextRoom.h"
#include "kalvo/TestHooks.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

QString Describe(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Placed as the dialog manager would place `rect`, or widened around the same
// centre (to the pixel) where the text needed it, and then no wider than that.
void CheckPlace(const QWidget& widget, const DialogRect& rect, int widthForText,
                const QString& what) {
    const QRect expected = MapDialogRect(rect, BaseUnitsOf(widget.fontMetrics()));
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
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        const QRect client =
            MapDialogRect(kKeypadLayout.window, BaseUnitsOf(window->fontMetrics()));
        QVERIFY(window->width() >= client.width() && window->height() == client.height());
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

    void AccessibleNames() {
        struct Named {
            int code;
            const char* name;
        };
        const Named buttons[] = {{ID_5, "5, alt: E"},
                                 {ID_EXIT, "exit, alt: about"},
                                 {ID_ALT, "alt"},
                                 {ID_ENTER, "enter"},
                                 {ID_DIVIDE, "\xC3\xB7, alt: p->r"},
                                 {ID_LAST_X, "last x, alt: x<>t"}};
        for (const Named& button : buttons)
            QCOMPARE(QAccessible::queryAccessibleInterface(window->Button(button.code))
                         ->text(QAccessible::Name),
                     QString::fromUtf8(button.name));
        const Named fields[] = {{ID_FIELD_X, "X"},
                                {ID_FIELD_Y, "Y"},
                                {ID_FIELD_Z, "Z"},
                                {ID_FIELD_T, "T"},
                                {ID_FIELD_ALT, "ALT"},
                                {ID_FIELD_ANGLE, "angle mode"},
                                {ID_FIELD_BASE, "number base"}};
        for (const Named& field : fields)
            QCOMPARE(QAccessible::queryAccessibleInterface(window->Field(field.code))
                         ->text(QAccessible::Name),
                     QString(field.name));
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
        WhenModalOpens([&](QWidget* box) {
            auto* about = qobject_cast<AboutBox*>(box);
            QVERIFY(about);
            modal = about->isModal();
            for (const QLabel* label : about->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull()) icon = true;
                if (!label->text().isEmpty()) texts << label->text();
            }
            QTest::mouseClick(about->OkButton(), Qt::LeftButton);
        });
        QTest::mouseClick(window->Button(ID_ALT), Qt::LeftButton);
        QTest::mouseClick(window->Button(ID_EXIT), Qt::LeftButton);
        QVERIFY(modal && icon);
        QStringList expected;
        for (const LayoutText& text : kAboutLayout.centredTexts)
            expected << text.text;
        expected << kAboutLayout.note.text;
        for (const LayoutText& text : kAboutLayout.contactLines)
            expected << text.text;
        QCOMPARE(texts, expected);
        QVERIFY(window->isVisible());
        QCOMPARE(window->Field(ID_FIELD_ALT)->text().trimmed(), QString());
    }

    // No key leaves the calculator without a number base: the test takes it away.
    void WarningBoxForAStateNoKeyMakes() {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool modal = false;
        WhenModalOpens([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            modal = box->isModal();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        ForgetNumberBase();
        QTest::mouseClick(window->Button(ID_ENTER), Qt::LeftButton);
        QCOMPARE(title, QString("Kalvo"));
        QCOMPARE(text, QString("Something has gone wrong."));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(modal);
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
