// SPDX-License-Identifier: GPL-3.0-or-later
// The main window showing a station outline: drawn whole at a scale of its
// own, its readouts measured on that drawing, the sliders greyed while they
// cannot shape it, and one undo back to the slider design as it was drawn.
// Real input events on the offscreen platform.
#include "commands/StationBlock.h"
#include "design/DesignCurve.h"
#include "design/SliderStations.h"
#include "design/StationDrawing.h"
#include "tests/design/FiveBoards.h"
#include "tests/support/WindowFixture.h"

#include <QLabel>
#include <QtTest>

Q_DECLARE_METATYPE(BoardFigures)

namespace {

const QString WhyGreyed =
    QStringLiteral("This design is drawn through stations: edit it in the stations table, or Resize...");

// The box around the exactly black pixels of `picture` above `bottom`.
QRect BlackBox(const QImage& picture, int bottom)
{
    QRect box;
    for (int y = 0; y < std::min(bottom, picture.height()); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The box around the pixels of `picture` in `colour`.
QRect ColourBox(const QImage& picture, TColor colour)
{
    const QRgb rgb = qRgb(int(colour >> 16), int((colour >> 8) & 0xFF), int(colour & 0xFF));
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class StationWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        enterWorkingDirectory();
        buildWindows();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup() { closeAll(); }

    void showsAStationDesign_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        for (const NamedBoard& board : FiveBoards())
            QTest::newRow(qPrintable(board.name)) << board.figures;
    }
    void showsAStationDesign()
    {
        QFETCH(BoardFigures, figures);
        const QImage sliderPicture = Form1->picture();
        const QString sliderLength = Controls->Edit1->text();
        Sliders design = windows_->View().sliderPositions();
        design.Stations = DesignOf(figures);
        Controls->History->showDesign(design, QStringLiteral("Edit as stations"));
        QCoreApplication::processEvents();

        // The readouts measure the drawing, at its scale, within a pixel and
        // a half at each end of what they measure.
        const CurveChain curve = DesignCurve(design);
        const double scale = StationDrawing::ScaleFor(curve);
        const double allowed = 3 * scale;
        const TrueFigures truth = MeasureCurve(curve);
        QVERIFY2(std::abs(Controls->Edit1->text().toDouble() - truth.measured.length) <= allowed,
                 qPrintable(Controls->Edit1->text()));
        QVERIFY2(std::abs(Controls->Edit2->text().toDouble() - truth.middleWidth) <= allowed,
                 qPrintable(Controls->Edit2->text()));
        const QStringList corners = Controls->Edit3->text().split(QStringLiteral(" / "));
        QCOMPARE(corners.size(), 2);
        QVERIFY2(std::abs(corners[0].toDouble() - curve.rightCornerWidth()) <= allowed, qPrintable(corners[0]));
        QVERIFY2(std::abs(corners[1].toDouble() - curve.leftCornerWidth()) <= allowed, qPrintable(corners[1]));
        QCOMPARE(NamedChild<QLabel>(*Form1, "ScaleLabel")->text(), StationDrawing::ScaleText(scale));
        QVERIFY(NamedChild<QLabel>(*Form1, "ScaleLabel")->isVisible());

        // The whole board drawn above the description list, as long as the
        // readout says.
        const QRect drawn = BlackBox(Form1->picture(), Controls->ListBox1->y());
        QVERIFY(drawn.left() > 0 && drawn.right() < Form1->width() - 1 && drawn.top() > 0);
        QVERIFY2(std::abs((drawn.width() - 1) * scale - truth.measured.length) <= allowed,
                 qPrintable(QString::number(drawn.width())));

        const QSlider* shape[] = {Controls->TrackBar1, Controls->TrackBar2, Controls->TrackBar3,
                                  Controls->TrackBar5, Controls->TrackBar6, Controls->TrackBar7};
        for (const QSlider* slider : shape) {
            QVERIFY2(!slider->isEnabled(), qPrintable(slider->objectName()));
            QCOMPARE(slider->toolTip(), WhyGreyed);
        }
        QVERIFY(Controls->TrackBar4->isEnabled());
        QVERIFY(!NamedChild<QAction>(*Form1, "EndsApartCommand")->isEnabled());

        // One Ctrl+Z: the slider design back, drawn exactly as it was.
        QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(!windows_->View().sliderPositions().Stations);
        QCOMPARE(Controls->Edit1->text(), sliderLength);
        for (const QSlider* slider : shape) {
            QVERIFY2(slider->isEnabled(), qPrintable(slider->objectName()));
            QVERIFY(slider->toolTip() != WhyGreyed);
        }
        QVERIFY(NamedChild<QAction>(*Form1, "EndsApartCommand")->isEnabled());
        QVERIFY(NamedChild<QLabel>(*Form1, "ScaleLabel")->text().isEmpty());
        QCOMPARE(Form1->picture(), sliderPicture);
    }

    // A second design behind the one shown is drawn at the scale of the
    // drawing, whichever kind either is, and goes without a trace.
    void comparedAtTheDrawingsScale_data()
    {
        QTest::addColumn<int>("shown");    // one of FiveBoards, or -1: the slider defaults
        QTest::addColumn<int>("compared"); // the same
        QTest::newRow("street deck behind the sliders") << -1 << 0;
        QTest::newRow("sliders behind a paddleboard") << 4 << -1;
        QTest::newRow("fish behind a longboard") << 3 << 2;
    }
    void comparedAtTheDrawingsScale()
    {
        QFETCH(int, shown);
        QFETCH(int, compared);
        const auto design = [](int board) {
            Sliders s;
            if (board >= 0)
                s.Stations = DesignOf(FiveBoards()[size_t(board)].figures);
            return s;
        };
        Controls->TrackBar4->setValue(0); // the zoom window on the tails
        const QImage before = Form1->picture();
        if (shown >= 0)
            Controls->History->showDesign(design(shown), QStringLiteral("Edit as stations"));
        QCoreApplication::processEvents(); // the window grown by the line on the scale
        const QImage alone = Form1->picture();
        Session->Compare = Comparison{QStringLiteral("Other"), design(compared)};
        QTest::mouseClick(Controls->Button1, Qt::LeftButton);

        const double scale = shown >= 0 ? StationDrawing::ScaleFor(DesignCurve(design(shown))) : 2.0;
        const double length = MeasureCurve(DesignCurve(design(compared))).measured.length;
        const QRect grey = ColourBox(Form1->picture(), clCompare);
        QVERIFY2(std::abs((grey.width() - 1) * scale - length) <= 3 * scale,
                 qPrintable(QStringLiteral("%1 px at %2").arg(grey.width()).arg(scale)));
        QVERIFY(!ColourBox(Form2->picture(), clCompare).isEmpty());

        Session->Compare.reset();
        QTest::mouseClick(Controls->Button1, Qt::LeftButton);
        QCOMPARE(Form1->picture(), alone);
        if (shown < 0)
            QCOMPARE(alone, before);
    }

    // Ctrl+Shift+M: the slider design shown as its own station outline, one
    // step, saying how closely it follows; greyed while it is shown.
    void editAsStationsOnTheDefaultDesign()
    {
        const Sliders sliders = windows_->View().sliderPositions();
        const SliderStations expected = FromSliders(sliders);
        QVERIFY(expected.result);
        QAction* command = NamedChild<QAction>(*Form1, "EditAsStationsCommand");
        QVERIFY(Controls->CommandMenu->actions().contains(command));
        QTest::keyClick(Form1, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();

        const Sliders shown = windows_->View().sliderPositions();
        QVERIFY(shown.Stations);
        QCOMPARE(*shown.Stations, expected.result.outline->design());
        // What Save then stores is the whole station design.
        QCOMPARE(StationBlock::refusal(*shown.Stations), QString());
        QCOMPARE(Controls->History->steps().count(), 1);
        QCOMPARE(Controls->History->steps().undoText(), QString("Edit as stations"));
        QVERIFY(!command->isEnabled());
        const QString said = NamedChild<QLabel>(*Form1, "ScaleLabel")->text();
        QVERIFY2(said.contains(QStringLiteral("Follows the slider outline within %1 mm (largest %2 mm from the tail)")
                                   .arg(expected.deviationMm, 0, 'f', 1)
                                   .arg(qRound(expected.deviationAt.x()))),
                 qPrintable(said));
        // The same board: its length as the slider outline's, read at the
        // drawing's scale.
        const double scale = StationDrawing::ScaleFor(DesignCurve(shown));
        QVERIFY2(std::abs(Controls->Edit1->text().toDouble() - MeasureCurve(DesignCurve(sliders)).measured.length) <=
                     3 * scale,
                 qPrintable(Controls->Edit1->text()));

        // Pressed again on the station design: nothing.
        QTest::keyClick(Form1, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Controls->History->steps().count(), 1);

        QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(windows_->View().sliderPositions(), sliders);
        QVERIFY(command->isEnabled());
        QVERIFY(!NamedChild<QLabel>(*Form1, "ScaleLabel")->text().contains(QStringLiteral("Follows")));
    }
};

QTEST_MAIN(StationWindowTest)
#include "test_station_window.moc"
