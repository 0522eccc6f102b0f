// SPDX-License-Identifier: GPL-3.0-or-later
// The measurements area below Panel1 as a user meets it: the true figures
// of the outline against the DXF export as ezdxf reads it, what screen
// readers and tooltips tell, the "Inches" command kept across a restart
// (in a settings folder of the test's own), and the question before Print,
// Export and Add of an outline that is no board.
#include "catalogue/Tdata.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/DxfOutline.h"
#include "tests/support/FigureReader.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QAccessible>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(Sliders)

namespace {

constexpr double AgreeMm = 0.2;
const char* const FigureEdits[] = {"TrueLength", "TrueWidth", "TrueWidth12In", "TrueCornerWidth", "TrueWaist"};

// Answers every modal window that comes up while it lives, as a user would,
// and notes each: a question with `answer` ("question: " and its text),
// any other window by cancelling it (its class name).
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(QMessageBox::StandardButton answer) : answer_(answer)
    {
        connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer_.start(10);
    }
    QStringList seen;

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->button(QMessageBox::Yes)) {
            seen << QStringLiteral("question: ") + box->text();
            box->button(answer_)->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            seen << QString::fromLatin1(dialog->metaObject()->className());
            dialog->reject();
        }
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};

void addShaperBoards()
{
    QTest::addColumn<Sliders>("sliders");
    QTest::addColumn<QString>("fault"); // a word of the warning; none for a board
    QTest::newRow("defaults") << Sliders{} << "";
    QTest::newRow("1880 x 496 shortboard") << Shortboard() << "";
    QTest::newRow("fish") << Shape(120, 60, 250, 60, 30, 20) << "";
    QTest::newRow("1000 mm deck with hooks") << DeckWithHooks() << "hook at the corners";
    QTest::newRow("sides that cross") << CrossingSides() << "crosses";
}

} // namespace

class MeasurementsAreaTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(settings_.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_.path()));
    }
    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>();
        WriteCatalogue(workingDirectory_->catalogue(),
                       CatalogueHeader(268, 1, 1) + DesignSlot(QStringLiteral("Board nr 0"), Sliders{}));
        Start();
    }
    void cleanup()
    {
        windows_.reset();
        workingDirectory_.reset();
        QSettings(QStringLiteral("board"), QStringLiteral("board")).clear();
    }

    void areaShowsTheTrueFigures_data() { addShaperBoards(); }
    void areaShowsTheTrueFigures()
    {
        QFETCH(Sliders, sliders);
        QFETCH(QString, fault);
        Shape(sliders);
        QTemporaryDir dir;
        const std::optional<DxfOutline> dxf = ExportAndReadDxf(sliders, dir);
        QVERIFY(dxf);
        const auto expected = dxf->figures();
        const QString captions[] = {"Length", "Width", "Width at 12 in", "Corner width"};
        for (int i = 0; i < 4; ++i) {
            QLineEdit* edit = figure(i);
            QVERIFY(edit->isReadOnly());
            for (int end = 0; end < 2; ++end)
                QVERIFY2(std::abs(Millimetres(edit->text(), end) - expected[i][end]) <= AgreeMm,
                         qPrintable(QStringLiteral("%1: %2, %3 in the DXF")
                                        .arg(captions[i], edit->text())
                                        .arg(expected[i][end], 0, 'f', 2)));
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(edit);
            QVERIFY(reader);
            QCOMPARE(reader->text(QAccessible::Name), captions[i]);
            QCOMPARE(reader->text(QAccessible::Value), edit->text());
            QVERIFY2(edit->toolTip().endsWith(": " + edit->text()), qPrintable(edit->toolTip()));
        }
        // The readouts measure the drawing and say so, the true figure
        // beside them.
        const QLineEdit* readouts[] = {Controls().Edit1, Controls().Edit2, Controls().Edit3};
        const QString trueLength = figure(0)->text(), trueCorners = figure(3)->text();
        for (const QLineEdit* readout : readouts) {
            bool isNumber = false;
            readout->text().toInt(&isNumber);
            QVERIFY2(isNumber, qPrintable(readout->text()));
            QVERIFY2(readout->toolTip().contains("as measured on the drawing; true figure "),
                     qPrintable(readout->toolTip()));
        }
        QVERIFY2(Controls().Edit1->toolTip().endsWith("true figure " + trueLength),
                 qPrintable(Controls().Edit1->toolTip()));
        QVERIFY2(Controls().Edit3->toolTip().endsWith("true figure " + trueCorners),
                 qPrintable(Controls().Edit3->toolTip()));

        const QString warning = warningLabel()->text();
        if (fault.isEmpty())
            QCOMPARE(warning, QString());
        else
            QVERIFY2(warning.startsWith("Not the shape of a board: ") && warning.contains(fault), qPrintable(warning));
    }

    // Every field shows its whole figure at the window's font, in
    // millimetres and in inches: the text fits between the field's frame
    // and the margin Qt's line edit keeps at either side, each caption is
    // whole and left of its field, and no field covers another.
    void everyFigureFitsItsField_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<bool>("inches");
        const std::pair<const char*, Sliders> designs[] = {
            {"shortboard", Shortboard()},
            {"square tail apart", ShortboardWithSquareTail()},
            {"fish", ::Shape(120, 60, 250, 60, 30, 20)},
            {"sides that cross", CrossingSides()},
            {"inward sides", InwardSides()},
        };
        for (const auto& [name, sliders] : designs) {
            QTest::addRow("%s, mm", name) << sliders << false;
            QTest::addRow("%s, inches", name) << sliders << true;
        }
    }
    void everyFigureFitsItsField()
    {
        QFETCH(Sliders, sliders);
        QFETCH(bool, inches);
        Shape(sliders);
        if (this->inches()->isChecked() != inches)
            this->inches()->trigger();
        auto* area = NamedChild<QFrame>(windows_->Form1, "MeasurementsArea");
        QList<QRect> taken;
        for (int i = 0; i < int(std::size(FigureEdits)); ++i) {
            QLineEdit* edit = figure(i);
            QStyleOptionFrame option;
            option.initFrom(edit);
            option.rect = edit->rect();
            option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
            const QRect contents = edit->style()
                                       ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                       .marginsRemoved(edit->textMargins());
            const int room = contents.width() - 2 * 2; // Qt's line edit keeps 2 pixels clear each side
            const int needed = QFontMetrics(edit->font()).horizontalAdvance(edit->text());
            QVERIFY2(needed <= room, qPrintable(QStringLiteral("\"%1\" needs %2 pixels, %3 has %4")
                                                    .arg(edit->text())
                                                    .arg(needed)
                                                    .arg(edit->objectName())
                                                    .arg(room)));
            auto* caption = NamedChild<QLabel>(windows_->Form1, qPrintable(FigureEdits[i] + QStringLiteral("Label")));
            QVERIFY2(QFontMetrics(caption->font()).horizontalAdvance(caption->text()) <=
                         caption->contentsRect().width(),
                     qPrintable(caption->text()));
            QVERIFY2(caption->geometry().right() < edit->geometry().left(), qPrintable(caption->text()));
            for (const QRect& other : taken) {
                QVERIFY(!other.intersects(caption->geometry()));
                QVERIFY(!other.intersects(edit->geometry()));
            }
            taken << caption->geometry() << edit->geometry();
            QVERIFY(area->contentsRect().contains(edit->geometry()));
        }
    }

    // Below Panel1, inside the window, and left of where the zoom window
    // lies over the main window.
    void areaIsInSight()
    {
        auto* area = NamedChild<QFrame>(windows_->Form1, "MeasurementsArea");
        const QRect inWindow = area->geometry();
        QVERIFY(inWindow.top() > Controls().Panel1->geometry().bottom());
        QVERIFY(windows_->Form1.rect().contains(inWindow));
        QVERIFY(windows_->Form2.isVisible());
        QVERIFY(windows_->Form1.mapToGlobal(inWindow.topRight()).x() < windows_->Form2.frameGeometry().left());
        QVERIFY(area->isVisible());
    }

    // Ctrl+I: the figures the program adds in inches, the readouts as they
    // were; kept for the next run, in the test's own settings folder.
    void inchesAreKept()
    {
        Shape(Shortboard());
        QStringList millimetres;
        for (int i = 0; i < 4; ++i)
            millimetres << figure(i)->text();
        const QStringList readouts = Readouts();
        QVERIFY(!inches()->isChecked());

        QTest::keyClick(&windows_->Form1, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(inches()->isChecked());
        checkInches(millimetres);
        QCOMPARE(Readouts(), readouts);
        QVERIFY2(Controls().Edit1->toolTip().endsWith("true figure 6' 2 1/16\""),
                 qPrintable(Controls().Edit1->toolTip()));
        QVERIFY(QFileInfo(QSettings(QStringLiteral("board"), QStringLiteral("board")).fileName())
                    .absoluteFilePath()
                    .startsWith(QFileInfo(settings_.path()).absoluteFilePath()));

        windows_.reset();
        Start();
        Shape(Shortboard());
        QVERIFY(inches()->isChecked());
        checkInches(millimetres);

        QTest::keyClick(&windows_->Form1, Qt::Key_I, Qt::ControlModifier);
        windows_.reset();
        Start();
        Shape(Shortboard());
        QVERIFY(!inches()->isChecked());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(figure(i)->text(), millimetres[i]);
    }

    // Print, Export and Add of an outline that is no board ask first: yes
    // goes on to the command's own window (or stores), no stops there and
    // nothing is written. A board is not asked about.
    void questionsBeforeGoingOn_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("next"); // the window the command goes on to
        const int yes = QMessageBox::Yes, no = QMessageBox::No;
        const struct {
            const char* command;
            const char* next;
        } commands[] = {{"Print", "QPrintDialog"}, {"Export", "ExportDialog"}, {"Offsets", "QFileDialog"}, {"Add", ""}};
        for (const auto& c : commands) {
            QTest::addRow("%s, hooked, yes", c.command) << DeckWithHooks() << c.command << yes << true << c.next;
            QTest::addRow("%s, hooked, no", c.command) << DeckWithHooks() << c.command << no << true << "";
            QTest::addRow("%s, crossing, no", c.command) << CrossingSides() << c.command << no << true << "";
            QTest::addRow("%s, a board", c.command) << Shortboard() << c.command << no << false << c.next;
        }
    }
    void questionsBeforeGoingOn()
    {
        QFETCH(Sliders, sliders);
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, next);
        Shape(sliders);
        const int stored = windows_->Session.data2.Count();
        const QStringList files = QDir(workingDirectory_->path()).entryList(QDir::Files);

        ModalAnswerer answerer{QMessageBox::StandardButton(answer)};
        if (command == "Print")
            Controls().Button2->click();
        else if (command == "Add")
            Controls().Button3->click();
        else
            NamedChild<QAction>(windows_->Form1, command == "Export" ? "ExportCommand" : "OffsetsCommand")->trigger();

        QStringList expected;
        if (asked)
            expected << "question: " + warningLabel()->text();
        if (!next.isEmpty() && (!asked || answer == QMessageBox::Yes))
            expected << next;
        const QStringList seen = answerer.seen;
        QCOMPARE(seen.size(), expected.size());
        for (int i = 0; i < seen.size(); ++i)
            QVERIFY2(seen[i].startsWith(expected[i]), qPrintable(seen[i] + " | " + expected[i]));
        const bool adds = command == "Add" && (!asked || answer == QMessageBox::Yes);
        QCOMPARE(windows_->Session.data2.Count(), stored + (adds ? 1 : 0));
        QCOMPARE(QDir(workingDirectory_->path()).entryList(QDir::Files), files);
    }

