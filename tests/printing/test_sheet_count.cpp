// SPDX-License-Identifier: GPL-3.0-or-later
// How many sheets a full-size print takes: the question before a large job,
// the half-length template, and the preview that shows the same sheets.
#include "OutlineOfLength.h"
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"

#include "tests/support/MemoryView.h"

#include <QTest>

namespace {

const DescriptionLines kDescription{QStringLiteral("Board nr 7"), QString(), QString(), QString()};

} // namespace

class TestSheetCount : public QObject {
    Q_OBJECT

private slots:
    // More than 25 sheets take the user's word; the question gives the count
    // and the calibration it comes from, and No prints nothing.
    void largeJobsAskFirst_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<QString>("width");
        QTest::addColumn<int>("length"); // design units, P0 to P3
        QTest::addColumn<bool>("halfLength");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("sheets");    // in the job, or the count asked about
        QTest::addColumn<QString>("asked"); // the question's start, or empty when none was asked
        // A4 printable width at 1200 dots per inch: 9583 dots.
        QTest::newRow("203 mm") << 9583 << "203" << 600 << false << true << 8 << "";
        // 600 units at 50 mm, the least a box takes, are 229,992 dots: 25
        // shifts of 9104 dots.
        QTest::newRow("50 mm, answered no")
            << 9583 << "50" << 600 << false << false << 27 << "Printing this outline takes 27 sheets of paper.";
        QTest::newRow("50 mm, answered yes")
            << 9583 << "50" << 600 << false << true << 27 << "Printing this outline takes 27 sheets of paper.";
        // 1400 units at 50 mm: 536,648 dots, e = 59; the middle, 268,324
        // dots, lies clear of the strip on Page k where 28,740 + (k - 1) x
        // 9104 - 479 passes it: Page 28.
        QTest::newRow("50 mm, half-length, answered no")
            << 9583 << "50" << 1400 << true << false << 28
            << "Printing this half-length template takes 28 sheets of paper.";
        // 2000 dots at 400 mm: a unit is 10 dots, a shift 1900 dots.
        QTest::newRow("25 sheets") << 2000 << "400" << 23 * 190 << false << false << 25 << "";
        QTest::newRow("26 sheets") << 2000 << "400" << 24 * 190 << false << false << 26
                                   << "Printing this outline takes 26 sheets of paper.";
        // An A0 plotter's roll, 1189 mm across: the board fits three sheets,
        // and a mistyped 50 mm asks again.
        QTest::newRow("large page") << 56173 << "1189" << 600 << false << true << 3 << "";
        QTest::newRow("large page, 50 mm")
            << 56173 << "50" << 600 << false << false << 27 << "Printing this outline takes 27 sheets of paper.";
    }
    void largeJobsAskFirst()
    {
        QFETCH(int, pageWidth);
        QFETCH(QString, width);
        QFETCH(int, length);
        QFETCH(bool, halfLength);
        QFETCH(bool, answer);
        QFETCH(int, sheets);
        QFETCH(QString, asked);
        RecordingPrinter printer(pageWidth, 13699);
        ScriptedDialogs dialogs(printer, true, pageWidth, 13699);
        dialogs.answer = answer;
        MemoryView boxes(width, QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::printOutline(printer, dialogs, boxes,
                                    {OutlineOfLength(length), Sliders{}, kDescription, halfLength}, printPoints);

        if (asked.isEmpty()) {
            QCOMPARE(dialogs.asked, QStringList{});
        } else {
            QCOMPARE(dialogs.asked.size(), 1);
            QVERIFY2(dialogs.asked[0].startsWith(asked), qPrintable(dialogs.asked[0]));
            // The calibration the count was computed from, and the answer that keeps the paper.
            QVERIFY2(dialogs.asked[0].contains(QStringLiteral("Width %1 mm and Height 282 mm").arg(width)),
                     qPrintable(dialogs.asked[0]));
            QVERIFY(dialogs.asked[0].endsWith(QStringLiteral("Print all %1 sheets?").arg(sheets)));
        }
        if (asked.isEmpty() || answer) {
            QCOMPARE(printer.pages.size(), size_t(sheets));
            QCOMPARE(printer.labels().first(), QStringLiteral("Page %1").arg(sheets));
        } else {
            QVERIFY(!printer.calls.contains(QStringLiteral("BeginDoc")));
        }
    }

    // The half-length template is the row's sheets from Page 1 to the one
    // that holds the mid-length clear of its right-hand strip, each exactly
    // as in the whole print, with the fold line where the middle falls.
    void halfLengthTemplate_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("whole");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("fold"); // x of the fold line on the last sheet printed
        // 4800 dots at 203 mm, overlap 240. The default board is 28374 dots:
        // the middle, 14187 dots from its left end, lies 3627 dots into
        // Page 4, which shows the range from 10560 on.
        QTest::newRow("default board") << 600 << 8 << 4 << 3627;
        // 63842 dots, 14 shifts: Page k shows the range from
        // -1200 + (k - 1) x 4560 on; the middle, 31921, lies on Page 8.
        QTest::newRow("long board") << 1350 << 16 << 8 << 1201;
        // 1892 dots, no shift: Page 2 shows the range from 0 on and holds
        // the whole board; the template keeps both sheets.
        QTest::newRow("short board") << 40 << 2 << 2 << 946;
    }
    void halfLengthTemplate()
    {
        QFETCH(int, length);
        QFETCH(int, whole);
        QFETCH(int, half);
        QFETCH(int, fold);
        const auto printed = [&](bool halfLength) {
            auto printer = std::make_unique<RecordingPrinter>(4800, 6800);
            ScriptedDialogs dialogs(*printer, true, 4800, 6800);
            MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
            Outline printPoints{};
            PrintCommands::printOutline(*printer, dialogs, boxes,
                                        {OutlineOfLength(length), Sliders{}, kDescription, halfLength}, printPoints);
            return printer;
        };
        const auto wholeJob = printed(false);
        const auto halfJob = printed(true);

        QCOMPARE(int(wholeJob->pages.size()), whole);
        QCOMPARE(int(halfJob->pages.size()), half);
        QStringList labels;
        for (int k = half; k >= 1; --k)
            labels << QStringLiteral("Page %1").arg(k);
        QCOMPARE(halfJob->labels(), labels);
        // The same sheets, with the fold line and its name added; the last
        // sheet printed loses its right-hand neighbour's marks.
        for (int k = 1; k <= half; ++k) {
            QStringList wholeSheet = Describe(wholeJob->pages[whole - k]);
            QStringList halfSheet = Describe(halfJob->pages[half - k]);
            halfSheet.removeIf(
                [](const QString& d) { return d.contains(" dash-dot ") || d.contains("fold/flip line"); });
            if (k == half && half < whole) {
                QVERIFY(halfSheet.size() < wholeSheet.size());
                continue;
            }
            QCOMPARE(halfSheet, wholeSheet);
        }
        QStringList foldLines;
        for (const Drawn& d : halfJob->pages.front())
            if (d.kind == Drawn::Line && d.pen.Style == TPenStyle::psDashDot)
                foldLines << QStringLiteral("(%1,%2) (%3,%4)")
                                 .arg(d.points[0].X)
                                 .arg(d.points[0].Y)
                                 .arg(d.points[1].X)
                                 .arg(d.points[1].Y);
        QCOMPARE(foldLines, QStringList{QStringLiteral("(%1,0) (%1,6800)").arg(fold)});
    }

    // The preview shows the very sheets that the print gives, from the
    // default printer in the orientation of `por`, and titles them.
    void previewShowsThePrintedSheets_data()
    {
        QTest::addColumn<bool>("halfLength");
        QTest::addColumn<QString>("title");
        QTest::newRow("whole") << false << "Print preview: 8 sheets";
        QTest::newRow("half-length") << true << "Print preview: 4 sheets, half-length template";
    }
    void previewShowsThePrintedSheets()
    {
        QFETCH(bool, halfLength);
        QFETCH(QString, title);
        const PrintedBoard board{ComputeOutline(Sliders{}), Sliders{}, kDescription, halfLength};
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"), false);
        RecordingPrinter printed(6800, 4800);
        ScriptedDialogs dialogs(printed, true, 4800, 6800);
        Outline printPoints{};
        PrintCommands::printOutline(printed, dialogs, boxes, board, printPoints);

        RecordingPrinter previewed(4800, 6800);
        ScriptedDialogs preview(previewed);
        Outline previewPoints{};
        PrintCommands::previewOutline(previewed, preview, boxes, board, previewPoints);

        QCOMPARE(previewed.calls.mid(0, 3), (QStringList{"SetPrinterIndex -1", "SetOrientation landscape", "Preview"}));
        QCOMPARE(preview.titles, QStringList{title});
        QCOMPARE(previewed.pages.size(), printed.pages.size());
        for (size_t i = 0; i < printed.pages.size(); ++i)
            QCOMPARE(Describe(previewed.pages[i]), Describe(printed.pages[i]));
        QCOMPARE(previewPoints, printPoints);
    }

    // Other paper chosen in the preview lays the job out afresh.
    void previewFollowsThePaper()
    {
        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs preview(printer);
        preview.paperChanges = {QSize(6800, 4800), QSize(2400, 3400)};
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::previewOutline(printer, preview, boxes, {ComputeOutline(Sliders{}), Sliders{}, kDescription},
                                      printPoints);

        // The calibration, not the paper, sets the count: 28374 dots over
        // 4560 a sheet, 40197 over 6460, 14187 over 2280. Each job has the
        // overlap of its own paper: the first sheet's dashed line lies
        // PageWidth div 20 in.
        QCOMPARE(preview.titles,
                 (QStringList{"Print preview: 8 sheets", "Print preview: 8 sheets", "Print preview: 8 sheets"}));
        QCOMPARE(printer.pages.size(), size_t(24));
        QList<int> edges;
        for (size_t first : {0, 8, 16})
            for (const Drawn& d : printer.pages[first])
                if (d.pen.Style == TPenStyle::psDash)
                    edges << d.points[0].X;
        QCOMPARE(edges, (QList<int>{240, 340, 120}));
    }

    // A large job is asked about before the preview opens: No opens none.
    void previewOfALargeJobAsksFirst()
    {
        RecordingPrinter printer(9583, 13699);
        ScriptedDialogs preview(printer);
        preview.answer = false;
        MemoryView boxes(QStringLiteral("50"), QStringLiteral("282"));
        Outline printPoints{};

        PrintCommands::previewOutline(printer, preview, boxes, {ComputeOutline(Sliders{}), Sliders{}, kDescription},
                                      printPoints);

        QCOMPARE(preview.asked.size(), 1);
        QVERIFY(preview.asked[0].startsWith(QStringLiteral("Printing this outline takes 27 sheets of paper.")));
        QVERIFY(!printer.calls.contains(QStringLiteral("Preview")));
        QVERIFY(printer.pages.empty());
    }
};

QTEST_MAIN(TestSheetCount)
#include "test_sheet_count.moc"
