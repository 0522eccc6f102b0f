// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutlineOfLength.h"
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"
#include "platform/UserError.h"

#include "tests/support/MemoryView.h"

#include <QTest>
#include <algorithm>

namespace {

const DescriptionLines kDescription{QStringLiteral("Board nr 7"), QStringLiteral(""),
                                    QStringLiteral("1234567890123456789012345678901234567890"),
                                    QStringLiteral("  as typed  ")};

// The default outline in main-window coordinates.
Outline DefaultOutline()
{
    return ComputeOutline(Sliders{});
}

const Drawn* FirstBezier(const std::vector<Drawn>& page)
{
    for (const Drawn& d : page)
        if (d.kind == Drawn::Bezier)
            return &d;
    return nullptr;
}

Drawn LineOf(int width, TColor colour, TPoint from, TPoint to)
{
    return {Drawn::Line, {colour, width}, {from, to}, {}};
}

Drawn TextAt(TPoint at, const QString& text)
{
    return {Drawn::Text, {clBlack, 8}, {at}, text};
}

// The sheet's own drawing, which the assembly marks leave whole between
// them: `count` things drawn from its label on.
QStringList DrawingFromLabel(const std::vector<Drawn>& page, qsizetype count)
{
    const auto label = std::find_if(page.begin(), page.end(), [](const Drawn& d) {
        return d.kind == Drawn::Text && d.points[0] == TPoint{100, 100};
    });
    QStringList out;
    for (auto d = label; d != page.end() && out.size() < count; ++d)
        out << Describe(*d);
    return out;
}

// The page as the print must draw it for corner P0 = (x0, y0), the
// scaled default outline `length` dots long and `height` dots high with
// its end control points at thirds, text height 100 and hatch step s.
std::vector<Drawn> ExpectedDefaultPage(const QString& label, int32_t x0, int32_t y0, int32_t length, int32_t height,
                                       int32_t third, int32_t s, int32_t yc)
{
    const int32_t x3 = x0 + length;
    const int32_t x1 = x0 + length / 3;
    const int32_t x2 = x3 - length / 3;
    const int32_t y6 = y0 - height;
    const int32_t y4 = y0 - third;
    const int32_t y5 = y6 + third;
    std::vector<Drawn> page;
    page.push_back(TextAt({100, 100}, label));
    page.push_back({Drawn::Bezier,
                    {clBlack, 8},
                    {{x0, y0},
                     {x1, y0},
                     {x2, y0},
                     {x3, y0},
                     {x3, y4},
                     {x3, y5},
                     {x3, y6},
                     {x2, y6},
                     {x1, y6},
                     {x0, y6},
                     {x0, y5},
                     {x0, y4},
                     {x0, y0}},
                    {}});
    for (int line = 0; line < 4; ++line)
        page.push_back(TextAt({x0, y0 - (10 - line) * 100}, kDescription[line]));
    page.push_back(LineOf(8, clRed, {x0, yc}, {x3, yc}));
    page.push_back(LineOf(2, clBlack, {x0, y0}, {x3, y0}));
    page.push_back(LineOf(2, clBlack, {x0, y5}, {x3, y4}));
    page.push_back(LineOf(2, clBlack, {x0, y4}, {x3, y5}));
    page.push_back(LineOf(2, clBlack, {x1, y6}, {x2, y0}));
    page.push_back(LineOf(2, clBlack, {x2, y6}, {x1, y0}));
    for (int32_t j = 1; j <= 30; ++j) {
        page.push_back(LineOf(4, clBlack, {x0 + (j - 1) * s, y0}, {x0 + j * s, y6}));
        page.push_back(LineOf(4, clBlack, {x0 + j * s, y0}, {x0 + (j - 1) * s, y6}));
    }
    return page;
}

} // namespace

class TestOutlinePrint : public QObject {
    Q_OBJECT

private slots:
    // 4800 x 6800 dots, start-up calibration and sliders: the page is only
    // known once the dialog has been confirmed.
    void workedExample()
    {
        RecordingPrinter printer(0, 0);
        ScriptedDialogs dialogs(printer, true, 4800, 6800);
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialogs, boxes, {DefaultOutline(), Sliders{}, kDescription}, printPoints);