private:
    void Start()
    {
        windows_ = std::make_unique<Windows>(DesignCatalogue::defaultPath(), settings_.path());
        windows_->Form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows_->Form1));
        windows_->Form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&windows_->Form1));
    }
    const Form1Controls& Controls() const { return windows_->Controls; }
    QLineEdit* figure(int i) const { return NamedChild<QLineEdit>(windows_->Form1, FigureEdits[i]); }
    QLabel* warningLabel() const { return NamedChild<QLabel>(windows_->Form1, "OutlineWarningLabel"); }
    QAction* inches() const { return NamedChild<QAction>(windows_->Form1, "InchesCommand"); }
    QStringList Readouts() const
    {
        return {Controls().Edit1->text(), Controls().Edit2->text(), Controls().Edit3->text()};
    }
    // The sliders moved as browsing moves them, the tail's too; each move
    // redraws.
    void Shape(const Sliders& sliders)
    {
        for (int control = 1; control <= ShapeControlCount; ++control)
            windows_->View().setSliderPosition(control, ControlPosition(sliders, control));
        windows_->View().setEndsApart(sliders.Tail.Apart);
    }
    // The figures in inches, each the millimetre figure to the nearest
    // 1/16", the length in feet and inches.
    void checkInches(const QStringList& millimetres) const
    {
        QVERIFY2(figure(0)->text().contains('\''), qPrintable(figure(0)->text()));
        for (int i = 0; i < 4; ++i) {
            const double mm = Millimetres(millimetres[i]);
            QVERIFY2(std::abs(InchesText(figure(i)->text()) - mm) <= 25.4 / 32 + 0.05,
                     qPrintable(figure(i)->text() + " against " + millimetres[i]));
            QVERIFY(figure(i)->toolTip().endsWith(figure(i)->text()));
        }
    }

    QTemporaryDir settings_;
    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Windows> windows_;
};

QTEST_MAIN(MeasurementsAreaTest)
#include "test_measurements_area.moc"
