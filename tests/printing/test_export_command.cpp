// SPDX-License-Identifier: GPL-3.0-or-later
// "Export outline..." in the main window: the right-click menu and Ctrl+E,
// the file dialog with the three types, and failures in the error box; and
// "Export offsets..." (Ctrl+Shift+E) in the units chosen.
#include "design/BoardCurve.h"
#include "printing/DxfExport.h"
#include "printing/ExportDrawing.h"
#include "printing/OffsetsTable.h"
#include "printing/SvgExport.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>

namespace {

// Answers the modal windows the command opens, as a user would: the file
// dialog by `answer`, an error box by reading and closing it.
class User : public QObject {
public:
    explicit User(std::function<void(QFileDialog&)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &User::look);
        timer_.start();
    }

    QStringList seen;    // what was answered, in order
    QString offeredName; // the name the file dialog proposed
    // Whether a question with a Yes (to replace a file) is answered yes;
    // else it is closed, as every other box.
    bool yesToQuestions = false;

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            seen << QStringLiteral("file dialog");
            offeredName = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            answer_(*dialog);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen << box->text();
            if (yesToQuestions && box->button(QMessageBox::Yes))
                box->button(QMessageBox::Yes)->click();
            else
                box->close();
        }
    }

    std::function<void(QFileDialog&)> answer_;
    QTimer timer_;
};

