// The window's memory as a user meets it: keys pressed, the window closed,
// a new window started on the same file shows the same fields and holds the
// same state, undo reaching back into the earlier run; a file it cannot trust
// is kept as state.bad and said so once; a file it cannot write turns memory
// off with a word; "Start afresh" in the window's menu starts anew. The
// tape's panel shows on Alt+T, and Alt+K copies a key script that kalvo-cli
// runs to the same X bit for bit.
#include "KalvoWindow.h"
#include "kalvo/Calculator.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Fields(const KalvoWindow& window) {
    std::string text;
    for (int field = ID_FIELD_X; field <= ID_FIELD_BASE; ++field)
        text += window.Field(field)->text().toStdString() + "|";
    return text;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    return whole.str();
}

void Type(KalvoWindow& window, const char* keys) {
    for (const char* c = keys; *c != '\0'; ++c)
        QTest::keyClick(&window, *c == '\n' ? Qt::Key_Return : Qt::Key(*c), Qt::NoModifier);
}

// The message boxes the window has open.
int OpenMessages(const KalvoWindow& window) {
    int count = 0;
    for (const QMessageBox* box : window.findChildren<QMessageBox*>())
        count += box->isVisible();
    return count;
}

} // namespace

class MemoryChecks : public QObject {
    Q_OBJECT

  private slots:
    void ComesBackInTheNextWindow() {
        QTemporaryDir folder;
        const std::string file = folder.filePath("kalvo/state").toStdString();
        std::string fields, state;
        {
            KalvoWindow window;
            window.KeepMemory(file, false);
            window.show();
            Type(window, "12.5\n3*7");
            QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier); // the 7 undone
            fields = Fields(window);
            state = SnapshotText(TakeSnapshot());
            window.close();
        }
        QVERIFY(ReadFile(file).starts_with("kalvo-state 1 "));
        KalvoWindow window;
        window.KeepMemory(file, false);
        window.show();
        QCOMPARE(Fields(window), fields);
        QCOMPARE(SnapshotText(TakeSnapshot()), state);
        QCOMPARE(OpenMessages(window), 0);
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier); // into the earlier run
        QCOMPARE(window.Field(ID_FIELD_X)->text(), QString("3"));

        // --fresh: the file is not read.
        KalvoWindow fresh;
        fresh.KeepMemory(file, true);
        QCOMPARE(fresh.Field(ID_FIELD_X)->text(), QString("0.0000              "));
    }

    void DamagedFileIsSetAside() {
        QTemporaryDir folder;
        const std::string file = folder.filePath("state").toStdString();
        for (const std::string& bytes : {std::string(), std::string("kalvo-state 1 crc32 0\n"),
                                         std::string("\x7f"
                                                     "ELF\x01\x02",
                                                     6)}) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
            KalvoWindow window;
            window.KeepMemory(file, false);
            window.show();
            QCOMPARE(OpenMessages(window), 1);
            QCOMPARE(ReadFile(file + ".bad"), bytes);
            Type(window, "5");
            QCOMPARE(window.Field(ID_FIELD_X)->text(), QString("5"));
        }
    }

    void UnwritableMemoryIsOff() {
        QTemporaryDir folder;
        const std::string notAFolder = folder.filePath("file").toStdString();
        std::ofstream(notAFolder) << "";
        KalvoWindow window;
        window.KeepMemory(notAFolder + "/kalvo/state", false);
        window.show();
        QCOMPARE(OpenMessages(window), 1);
        Type(window, "5+");
        window.WriteMemory();
        QCOMPARE(OpenMessages(window), 1); // said once
        QCOMPARE(window.Field(ID_FIELD_X)->text(), QString("5.0000              "));
    }

    void StartAfreshFromTheMenu() {
        KalvoWindow window;
        window.show();
        Type(window, "7\n");
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier); // ALT shown
        for (QAction* action : window.actions())
            if (action->text() == "Start afresh") action->trigger();
        QCOMPARE(window.Field(ID_FIELD_Y)->text(), QString("0.0000              "));
        QCOMPARE(window.Field(ID_FIELD_ALT)->text(), QString(""));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier); // nothing to undo
        QCOMPARE(window.Field(ID_FIELD_X)->text(), QString("0.0000              "));
    }

    void TapeShowsAndCopiesAsKeys() {
        KalvoWindow window;
        window.show();
        QVERIFY(window.TapePanel() == nullptr);
        const int keypadWidth = window.width();
        QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
        QVERIFY(window.TapePanel() != nullptr);
        QVERIFY(window.width() > keypadWidth);
        Type(window, "2\n3/");
        QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier); // no key: nothing on the tape
        Type(window, "7+");
        const QStringList lines = window.TapePanel()->toPlainText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines[0].startsWith("2 enter"));
        QVERIFY(lines[1].endsWith("0.6667"));
        QVERIFY(lines[2].startsWith("7 +"));

        QTest::keyClick(&window, Qt::Key_K, Qt::AltModifier);
        QProcess cli;
        cli.start(KALVO_CLI, {"--state"});
        cli.write(QGuiApplication::clipboard()->text().toUtf8());
        cli.closeWriteChannel();
        QVERIFY(cli.waitForFinished());
        const QString state = QString::fromStdString("\n" + SnapshotText(TakeSnapshot()));
        const QString replayed = "\n" + QString::fromUtf8(cli.readAllStandardOutput());
        const auto xLine = [](const QString& text) {
            const int at = text.indexOf("\nx ");
            return text.mid(at, text.indexOf('\n', at + 1) - at);
        };
        QCOMPARE(xLine(replayed), xLine(state));

        QTest::keyClick(&window, Qt::Key_T, Qt::AltModifier);
        QVERIFY(window.TapePanel() == nullptr);
        QCOMPARE(window.width(), keypadWidth);
    }
};

QTEST_MAIN(MemoryChecks)
#include "MemoryChecks.moc"
