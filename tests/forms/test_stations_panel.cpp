// SPDX-License-Identifier: GPL-3.0-or-later
// The stations panel on its own, driven by keys and clicks: a cell typed
// is a changed design, checked as StationOutline::make checks one; what no
// board can have is refused on the panel with the cell put back; rows are
// added where the outline runs and removed, up to the most a design holds.
#include "design/SliderStations.h"
#include "design/StationFigures.h"
#include "forms/StationsPanel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

Q_DECLARE_METATYPE(Units)
Q_DECLARE_METATYPE(StationDesign)

namespace {

// The longboard of the examples, 9'1" x 22 1/2".
StationDesign Longboard()
{
    BoardFigures f;
    f.length = 109 * MmPerInch;
    f.width = 22.5 * MmPerInch;
    f.noseWidth12In = 17.5 * MmPerInch;
    f.tailWidth12In = 14.5 * MmPerInch;
    const StationResult made = FromFigures(f);
    if (!made)
        qFatal("no longboard: %s", qPrintable(made.refusal));
    return made.outline->design();
}

// The default slider design drawn through stations: its squared ends, bowed
// and tapered, take more of the record than round ones, which leaves it
// room for fewer stations.
StationDesign SquaredEnds()
{
    const SliderStations made = FromSliders(Sliders{}, 4);
    if (!made.result)
        qFatal("no squared ends: %s", qPrintable(made.result.refusal));
    return made.result.outline->design();
}

} // namespace

class StationsPanelTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        beside_ = std::make_unique<QWidget>();
        beside_->setGeometry(10, 0, 1023, 140);
        window_ = std::make_unique<QWidget>();
        window_->resize(1048, 300);
        panel_ = new StationsPanel(*beside_, window_.get());
        panel_->show();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        table_ = panel_->findChild<QTableWidget*>("StationTable");
        refusal_ = panel_->findChild<QLabel*>("StationRefusalLabel");
        QVERIFY(table_ && refusal_);
    }
    void cleanup() { window_.reset(); }

    void aCellTypedIsOneChange_data()
    {
        QTest::addColumn<Units>("units");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("mm");
        QTest::newRow("half-width, mm") << Units::Millimetres << 1 << 1 << "190.5" << 190.5;
        QTest::newRow("half-width, in") << Units::Inches << 2 << 1 << "11 1/4" << 11.25 * MmPerInch;
        QTest::newRow("station moved, in") << Units::Inches << 1 << 0 << "3' 2\"" << 38 * MmPerInch;
        QTest::newRow("station moved, mm") << Units::Millimetres << 1 << 0 << "950 mm" << 950.0;
    }
    void aCellTypedIsOneChange()
    {
        QFETCH(Units, units);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(double, mm);
        const StationDesign longboard = Longboard();
        panel_->showDesign(longboard, units);
        QCOMPARE(table_->rowCount(), int(longboard.stations.size()));
        QCOMPARE(table_->item(row, 0)->text(), FormatLength(longboard.stations[row].at, units));
        QCOMPARE(table_->item(row, 1)->text(), FormatWidth(longboard.stations[row].halfWidth, units));
        QSignalSpy changed(panel_, &StationsPanel::changed);
        typeInto(row, column, typed);
        QCOMPARE(changed.size(), 1);
        StationDesign expected = longboard;
        (column == 0 ? expected.stations[row].at : expected.stations[row].halfWidth) = mm;
        QVERIFY(changed[0][0].value<StationDesign>() == expected);
        QCOMPARE(changed[0][1].toString(), QStringLiteral("Station %1").arg(row + 1));
        QVERIFY(panel_->design() == expected);
        QCOMPARE(refusal_->text(), QString());
    }

    void aCellNoBoardCanHaveIsPutBack_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("not a length") << 1 << "wide"
                                      << "Station 2: \"wide\" is not a length";
        QTest::newRow("no half-width") << 1 << "0"
                                       << "";
        QTest::newRow("past the next station") << 0 << "2700"
                                               << "";
        QTest::newRow("past the nose") << 0 << "3000"
                                       << "";
    }
    // The refusal is StationOutline::make's own sentence where it refuses.
    void aCellNoBoardCanHaveIsPutBack()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, sentence);
        const StationDesign longboard = Longboard();
        panel_->showDesign(longboard, Units::Millimetres);
        const QString before = table_->item(1, column)->text();
        QSignalSpy changed(panel_, &StationsPanel::changed);
        typeInto(1, column, typed);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(table_->item(1, column)->text(), before);
        QVERIFY(panel_->design() == longboard);
        if (sentence.isEmpty()) {
            StationDesign refused = longboard;
            (column == 0 ? refused.stations[1].at : refused.stations[1].halfWidth) = typed.toDouble();
            sentence = StationOutline::make(refused).refusal;
            QVERIFY(!sentence.isEmpty());
        }
        QVERIFY2(refusal_->text().startsWith(sentence), qPrintable(refusal_->text()));
    }

    // Add puts a station midway after the chosen one, as wide as the outline
    // is there; Remove takes the chosen one away. Each is one change.
    void rowsAddedAndRemoved()
    {
        const StationDesign longboard = Longboard();
        panel_->showDesign(longboard, Units::Millimetres);
        QSignalSpy changed(panel_, &StationsPanel::changed);
        table_->setFocus();
        table_->setCurrentCell(0, 0);
        click("AddStationButton");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][1].toString(), QString("Add station"));
        const StationDesign added = panel_->design();
        QCOMPARE(added.stations.size(), longboard.stations.size() + 1);
        QCOMPARE(table_->rowCount(), int(added.stations.size()));
        const double midway = (longboard.stations[0].at + longboard.stations[1].at) / 2;
        QCOMPARE(added.stations[1].at, midway);
        QCOMPARE(added.stations[1].halfWidth, StationOutline::make(longboard).outline->curve().halfWidthAt(midway));
        QCOMPARE(table_->currentRow(), 1);

        table_->setCurrentCell(2, 0);
        click("RemoveStationButton");
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed[1][1].toString(), QString("Remove station 3"));
        StationDesign removed = added;
        removed.stations.erase(removed.stations.begin() + 2);
        QVERIFY(panel_->design() == removed);
        QCOMPARE(table_->rowCount(), int(removed.stations.size()));
    }

    // Past the most the record holds with the design's ends, Add is refused
    // saying the limit; the last station cannot go.
    void theLimitsAreRefused_data()
    {
        QTest::addColumn<StationDesign>("start");
        QTest::addColumn<int>("most");
        QTest::newRow("round nose, squash tail") << Longboard() << MaxStations;
        QTest::newRow("squared ends") << SquaredEnds() << 8;
    }
    void theLimitsAreRefused()
    {
        QFETCH(StationDesign, start);
        QFETCH(int, most);
        StationDesign design = start;
        panel_->showDesign(design, Units::Millimetres);
        QSignalSpy changed(panel_, &StationsPanel::changed);
        const int room = most - int(design.stations.size());
        QVERIFY(room > 0);
        for (int i = 0; i < room; ++i)
            click("AddStationButton");
        QCOMPARE(changed.size(), room);
        QCOMPARE(table_->rowCount(), most);
        QCOMPARE(refusal_->text(), QString());
        click("AddStationButton");
        QCOMPARE(changed.size(), room);
        QCOMPARE(table_->rowCount(), most);
        QVERIFY2(refusal_->text().contains(QStringLiteral("at most %1 stations").arg(most)),
                 qPrintable(refusal_->text()));

        design.stations.resize(1);
        design.tail = StationTail{};
        design.noseWidth = 0;
        design.noseAcross = {};
        design.noseCornerTaper.reset();
        QVERIFY(StationOutline::make(design));
        panel_->showDesign(design, Units::Millimetres);
        QCOMPARE(refusal_->text(), QString());
        click("RemoveStationButton");
        QCOMPARE(changed.size(), room);
        QCOMPARE(table_->rowCount(), 1);
        QVERIFY(!refusal_->text().isEmpty());
    }

private:
    // The cell opened for editing as F2 opens it, `text` typed over what it
    // held, and Enter.
    void typeInto(int row, int column, const QString& text)
    {
        table_->setFocus();
        table_->setCurrentCell(row, column);
        QTest::keyClick(table_, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table_);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits what was typed from the event loop.
        QCoreApplication::processEvents();
    }
    void click(const char* button) { QTest::mouseClick(panel_->findChild<QPushButton*>(button), Qt::LeftButton); }

    std::unique_ptr<QWidget> beside_;
    std::unique_ptr<QWidget> window_;
    StationsPanel* panel_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* refusal_ = nullptr;
};

QTEST_MAIN(StationsPanelTest)
#include "test_stations_panel.moc"