// The user types `name` and presses Save.
std::function<void(QFileDialog&)> typeName(const QString& name)
{
    return [name](QFileDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestExportCommand : public QObject {
    Q_OBJECT

private slots:
    // "Inches" is kept in a settings folder of the test's own.
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }
    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>();
        windows_ = std::make_unique<Windows>();
        Form1 = &windows_->Form1;
        Controls = &windows_->Controls;
        Session = &windows_->Session;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        // Its first redraw shows the zoom window; the main window's
        // shortcuts work once it is the active window again.
        QTRY_VERIFY(windows_->Form2.isVisible());
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup()
    {
        windows_.reset();
        workingDirectory_.reset();
    }

    void menuOffersTheCommand()
    {
        const QList<QAction*> actions = Controls->CommandMenu->actions();
        const auto found = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
            return action->text() == QStringLiteral("Export outline...");
        });
        QVERIFY(found != actions.end());
        QCOMPARE((*found)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    }

    // Ctrl+E exports the shape the sliders show now, with the design's
    // description, in the format the typed name's extension chooses; the
    // dialog offers the design's name.
    void ctrlEExportsTheShapeShown_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("svg") << "shape.svg";
        QTest::newRow("dxf") << "shape.dxf";
        QTest::newRow("pdf") << "shape.pdf";
    }
    void ctrlEExportsTheShapeShown()
    {
        QFETCH(QString, fileName);
        Session->CurrentBoard.SetName(QStringLiteral("Board nr 3"));
        Session->CurrentBoard.SetDescription(0, QStringLiteral("Fish 6'2\""));
        Controls->TrackBar3->setValue(250);
        Controls->TrackBar2->setValue(30);
        User user(typeName(workingDirectory_->path() + '/' + fileName));

        QTest::keyClick(Form1, Qt::Key_E, Qt::ControlModifier);

        QTRY_COMPARE(user.seen, QStringList{"file dialog"});
        QCOMPARE(user.offeredName, QStringLiteral("Board nr 3.svg"));
        const QByteArray written = readBytes(fileName);
        // The shape of the positions set here, not the window's reading of
        // its sliders.
        Sliders shown;
        shown.LengthExtra = 250;
        shown.SideRadius = 30;
        const ExportDrawing expected(ComputeOutline(shown), {QStringLiteral("Fish 6'2\""), {}, {}, {}});
        if (fileName.endsWith(".svg"))
            QCOMPARE(written, SvgExport::encode(expected));
        else if (fileName.endsWith(".dxf"))
            QCOMPARE(written, DxfExport::encode(expected));
        else
            QVERIFY2(written.startsWith("%PDF") && written.size() > 1000, written.left(20).constData());
    }

    // A name typed without an extension takes the type chosen in the dialog.
    void typeChosenGivesTheExtension()
    {
        User user([](QFileDialog& dialog) {
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down); // from SVG to DXF
            typeName(QStringLiteral("plan"))(dialog);
        });

        QTest::keyClick(Form1, Qt::Key_E, Qt::ControlModifier);

        QTRY_COMPARE(user.seen, QStringList{"file dialog"});
        QCOMPARE(user.offeredName, QStringLiteral("board.svg"));
        QVERIFY(readBytes("plan.dxf").startsWith("999\n"));
        QVERIFY(!QFile::exists("plan.svg"));
    }

    void cancelWritesNothing()
    {
        const QStringList before = QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        User user([](QFileDialog& dialog) { dialog.reject(); });

        QTest::keyClick(Form1, Qt::Key_E, Qt::ControlModifier);

        QTRY_COMPARE(user.seen, QStringList{"file dialog"});
        QCOMPARE(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    }

    // A failure reaches the program's error box with the file and the
    // reason, and writes nothing.
    void failureShowsTheErrorBox()
    {
        User user(typeName(QStringLiteral("outline.png")));

        QTest::keyClick(Form1, Qt::Key_E, Qt::ControlModifier);

        QTRY_COMPARE(user.seen.size(), 2);
        QCOMPARE(user.seen[0], QStringLiteral("file dialog"));
        QVERIFY2(user.seen[1].contains(QStringLiteral("\"%1/outline.png\"").arg(workingDirectory_->path())),
                 qPrintable(user.seen[1]));
        QVERIFY2(user.seen[1].contains(QStringLiteral(".svg, .dxf or .pdf")), qPrintable(user.seen[1]));
        QVERIFY(!QFile::exists("outline.png"));
    }

    // Ctrl+Shift+E writes the half-widths of the shape shown, a station
    // every 25 mm, or every inch with "Inches" checked; the dialog offers
    // the design's name.
    void ctrlShiftEWritesTheOffsets_data()
    {
        QTest::addColumn<bool>("inches");
        QTest::addColumn<double>("stepMm");
        QTest::newRow("millimetres") << false << 25.0;
        QTest::newRow("inches") << true << 25.4;
    }
    void ctrlShiftEWritesTheOffsets()
    {
        QFETCH(bool, inches);
        QFETCH(double, stepMm);
        Session->CurrentBoard.SetName(QStringLiteral("Board nr 3"));
        auto* units = NamedChild<QAction>(*Form1, "InchesCommand");
        if (units->isChecked() != inches)
            units->trigger();
        Controls->TrackBar3->setValue(250);
        Controls->TrackBar2->setValue(30);
        User user(typeName(workingDirectory_->path() + "/offsets.csv"));

        QTest::keyClick(Form1, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);

        QTRY_COMPARE(user.seen, QStringList{"file dialog"});
        QCOMPARE(user.offeredName, QStringLiteral("Board nr 3 offsets.csv"));
        Sliders shown;
        shown.LengthExtra = 250;
        shown.SideRadius = 30;
        const Units unit = inches ? Units::Inches : Units::Millimetres;
        QCOMPARE(readBytes("offsets.csv"),
                 OffsetsTable::csv(OffsetsTable::stations(BoardCurve(ComputeOutline(shown)), stepMm), unit));
        if (inches)
            units->trigger();
    }

    // Both dialogs offer the design's name as a file name can keep it, the
    // rest replaced, and saving what is offered writes a file of that name
    // in the folder the dialog starts in.
    void offeredNamesAreFileNames_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("offered"); // before " offsets.csv" or ".svg"
        QTest::newRow("quotes") << "Kestrel 6'2\" squash"
                                << "Kestrel 6'2_ squash";
        QTest::newRow("slash") << "Fish 5/8 rail"
                               << "Fish 5_8 rail";
        QTest::newRow("windows' own") << "a\\b:c*d?e<f>g|h"
                                      << "a_b_c_d_e_f_g_h";
        QTest::newRow("hidden, spaced and a tab") << " .swallow\ttail. "
                                                  << "_swallow_tail.";
        QTest::newRow("nothing to keep") << "\""
                                         << "_";
        QTest::newRow("no name") << ""
                                 << "board";
    }
    void offeredNamesAreFileNames()
    {
        QFETCH(QString, design);
        QFETCH(QString, offered);
        Session->CurrentBoard.SetName(design);
        // The commands are run from their menu entries: what is tested here is
        // the name offered, and a key sent to a window that a busy machine has
        // not yet made active again after the last dialog can go nowhere.
        const std::pair<const char*, QString> commands[] = {
            {"ExportCommand", offered + ".svg"},
            {"OffsetsCommand", offered + " offsets.csv"},
        };
        for (const auto& [command, fileName] : commands) {
            User user([](QFileDialog& dialog) {
                QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
            });

            QTRY_VERIFY(!QApplication::activeModalWidget());
            auto* action = Form1->findChild<QAction*>(QString::fromLatin1(command));
            QVERIFY(action);
            action->trigger();

            // A file dialog can be slow to come up on a busy machine.
            QTRY_COMPARE_WITH_TIMEOUT(user.seen, QStringList{"file dialog"}, 20000);
            QCOMPARE(user.offeredName, fileName);
            QCOMPARE(QDir::current().entryList({"*.svg", "*.csv"}, QDir::Files), QStringList{fileName});
            QVERIFY(QFile::remove(fileName));
        }
    }

    // The catalogue is never written over: the error box says so and the
    // catalogue is as it was.
    void offsetsOverTheCatalogueAreRefused()
    {
        const QByteArray catalogue = readBytes("board2.TDA");
        QVERIFY(!catalogue.isEmpty());
        // Save is pressed once this answer has returned, so that the file
        // dialog's question whether to replace the file can be answered.
        const QString catalogueName = workingDirectory_->catalogue();
        auto pressed = std::make_shared<bool>(false);
        User user([catalogueName, pressed](QFileDialog& dialog) {
            if (std::exchange(*pressed, true))
                return;
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(catalogueName);
            QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
        });
        user.yesToQuestions = true;

        QTest::keyClick(Form1, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);

        QTRY_VERIFY(!user.seen.isEmpty() && user.seen.last().contains(QStringLiteral("design catalogue's own file")));
        QCOMPARE(readBytes("board2.TDA"), catalogue);
    }

private:
    QTemporaryDir settings_;
    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Windows> windows_;
    TForm1* Form1 = nullptr;
    const Form1Controls* Controls = nullptr;
    DesignSession* Session = nullptr;
};

QTEST_MAIN(TestExportCommand)
#include "test_export_command.moc"
