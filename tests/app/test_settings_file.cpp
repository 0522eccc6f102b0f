// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as a hostile file or a sync tool leaves it: a link to
// the catalogue is never written through ("Inches" then holds for the run
// and the user is told once why it is not kept), and a FIFO at the
// settings' place or as the print dialog's output file keeps no window
// waiting. A program that would wait is run as a process of its own and
// given a minute, so that the test fails instead of hanging.
#include "platform/QtDialogs.h"
#include "platform/QtPrinter.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/ErrorBoxWatcher.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Set for the copy of this test that opens the print dialog on a FIFO.
const char* const PrintDialogChild = "BOARD_TEST_PRINT_DIALOG_ON";

// A minute: far beyond any start-up, a net under a program that waits.
constexpr int SafetyNetMs = 60000;

bool IsFifo(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// In the child: the print dialog with the FIFO `fifo` as its output file,
// Print pressed. Exit status 0 when the dialog said why it cannot print
// there and stayed open, to be cancelled; 1 otherwise.
int PrintDialogOnFifo(const QString& fifo)
{
    QtPrinter printer;
    printer.SetOutputFileName(fifo);
    QtDialogs dialogs(printer, nullptr);
    QString warning;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return QApplication::exit(1);
        QTimer::singleShot(0, [&warning, dialog] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                warning = box->text();
                box->done(0);
            }
            dialog->reject();
        });
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const bool accepted = dialogs.SetUpPrinter();
    std::fputs(qPrintable(warning + '\n'), stderr);
    return !accepted && warning.contains("a FIFO") && IsFifo(fifo) ? 0 : 1;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT

private slots:
    // The settings file is a link (or a second name) to the catalogue or
    // its journal: Ctrl+I shows inches for the run, the user is told once,
    // and the catalogue keeps its bytes.
    void aSettingsFileOnTheCatalogueIsNeverWritten_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a link to the catalogue") << "link"
                                                 << "design catalogue's own file";
        QTest::newRow("a hard link to the catalogue") << "hard link"
                                                      << "design catalogue's own file";
        QTest::newRow("a link to the journal's place") << "journal"
                                                       << "symbolic link to nothing";
    }
    void aSettingsFileOnTheCatalogueIsNeverWritten()
    {
        QFETCH(QString, shape);
        QFETCH(QString, reason);
        WorkingDirectory work;
        const QByteArray catalogue = CatalogueHeader(268, 1, 1) + DesignSlot("Board nr 0", Sliders{});
        WriteCatalogue(work.catalogue(), catalogue);
        QTemporaryDir settings;
        QVERIFY(QDir(settings.path()).mkdir("board"));
        const QString file = settings.filePath("board/board.conf");
        const QByteArray catalogueName = QFile::encodeName(work.catalogue());
        if (shape == "hard link")
            QCOMPARE(::link(catalogueName.constData(), QFile::encodeName(file).constData()), 0);
        else
            QVERIFY(QFile::link(shape == "link" ? work.catalogue() : work.catalogue() + "-journal", file));

        Windows windows(DesignCatalogue::defaultPath(), settings.path());
        windows.Form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows.Form1));
        windows.Form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&windows.Form1));
        auto* inches = NamedChild<QAction>(windows.Form1, "InchesCommand");
        int boxes = 0;
        QString told;
        for (int press = 0; press < 3; ++press) {
            // The box of the first press took the focus with it.
            windows.Form1.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&windows.Form1));
            ErrorBoxWatcher watcher;
            watcher.arm();
            QTest::keyClick(&windows.Form1, Qt::Key_I, Qt::ControlModifier);
            QCOMPARE(inches->isChecked(), press % 2 == 0);
            QCoreApplication::processEvents();
            if (watcher.shown) {
                ++boxes;
                told = watcher.text;
            }
        }

        QCOMPARE(boxes, 1);
        QVERIFY2(told.contains("not kept") && told.contains(reason), qPrintable(told));
        QCOMPARE(ReadFile(work.catalogue()), catalogue);
        QVERIFY(!QFile::exists(work.catalogue() + "-journal"));
        QCOMPARE(QFileInfo(file).isSymLink(), shape != "hard link");
    }

    // A FIFO at the settings' place: the program starts, never reading it,
    // and ends at SIGTERM once its window is up (its catalogue made).
    void aFifoAtTheSettingsPlaceNeverHangs()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("config/board") && QDir(dir.path()).mkdir("work"));
        const QString fifo = dir.filePath("config/board/board.conf");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess board;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        board.setProcessEnvironment(env);
        board.setWorkingDirectory(dir.filePath("work"));
        board.start(BOARD_PROGRAM, {});
        QVERIFY(board.waitForStarted());
        QDeadlineTimer net(SafetyNetMs);
        while (!QFile::exists(dir.filePath("work/board2.TDA")) && !net.hasExpired() &&
               board.state() == QProcess::Running)
            QThread::msleep(20);
        ::kill(pid_t(board.processId()), SIGTERM);
        const bool ended = board.waitForFinished(SafetyNetMs);
        if (!ended)
            board.kill();
        QVERIFY2(ended, "the program still waits on the FIFO");
        QCOMPARE(board.exitStatus(), QProcess::NormalExit);
        QCOMPARE(board.exitCode(), 0);
        QVERIFY(IsFifo(fifo));
    }

    // A FIFO as the print dialog's output file: the dialog says why it
    // cannot print there instead of waiting for the FIFO's reader.
    void aFifoAsThePrintDialogsFileNeverHangs()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("print.pdf");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(PrintDialogChild, fifo);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        const bool ended = child.waitForFinished(SafetyNetMs);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "the print dialog still waits on the FIFO");
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (qEnvironmentVariableIsSet(PrintDialogChild))
        return PrintDialogOnFifo(qEnvironmentVariable(PrintDialogChild));
    TestSettingsFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_settings_file.moc"
