// SPDX-License-Identifier: GPL-3.0-or-later
// Making and editing a station design in the main window as a user does:
// "New from measurements..." (Ctrl+M) with a shaper's figures typed,
// "Resize..." (Ctrl+R), and the stations panel below Panel1; each change
// one step that Ctrl+Z undoes.
#include "design/Measurements.h"
#include "design/NearestSliders.h"
#include "design/SliderStations.h"
#include "forms/FiguresDialog.h"
#include "forms/ResizeDialog.h"
#include "forms/StationsPanel.h"
#include "tests/design/FiveBoards.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/WindowFixture.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>

// Makes and edits station designs through the main window's dialogs and its stations panel,
// checking the design shown, the caption and the history after each change. init writes a
// catalogue with one slider design and opens the windows; inDialog presses a shortcut and works in
// the modal dialog that opens, and TypeIntoCell edits the table. Results are compared with those
// of the design functions called directly, as figures within a tolerance or as equal designs. Undo
// then has to bring back the earlier state.
Q_DECLARE_METATYPE(BoardFigures)
Q_DECLARE_METATYPE(Units)

namespace {

// Allowed difference in mm between a figure asked for and the one measured. Typed figures are
// rounded, to 0.01 mm in millimetres, so an exact comparison would fail.
constexpr double FigureMm = 0.1;
const QString Caption = QStringLiteral("Board outline designer");

// A figure as a user types it: millimetres to a hundredth, or feet and
// inches along the board and inches across it, as the window writes them.
QString Typed(double mm, Units units, bool along)
{
    // Two decimals are kept: 558.8 is typed as "558.80".
    if (units == Units::Millimetres)
        return QString::number(mm, 'f', 2);
    return along ? FormatFeetAndInches(mm) : FormatInches(mm);
}

QList<double> Figures(const StationDesign& design)
{
    // Measured on the outline built from the design, not read from its stations. The design must
    // be one that make accepts. resize() relies on the order, with the length at index 0 and the
    // width at index 1.
    const Measurements m = Measure(StationOutline::make(design).outline->curve());
    return {m.length, m.width, m.noseWidth12In(), m.tailWidth12In(), m.widestFromMiddle(), m.leftCornerWidth};
}

StationDesign Longboard()
{
    // Taken by its place in the list, so a change in the order of FiveBoards changes the board
    // these tests use.
    return DesignOf(FiveBoards()[3].figures);
}

void TypeInto(QWidget& dialog, const char* field, const QString& text)
{
    auto* edit = dialog.findChild<QLineEdit*>(field);
    QVERIFY2(edit, field);
    // Selecting first lets the typed text replace what the dialog had filled in, instead of being
    // added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void ClickOk(QWidget& dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

class StationCommandsTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        // The catalogue has to be on disk before the windows are built. Shortcuts need the active
        // window, hence the waits at the end.
        enterWorkingDirectory();
        WriteCatalogue(workingDirectory_->catalogue(),
                       CatalogueHeader(268, 1, 1) + DesignSlot("Board nr 0", Sliders{0, 0, 200, 600, 0, 0, 10}));
        buildWindows();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { closeAll(); }

    void newFromMeasurements_data()
    {
        // Columns of these two types are possible because both are declared as metatypes at the
        // top.
        QTest::addColumn<Units>("units");
        QTest::addColumn<BoardFigures>("figures");
        // Each board is typed in both units, and the unit is part of the row's name to keep the
        // names apart.
        for (const NamedBoard& board : FiveBoards()) {
            QTest::newRow(qPrintable(board.name + ", mm")) << Units::Millimetres << board.figures;
            QTest::newRow(qPrintable(board.name + ", in")) << Units::Inches << board.figures;
        }
    }
    // Over a stored design: the board typed is shown unnamed, to be added,
    // as one step; Ctrl+Z shows the stored design again.
    void newFromMeasurements()
    {
        QFETCH(Units, units);
        QFETCH(BoardFigures, figures);
        // Switched before the dialog is opened, since the figures are typed without saying their
        // unit to the dialog otherwise.
        if (units == Units::Inches)
            NamedChild<QAction>(*Form1, "InchesCommand")->trigger();
        QTest::mouseClick(Controls->UpDown1->findChild<QToolButton*>("up"), Qt::LeftButton);
        QCOMPARE(Form1->windowTitle(), Caption + " - Board nr 0");
        // Kept to show that a single undo later brings back the whole stored design.
        const Sliders stored = View().sliderPositions();
        QVERIFY(!Panel()->isVisible());

        inDialog<FiguresDialog>(Qt::Key_M, [&](FiguresDialog& dialog) {
            TypeInto(dialog, "LengthEdit", Typed(figures.length, units, true));
            TypeInto(dialog, "WidthEdit", Typed(*figures.width, units, false));
            // The two widths 12 in from the ends go together: a board that has the nose's must
            // have the tail's too.
            if (figures.noseWidth12In) {
                TypeInto(dialog, "NoseWidth12InEdit", Typed(*figures.noseWidth12In, units, false));
                TypeInto(dialog, "TailWidth12InEdit", Typed(*figures.tailWidth12In, units, false));
            }
            if (figures.tailKind) {
                auto* box = dialog.findChild<QComboBox*>("TailShapeBox");
                box->setFocus();
                // One press more than the kind's number, as the box starts one entry ahead of the
                // first kind: kind 0 takes one press, kind 2 three. A board without a tail kind
                // leaves the box alone.
                for (int i = 0; i <= int(*figures.tailKind); ++i)
                    QTest::keyClick(box, Qt::Key_Down);
            }
            ClickOk(dialog);
        });
        const Sliders shown = View().sliderPositions();
        QVERIFY(shown.Stations);
        const StationDesign expected = DesignOf(figures);
        QCOMPARE(shown.Stations->tail.kind, expected.tail.kind);
        // What was typed is rounded, so the figures are compared within the tolerance; the tail's
        // kind above has to match exactly.
        const QList<double> typed = Figures(*shown.Stations), meant = Figures(expected);
        for (int i = 0; i < typed.size(); ++i)
            QVERIFY2(std::abs(typed[i] - meant[i]) <= FigureMm,
                     qPrintable(QStringLiteral("figure %1: %2, not %3").arg(i).arg(typed[i]).arg(meant[i])));
        QCOMPARE(Form1->windowTitle(), Caption + '*');
        // The new design has no name, although it was made while Board nr 0 was shown.
        QCOMPARE(Controls->ListBox1->item(0)->text(), QString());
        QCOMPARE(Controls->History->steps().undoText(), QString("New from measurements"));
        QVERIFY(Panel()->isVisible());
        QVERIFY(Panel()->geometry().top() > Controls->Panel1->geometry().bottom());
        QVERIFY(Form1->rect().contains(Panel()->geometry()));
        QCOMPARE(Table()->rowCount(), int(shown.Stations->stations.size()));

        // One undo is enough for sliders, name and panel, which shows that the dialog made a
        // single step.
        Undo();
        QVERIFY(View().sliderPositions() == stored);
        QCOMPARE(Form1->windowTitle(), Caption + " - Board nr 0");
        QVERIFY(!Panel()->isVisible());
    }

    // The sentence in the dialog, which stays open; cancelled, nothing
    // changed and no step.
    void aRefusedFigureKeepsTheDialogOpen()
    {
        // Both commands are in the right-click menu, with their shortcuts.
        const std::pair<const char*, QKeySequence> commands[] = {
            {"NewFromFiguresCommand", QKeySequence(Qt::CTRL | Qt::Key_M)},
            {"ResizeCommand", QKeySequence(Qt::CTRL | Qt::Key_R)}};
        for (const auto& [name, shortcut] : commands) {
            auto* command = NamedChild<QAction>(*Form1, name);
            QVERIFY(Controls->CommandMenu->actions().contains(command));
            QCOMPARE(command->shortcut(), shortcut);
        }
        const Sliders before = View().sliderPositions();
        QString shown;
        inDialog<FiguresDialog>(Qt::Key_M, [&](FiguresDialog& dialog) {
            TypeInto(dialog, "LengthEdit", "1800");
            TypeInto(dialog, "NoseWidth12InEdit", "700");
            ClickOk(dialog);
            // A failure here leaves just this function; inDialog then closes the dialog itself, so
            // the test ends instead of hanging.
            QVERIFY(dialog.isVisible());
            // Copied while the dialog is still there, to be checked once it is gone.
            shown = dialog.findChild<QLabel*>("RefusalLabel")->text();
            dialog.reject();
        });
        QVERIFY2(shown.startsWith("The nose's width 12 in from the end must be"), qPrintable(shown));
        QVERIFY(View().sliderPositions() == before);
        // No step has been made since the start, so a refused and cancelled dialog must leave
        // nothing to undo.
        QVERIFY(!Controls->History->steps().canUndo());
    }

    void resize_data()
    {
        QTest::addColumn<bool>("longboard"); // else the slider design shown at start
        QTest::addColumn<Units>("units");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("length"); // NaN: kept
        QTest::addColumn<double>("width");
        // NaN marks the figure the row does not ask to change, and the test leaves it out of the
        // call to Resized.
        const double kept = qQNaN();
        // 9 feet 6 inches are 9 * 12 + 6 = 114 inches, or 2895.6 mm.
        QTest::newRow("longboard to 9'6\"") << true << Units::Inches << "NewLengthEdit"
                                            << "9' 6\"" << 114 * MmPerInch << kept;
        QTest::newRow("longboard to 600 mm wide") << true << Units::Millimetres << "NewWidthEdit"
                                                  << "600" << kept << 600.0;
        QTest::newRow("slider design to 1500 mm") << false << Units::Millimetres << "NewLengthEdit"
                                                  << "1500 mm" << 1500.0 << kept;
    }
    // The design resized as Resized gives it, one step; a slider design
    // first as its station outline.
    void resize()
    {
        QFETCH(bool, longboard);
        QFETCH(Units, units);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, length);
        QFETCH(double, width);
        if (units == Units::Inches)
            NamedChild<QAction>(*Form1, "InchesCommand")->trigger();
        // Put in through the history and not the dialog, so that the design is exactly Longboard()
        // without the rounding of typed figures.
        if (longboard)
            Controls->History->showNew(WithStations(View().sliderPositions(), Longboard()), "New from measurements");
        const Sliders before = View().sliderPositions();
        // The expected result needs a station design to start from; for sliders it is the station
        // outline made from them.
        const StationDesign design = longboard ? Longboard() : FromSliders(before).result.outline->design();

        inDialog<ResizeDialog>(Qt::Key_R, [&](ResizeDialog& dialog) {
            TypeInto(dialog, qPrintable(field), typed);
            ClickOk(dialog);
        });
        // Turns the NaN of a row into "not given"; a test with == would not do, as NaN is not
        // equal to itself.
        const auto asked = [](double figure) { return qIsNaN(figure) ? std::nullopt : std::optional(figure); };
        const StationResult expected = Resized(design, asked(length), asked(width));
        // Must come before the outline is used, which is there to compare with when the resizing
        // succeeded.
        QVERIFY(expected);
        QVERIFY(View().sliderPositions().Stations == expected.outline->design());
        QCOMPARE(Controls->History->steps().undoText(), QString("Resize"));
        const QList<double> figures = Figures(*View().sliderPositions().Stations);
        // Checks the figure that was asked for: index 1, the width, when the length is NaN, and
        // index 0 otherwise. The row "600" compares the width with 600.0.
        QVERIFY(std::abs(figures[qIsNaN(length) ? 1 : 0] - (qIsNaN(length) ? width : length)) <= FigureMm);
        QVERIFY(Panel()->isVisible());

        Undo();
        QVERIFY(View().sliderPositions() == before);
        // The longboard was a station design before resizing, so its panel stays; the slider
        // design goes back to having none.
        QCOMPARE(Panel()->isVisible(), longboard);
    }