        QCOMPARE(printer.calls,
                 (QStringList{"SetPrinterIndex -1", "SetOrientation portrait", "Execute", "BeginDoc", "NewPage",
                              "NewPage", "NewPage", "NewPage", "NewPage", "NewPage", "NewPage", "EndDoc"}));
        QCOMPARE(printer.labels(),
                 (QStringList{"Page 8", "Page 7", "Page 6", "Page 5", "Page 4", "Page 3", "Page 2", "Page 1"}));
        // L = R(600 x 2 x 4800 / 203) = 28374; Yb = 7234 and Yt = 482 lowered
        // by 2267; a third of 6752 is 2250; the hatch step is 28374 div 30.
        const QStringList page8 =
            Describe(ExpectedDefaultPage("Page 8", -6 * 4800, 4967, 28374, 6752, 2250, 945, 1591));
        QCOMPARE(DrawingFromLabel(printer.pages.front(), page8.size()), page8);
        const QStringList page1 = Describe(ExpectedDefaultPage("Page 1", 3120, 4967, 28374, 6752, 2250, 945, 1591));
        QCOMPARE(DrawingFromLabel(printer.pages.back(), page1.size()), page1);
        // Page 8 starts right of the outline's end: only its label falls on the paper.
        QCOMPARE(FirstBezier(printer.pages.front())->points[3].X, -426);
    }

    void pageCountRoundsHalvesToEven_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QStringList>("labels");
        // 2000 dots wide, overlap 100: a design unit is 10 dots at 400 mm,
        // so `length` units span length / 190 sheets.
        QTest::newRow("0.5 sheets") << 95 << 0 << QStringList{"Page 2", "Page 1"};
        QTest::newRow("2.5 sheets") << 475 << 2 << QStringList{"Page 4", "Page 3", "Page 2", "Page 1"};
        QTest::newRow("3.5 sheets") << 665 << 4
                                    << QStringList{"Page 6", "Page 5", "Page 4", "Page 3", "Page 2", "Page 1"};
        QTest::newRow("-1 sheet") << -190 << -1 << QStringList{"Page 1"};
    }
    void pageCountRoundsHalvesToEven()
    {
        QFETCH(int, length);
        QFETCH(int, shift);
        QFETCH(QStringList, labels);
        RecordingPrinter printer(2000, 2000);
        ScriptedDialogs dialogs(printer, true, 2000, 2000);
        MemoryView boxes(QStringLiteral("400"), QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialogs, boxes, {OutlineOfLength(length), Sliders{}, kDescription},
                                    printPoints);

        QCOMPARE(printer.labels(), labels);
        QCOMPARE(FirstBezier(printer.pages.front())->points[0].X, -shift * 2000);
    }

    // Two sheets or fewer before the outline's start: a job with one blank page.
    void noPagesGiveAnEmptyJob()
    {
        RecordingPrinter printer(2000, 2000);
        ScriptedDialogs dialogs(printer, true, 2000, 2000);
        MemoryView boxes(QStringLiteral("400"), QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialogs, boxes, {OutlineOfLength(-300), Sliders{}, kDescription},
                                    printPoints);

        QCOMPARE(printer.calls.mid(3), (QStringList{"BeginDoc", "EndDoc"}));
        QCOMPARE(printer.pages.size(), size_t(1));
        QVERIFY(printer.pages.front().empty());
    }

    void calibrationBoxes_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<int>("length");  // P3.x - P0.x on the page, or -1
        QTest::addColumn<int>("height0"); // P0.y before lowering by 2267
        QTest::addColumn<QString>("error");
        // 4800 x 6800 dots: 600 units at 203 mm are 28374 dots, at 150 mm 38400;
        // 150 units down at 282 mm are 7234 dots, at 300 mm 6800.
        QTest::newRow("start-up") << "203"
                                  << "282" << 28374 << 7234 << "";
        QTest::newRow("width 150 in blanks") << " 150 "
                                             << "282" << 38400 << 7234 << "";
        QTest::newRow("width in control characters") << "\t150\r\n"
                                                     << "282" << 38400 << 7234 << "";
        QTest::newRow("height 300") << "203"
                                    << "300" << 28374 << 6800 << "";
        // Tenths scale by the same ratio as whole millimetres, finer:
        // R(600 x 2 x 48000 / 2028) = 28402; 150.0 is 150; Yb = R(150 x 2 x
        // 68000 / 3000) = 6800.
        QTest::newRow("width 202.8") << "202.8"
                                     << "282" << 28402 << 7234 << "";
        QTest::newRow("width 150.0") << "150.0"
                                     << "282" << 38400 << 7234 << "";
        QTest::newRow("height 300.0") << "203"
                                      << "300.0" << 28374 << 6800 << "";
        // Boxes that cannot be a printer's printable area are refused before
        // the dialog, quoting what was typed: no longer 203 and 282 in place
        // of an empty box or 0, nor a conversion error naming "0-5".
        QTest::newRow("width empty") << ""
                                     << "282" << -1 << 0 << "The Width box is empty.";
        QTest::newRow("width 0 in blanks")
            << " 0 "
            << "282" << -1 << 0 << "Width \" 0 \" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("height empty") << "150"
                                      << "" << -1 << 0 << "The Height box is empty.";
        QTest::newRow("width negative") << "-5"
                                        << "282" << -1 << 0
                                        << "Width \"-5\" is not a size: a printable area measures more than 0 mm.";
        QTest::newRow("width decimal too small")
            << "12.5"
            << "282" << -1 << 0 << "Width \"12.5\" mm is less than any printer's printable area.";
        QTest::newRow("width two decimals")
            << "202.84"
            << "282" << -1 << 0 << "Width \"202.84\" is not a whole number of millimetres.";
        QTest::newRow("width word") << "abc"
                                    << "282" << -1 << 0 << "Width \"abc\" is not a whole number of millimetres.";
        QTest::newRow("width blank inside")
            << "1 50"
            << "282" << -1 << 0 << "Width \"1 50\" is not a whole number of millimetres.";
        QTest::newRow("width too large") << "2147483648"
                                         << "282" << -1 << 0
                                         << "Width \"2147483648\" mm is more than any printer's printable area.";
        QTest::newRow("width below a printer's")
            << "49"
            << "282" << -1 << 0 << "Width \"49\" mm is less than any printer's printable area.";
        QTest::newRow("height word") << "203"
                                     << " x " << -1 << 0 << "Height \" x \" is not a whole number of millimetres.";
        QTest::newRow("both invalid") << "abc"
                                      << "-7" << -1 << 0
                                      << "Width \"abc\" is not a whole number of millimetres.\nHeight \"-7\" is "
                                         "not a size: a printable area measures more than 0 mm.";
    }
    void calibrationBoxes()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(int, length);
        QFETCH(int, height0);
        QFETCH(QString, error);
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, true, 4800, 6800);
        MemoryView boxes(width, height);
        Outline printPoints{};

        QString raised;
        try {
            PrintCommands::printOutline(printer, dialogs, boxes, {DefaultOutline(), Sliders{}, kDescription},
                                        printPoints);
        } catch (const UserError& e) {
            raised = QString::fromStdString(e.what());
        }

        // The refusal's lines, before the advice that follows them.
        QCOMPARE(raised.section(QStringLiteral("\n\n"), 0, 0), error);
        if (!error.isEmpty()) {
            QCOMPARE(printer.calls, QStringList{}); // not even the dialog
            return;
        }
        const Drawn* outline = FirstBezier(printer.pages.front());
        QCOMPARE(outline->points[3].X - outline->points[0].X, length);
        QCOMPARE(outline->points[0].Y, height0 - 2267);
    }

    // The boxes are read, and checked, before the dialog; a cancel then
    // prints nothing and leaves the print points as they were.
    void cancelPrintsNothing()
    {
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, false, 4800, 6800);
        MemoryView boxes(QStringLiteral("282"), QStringLiteral("203"), false);
        Outline printPoints{};
        printPoints[5] = {1, 2};

        const bool printed = PrintCommands::printOutline(printer, dialogs, boxes,
                                                         {DefaultOutline(), Sliders{}, kDescription}, printPoints);

        QVERIFY(!printed);
        QCOMPARE(printer.calls, (QStringList{"SetPrinterIndex -1", "SetOrientation landscape", "Execute"}));
        QCOMPARE(boxes.widthReads, 1);
        QCOMPARE(boxes.heightReads, 1);
        QCOMPARE(printPoints[5], (TPoint{1, 2}));
    }

    // A printer that fails between pages leaves no job open behind it.
    void printerErrorAbortsTheJob()
    {
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, true, 4800, 6800);
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
        Outline printPoints{};
        printer.FailAtPage(3);

        QVERIFY_THROWS_EXCEPTION(UserError,
                                 PrintCommands::printOutline(printer, dialogs, boxes,
                                                             {DefaultOutline(), Sliders{}, kDescription}, printPoints));

        QCOMPARE(printer.calls.mid(3), (QStringList{"BeginDoc", "NewPage", "Abort"}));
        printer.FailAtPage(0);
        PrintCommands::printOutline(printer, dialogs, boxes, {DefaultOutline(), Sliders{}, kDescription}, printPoints);
        QCOMPARE(printer.calls.last(), QStringLiteral("EndDoc"));
    }
};

QTEST_MAIN(TestOutlinePrint)
#include "test_outline_print.moc"