    // A cell typed, a row added and one removed, each one step; past the
    // limit refused; Ctrl+Z undoes each in turn.
    void theStationsPanelEditsTheDesign()
    {
        const StationDesign longboard = Longboard();
        Controls->History->showNew(WithStations(View().sliderPositions(), longboard), "New from measurements");
        QVERIFY(Panel()->isVisible());
        // The station 12 in from the tail.
        const auto at12In = std::find_if(longboard.stations.begin(), longboard.stations.end(),
                                         [](const Station& s) { return std::abs(s.at - TwelveInchesMm) <= FigureMm; });
        QVERIFY(at12In != longboard.stations.end());
        // The table has one row per station in the same order, so the station's index is also its
        // row.
        const int tail12In = int(at12In - longboard.stations.begin());

        // Collects the design after each step, oldest first, for the undos at the end to be
        // checked against.
        std::vector<StationDesign> designs{longboard};
        TypeIntoCell(tail12In, 1, "200");
        StationDesign edited = longboard;
        edited.stations[tail12In].halfWidth = 200;
        designs.push_back(edited);
        QVERIFY(View().sliderPositions().Stations == edited);
        // Stations are counted from 1 in the history, so index 1 is named "Station 2".
        QCOMPARE(Controls->History->steps().undoText(), QStringLiteral("Station %1").arg(tail12In + 1));

        // The new station goes in after the current row, thus at row 1. Removing row 1 next must
        // therefore give back the edited design.
        Table()->setCurrentCell(0, 0);
        Click("AddStationButton");
        QCOMPARE(Controls->History->steps().undoText(), QString("Add station"));
        QCOMPARE(View().sliderPositions().Stations->stations.size(), edited.stations.size() + 1);
        designs.push_back(*View().sliderPositions().Stations);
        Table()->setCurrentCell(1, 0);
        Click("RemoveStationButton");
        QCOMPARE(Controls->History->steps().undoText(), QString("Remove station 2"));
        QVERIFY(View().sliderPositions().Stations == edited);
        // The same design is entered a second time because the removal is a step of its own.
        designs.push_back(edited);

        // Fills the design up to the limit. A click that adds no step ends the test at the
        // comparison below.
        while (int(View().sliderPositions().Stations->stations.size()) < MaxStations) {
            const int steps = Controls->History->steps().count();
            Click("AddStationButton");
            QCOMPARE(Controls->History->steps().count(), steps + 1);
            designs.push_back(*View().sliderPositions().Stations);
        }
        const int steps = Controls->History->steps().count();
        Click("AddStationButton");
        // At the limit a click adds neither a step nor a row, and the reason is shown in the
        // panel's label.
        QCOMPARE(Controls->History->steps().count(), steps);
        QCOMPARE(Table()->rowCount(), MaxStations);
        const QString refusal = NamedChild<QLabel>(*Form1, "StationRefusalLabel")->text();
        QVERIFY2(refusal.contains(QStringLiteral("at most %1 stations").arg(MaxStations)), qPrintable(refusal));

        // The last design collected is the one shown now; the first undo leads to the one before
        // it.
        designs.pop_back();
        while (!designs.empty()) {
            Undo();
            QVERIFY(View().sliderPositions().Stations == designs.back());
            QCOMPARE(Table()->rowCount(), int(designs.back().stations.size()));
            designs.pop_back();
        }
        // The one step left is the showNew at the beginning, which the loop has not undone.
        QCOMPARE(Controls->History->steps().undoText(), QString("New from measurements"));
    }

private:
    DesignView& View() { return windows_->View(); }
    QFrame* Panel() { return NamedChild<QFrame>(*Form1, "StationsPanel"); }
    QTableWidget* Table() { return NamedChild<QTableWidget>(*Form1, "StationTable"); }
    void Undo()
    {
        // Goes to the widget with the focus, as a user's key would, or to the form when there is
        // none.
        QTest::keyClick(Form1->focusWidget() ? Form1->focusWidget() : Form1, Qt::Key_Z, Qt::ControlModifier);
    }
    void Click(const char* button) { QTest::mouseClick(NamedChild<QPushButton>(*Form1, button), Qt::LeftButton); }

    // Ctrl+`key` on the window opens the dialog, which `use` works in; the
    // dialog must be closed when it returns.
    template <class Dialog>
    void inDialog(Qt::Key key, const std::function<void(Dialog&)>& use)
    {
        bool opened = false;
        // Queued before the key is pressed, because the key press does not return while the modal
        // dialog is open; this then runs from the dialog's event loop.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            use(*dialog);
            // Closes the dialog when `use` left it open, for instance after a failed check, so
            // that the key press below can return.
            if (dialog->isVisible())
                dialog->reject();
        });
        QTest::keyClick(Form1, key, Qt::ControlModifier);
        // Stays false when no dialog came up or when it was of another type.
        QVERIFY(opened);
        // The keyboard back with the window once the dialog is gone.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void TypeIntoCell(int row, int column, const QString& text)
    {
        QTableWidget* table = Table();
        table->setFocus();
        table->setCurrentCell(row, column);
        // F2 opens the cell's editor, which takes the focus and is found that way on the next
        // line.
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table);
        // The old text is selected so that the typing replaces it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits what was typed from the event loop.
        QCoreApplication::processEvents();
    }
};

// The .moc file follows the class because that is declared in this source file and not in a
// header.
QTEST_MAIN(StationCommandsTest)
#include "test_making_stations.moc"
