// SPDX-License-Identifier: GPL-3.0-or-later
// A board too wide for one row of sheets: rows are added until the half
// outline below the centre line is on paper, every sheet drawn at its
// place, labelled with its row, and matched to each neighbour, across and
// down, by the crosses they share.
#include "RecordedJob.h"
#include "tests/design/ShaperBoards.h"

#include "printing/AssemblyMap.h"

#include <QPolygonF>
#include <QTest>

Q_DECLARE_METATYPE(Sliders)

namespace {

// 1881 x 500 mm: the shortboard's outline with sides 10 units farther out
// at the corners and bowing 13 units less.
Sliders FiveHundredWide()
{
    return Shape(100, 40, 379, 30, 41, 25);
}

// 1200 x 800 mm: the widest corners but for 10 units, and the sides bowing
// out 150 units more.
Sliders VeryWide()
{
    return Shape(0, 200, 100, 0, 0, 90);
}

struct Job {
    Paper paper;
    std::unique_ptr<RecordingPrinter> printer;
    // Each sheet's place: x its page, y its row.
    std::vector<QPoint> places;
};

Job Print(const Paper& paper, const Sliders& sliders, bool halfLength, const PrintOptions& options = {})
{
    Job job{paper, RecordJob(paper, sliders, halfLength, options), {}};
    for (const auto& page : job.printer->pages)
        job.places.push_back(PlaceOf(LabelOf(page)));
    return job;
}

// Where the sheet at `place` lies in the job's pages, or -1.
int IndexOf(const Job& job, QPoint place)
{
    const auto found = std::find(job.places.begin(), job.places.end(), place);
    return found == job.places.end() ? -1 : int(found - job.places.begin());
}

bool OnPaper(QPointF p, const Paper& paper)
{
    return p.x() >= 0 && p.x() < paper.width && p.y() >= 0 && p.y() < paper.height;
}

// A sheet's own drawing less the marks that depend on where it lies: the
// things drawn from the label to the last hatching line, the label itself
// left out.
QStringList SheetDrawing(const std::vector<Drawn>& page)
{
    auto from = std::find_if(page.begin(), page.end(), [](const Drawn& d) {
        return d.kind == Drawn::Text && d.points[0] == TPoint{100, 100};
    });
    auto to = std::find_if(page.rbegin(), page.rend(), [](const Drawn& d) { return d.pen.Width == 4; }).base();
    return from == page.end() ? QStringList() : Describe(from + 1, to);
}

} // namespace

class TestSheetRows : public QObject {
    Q_OBJECT

private slots:
    // Rows and columns worked out by hand from ScaleOutline's points: P0 to
    // P3 is e.g. R(879 x 95.83) = 84235 dots on A4 portrait, 9.25 sheets of
    // 9104, so e = 9 and N = 11. The lowest point of a side bowed out is
    // (P0.y + 3 P1.y + 3 P2.y + P3.y) / 8; with half the outline's pen
    // below it, it must lie on the last row, which shows up to
    // (rows - 1) x (PageHeight - overlap) + PageHeight - 1.
    void layout_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<bool>("halfLength");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("ownRow");   // the row the outline was laid out for, as the print always has
        QTest::addColumn<QPoint>("page1"); // P0 on Page 1 of that row: PageWidth - (e + 1) x overlap
        // The sheets of the added rows with nothing to cut, as (page, row).
        QTest::addColumn<QList<QPoint>>("leftOut");

        const Paper workedExample{4800, 6800, QStringLiteral("203"), QStringLiteral("282")};
        QTest::newRow("default board, one row")
            << workedExample << Sliders{} << false << 1 << 8 << 1 << QPoint(3120, 4967) << QList<QPoint>{};
        // Centre line 3124 dots down; the sides' lowest point 15117.25, past 13698.
        QTest::newRow("6'2\" shortboard, A4 portrait")
            << A4Portrait() << Shortboard() << false << 2 << 11 << 1 << QPoint(4793, 11296)
            << QList<QPoint>{{1, 2}, {10, 2}, {11, 2}};
        // 6.49 sheets of 13015 across; the lowest point 16427.25, past 9582.
        QTest::newRow("6'2\" shortboard, A4 landscape")
            << A4Landscape() << Shortboard() << false << 2 << 8 << 1 << QPoint(8911, 12618) << QList<QPoint>{};
        QTest::newRow("6'2\" shortboard, half-length, A4 portrait")
            << A4Portrait() << Shortboard() << true << 2 << 6 << 1 << QPoint(4793, 11296) << QList<QPoint>{{1, 2}};
        // The lowest point 15140.75 on portrait, 16450.75 on landscape.
        QTest::newRow("500 mm board, A4 portrait") << A4Portrait() << FiveHundredWide() << false << 2 << 11 << 1
                                                   << QPoint(4793, 12257) << QList<QPoint>{{1, 2}, {11, 2}};
        QTest::newRow("500 mm board, A4 landscape")
            << A4Landscape() << FiveHundredWide() << false << 2 << 8 << 1 << QPoint(8911, 13576) << QList<QPoint>{};
        // The lowest point 34179.5: 2.76 rows of 8899 below the first.
        QTest::newRow("800 mm board, A4 landscape") << A4Landscape() << VeryWide() << false << 4 << 6 << 1
                                                    << QPoint(10279, 19805) << QList<QPoint>{{1, 4}, {6, 4}};
        // The centre line at 945 + (14173 - 945) div 2 - 9354 = -1795, above
        // the paper: a row is added above the one laid out.
        QTest::newRow("default board, A2 portrait")
            << A2Portrait() << Sliders{} << false << 2 << 5 << 2 << QPoint(15875, 4819) << QList<QPoint>{{5, 1}};
    }
    void layout()
    {
        QFETCH(Paper, paper);
        QFETCH(Sliders, sliders);
        QFETCH(bool, halfLength);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, ownRow);
        QFETCH(QPoint, page1);
        QFETCH(QList<QPoint>, leftOut);
        const Job job = Print(paper, sliders, halfLength);

        // Row by row from the top, each from its last page down to Page 1,
        // but for the sheets with nothing to cut.
        QStringList labels;
        for (int row = 1; row <= rows; ++row)
            for (int page = columns; page >= 1; --page)
                if (!leftOut.contains(QPoint(page, row)))
                    labels << (rows > 1 ? QStringLiteral("Page %1, row %2").arg(page).arg(row)
                                        : QStringLiteral("Page %1").arg(page));
        QCOMPARE(job.printer->labels(), labels);
        QCOMPARE(job.printer->pages.size(), size_t(rows * columns - leftOut.size()));

        const std::vector<TPoint> outline = OutlineOf(job.printer->pages[IndexOf(job, QPoint(1, ownRow))]);
        QCOMPARE(QPoint(outline[0].X, outline[0].Y), page1);
        // Every sheet shows the same outline, moved by whole steps of one
        // sheet less the overlap, across and down.
        const int across = paper.width - paper.width / 20, down = paper.height - paper.width / 20;
        for (size_t i = 0; i < job.places.size(); ++i) {
            const std::vector<TPoint> here = OutlineOf(job.printer->pages[i]);
            const QPoint steps = job.places[i] - QPoint(1, ownRow);
            for (size_t k = 0; k < here.size(); ++k)
                QCOMPARE(QPoint(here[k].X, here[k].Y),
                         QPoint(outline[k].X - steps.x() * across, outline[k].Y - steps.y() * down));
        }
    }

    // Every point of the half outline below the centre line (left of the
    // mid-length for a half-length template), 2000 to a segment, lies on
    // some sheet's printable area; each sheet finds its neighbours across
    // and down one sheet less the overlap away, and in the strip they
    // share both print the same crosses, at least two, on the same spot.
    void halfOutlineOnTheSheets_data() { layout_data(); }
    void halfOutlineOnTheSheets()
    {
        QFETCH(Paper, paper);
        QFETCH(Sliders, sliders);
        QFETCH(bool, halfLength);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QList<QPoint>, leftOut);
        const Job job = Print(paper, sliders, halfLength);
        const auto& pages = job.printer->pages;

        const std::vector<TPoint> first = OutlineOf(pages.front());
        const int centre = CentreLineOf(pages.front()).value();
        const double middle = first[0].X + (first[3].X - first[0].X) / 2.0;
        int sampled = 0;
        for (int segment = 0; segment < 4; ++segment)
            for (int i = 0; i <= 2000; ++i) {
                const double t = i / 2000.0;
                const QPointF p = PointOf(first, segment, t);
                if (p.y() < centre || (halfLength && p.x() > middle))
                    continue;
                ++sampled;
                bool onPaper = false;
                for (size_t s = 0; s < pages.size() && !onPaper; ++s)
                    onPaper = OnPaper(PointOf(OutlineOf(pages[s]), segment, t), paper);
                QVERIFY2(onPaper, qPrintable(QStringLiteral("segment %1, t = %2").arg(segment).arg(t)));
            }
        QVERIFY(sampled > 2000);

        const int overlap = paper.width / 20;
        int pairs = 0;
        for (size_t a = 0; a < pages.size(); ++a) {
            for (const QPoint next : {QPoint(1, 0), QPoint(0, 1)}) {
                const int b = IndexOf(job, job.places[a] + next);
                if (b < 0)
                    continue;
                ++pairs;
                // Where sheet b lies on sheet a, from the outlines they show.
                const TPoint p0a = OutlineOf(pages[a])[0], p0b = OutlineOf(pages[b])[0];
                const QPoint offset(p0a.X - p0b.X, p0a.Y - p0b.Y);
                QCOMPARE(offset, next.x() ? QPoint(paper.width - overlap, 0) : QPoint(0, paper.height - overlap));
                std::set<std::pair<int, int>> onA, onB;
                for (const auto& [x, y] : CrossesOf(pages[a]))
                    if (x >= offset.x() && y >= offset.y())
                        onA.insert({x - offset.x(), y - offset.y()});
                for (const auto& [x, y] : CrossesOf(pages[b]))
                    if (x < paper.width - offset.x() && y < paper.height - offset.y())
                        onB.insert({x, y});
                QVERIFY2(onA.size() >= 2, qPrintable(LabelOf(pages[a]) + " and " + LabelOf(pages[b])));
                QVERIFY2(onA == onB, qPrintable(LabelOf(pages[a]) + " and " + LabelOf(pages[b])));
            }
        }
        // Every pair of printed neighbours.
        int neighbours = 0;
        for (int row = 1; row <= rows; ++row)
            for (int page = 1; page <= columns; ++page)
                for (const QPoint next : {QPoint(page + 1, row), QPoint(page, row + 1)})
                    neighbours += next.x() <= columns && next.y() <= rows && !leftOut.contains(QPoint(page, row)) &&
                                  !leftOut.contains(next);
        QCOMPARE(pairs, neighbours);
    }

    // The sheets printed are those on which, sampled 20000 times a segment,
    // the outline's ink or the centre line's falls, or whose middle lies
    // inside the outline, and in the first row every sheet unless empty
    // sheets are skipped.
    void sheetsWithNothingToCut_data() { layout_data(); }
    void sheetsWithNothingToCut()
    {
        QFETCH(Paper, paper);
        QFETCH(Sliders, sliders);
        QFETCH(bool, halfLength);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, ownRow);
        for (const bool skip : {false, true}) {
            PrintOptions options;
            options.skipEmptySheets = skip;
            const Job job = Print(paper, sliders, halfLength, options);
            const std::vector<TPoint> first = OutlineOf(job.printer->pages.front());
            const int centre = CentreLineOf(job.printer->pages.front()).value();
            const int across = paper.width - paper.width / 20, down = paper.height - paper.width / 20;
            const int reach = 4; // half the outline's pen
            QPolygonF outline;
            for (int segment = 0; segment < 4; ++segment)
                for (int i = 0; i < 20000; ++i)
                    outline << PointOf(first, segment, i / 20000.0);
            for (double x = first[0].X; x <= first[3].X; x += 10)
                outline << QPointF(x, centre);
            std::vector<QPoint> expected;
            for (int row = 1; row <= rows; ++row)
                for (int page = columns; page >= 1; --page) {
                    // This sheet in the first printed sheet's dots.
                    const QPoint place = QPoint(page, row) - job.places.front();
                    const QRectF area(place.x() * across - reach, place.y() * down - reach, paper.width + 2 * reach,
                                      paper.height + 2 * reach);
                    bool carries = false;
                    for (const QPointF& p : outline)
                        carries = carries || area.contains(p);
                    QPolygonF closed = outline.mid(0, 80000);
                    carries = carries || closed.containsPoint(area.center(), Qt::OddEvenFill);
                    if (carries || (row == ownRow && !skip))
                        expected.push_back(QPoint(page, row));
                }
            QCOMPARE(job.places, expected);
        }
    }

    // What the job tells of the sheets left out: the question before a
    // large job and the preview count the printed sheets, and Page 1 of the
    // top row names those left out by the numbers they would have had.
    void leftOutAreTold_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<Sliders>("sliders");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("told");
        QTest::newRow("6'2\", A4 portrait")
            << A4Portrait() << Shortboard() << false << 19 << "Print preview: 19 sheets in 2 rows of 11, 3 left out"
            << "Pages 1, 10 and 11 of row 2 are not printed: nothing to cut.";
        // The sheet past the right end of the one row.
        QTest::newRow("default board, one row, skipping empty sheets")
            << Paper{4800, 6800, QStringLiteral("203"), QStringLiteral("282")} << Sliders{} << true << 7
            << "Print preview: 7 sheets, 1 left out"
            << "Page 8 is not printed: nothing to cut.";
        // The row added above the first, and the first itself, end on Page 4.
        QTest::newRow("default board, A2 portrait, skipping empty sheets")
            << A2Portrait() << Sliders{} << true << 8 << "Print preview: 8 sheets in 2 rows of 5, 2 left out"
            << "Page 5 of row 1 is not printed: nothing to cut. Page 5 of row 2 is not printed: nothing to cut.";
    }
    void leftOutAreTold()
    {
        QFETCH(Paper, paper);
        QFETCH(Sliders, sliders);
        QFETCH(bool, skip);
        QFETCH(int, sheets);
        QFETCH(QString, title);
        QFETCH(QString, told);
        PrintOptions options;
        options.skipEmptySheets = skip;
        options.assemblyMap = true;
        const Job job = Print(paper, sliders, false, options);
        QCOMPARE(int(job.printer->pages.size()), sheets);
        QStringList texts;
        for (const Drawn& d : job.printer->pages[size_t(IndexOf(job, QPoint(1, 1)))])
            if (d.kind == Drawn::Text)
                texts << d.text;
        QVERIFY2(texts.contains(told), qPrintable(texts.join(u'\n')));
        QVERIFY2(texts.join(u'\n').contains(QStringLiteral("Lay the %1 sheets").arg(sheets)),
                 qPrintable(texts.join(u'\n')));

        PrintedBoard board{ComputeOutline(sliders), sliders, {}, false, options};
        MemoryView boxes(paper.widthMm, paper.heightMm);
        Outline printPoints{};
        RecordingPrinter printer(paper.width, paper.height);
        ScriptedDialogs dialogs(printer, true, paper.width, paper.height);
        PrintCommands::previewOutline(printer, dialogs, boxes, board, printPoints);
        QCOMPARE(dialogs.titles, QStringList{title});
        QCOMPARE(int(printer.pages.size()), sheets);
    }

    // The rows below the first are the first row's sheets moved up: the
    // same drawing but for the label and the marks at the edges.
    void rowsBelowRepeatTheFirst()
    {
        const Job job = Print(A4Portrait(), Shortboard(), false);
        const auto& pages = job.printer->pages;
        QCOMPARE(LabelOf(pages[2]), QStringLiteral("Page 9, row 1"));
        QCOMPARE(LabelOf(pages[11]), QStringLiteral("Page 9, row 2"));
        const int down = 13699 - 9583 / 20;
        QStringList moved = SheetDrawing(pages[2]);
        QStringList lower = SheetDrawing(pages[11]);
        QVERIFY(moved.size() > 60);
        for (QString& line : moved) {
            QStringList parts = line.split(u' ');
            for (QString& part : parts) {
                const QRegularExpressionMatch point = QRegularExpression("^\\((-?\\d+),(-?\\d+)\\)$").match(part);
                if (point.hasMatch())
                    part = QStringLiteral("(%1,%2)").arg(point.captured(1)).arg(point.captured(2).toInt() - down);
            }
            line = parts.join(u' ');
        }
        QCOMPARE(lower, moved);
    }

    // The question before a large job and the preview count every sheet
    // that prints, of every row. 4800 x 6800 dots at 203 x 282 mm: the 1800 mm board is
    // R(900 x 2 x 4800 / 203) = 42562 dots, e = 9, 11 sheets a row; its
    // sides bow 100 units below corners 250 units down, to 13407.25 dots
    // after the lift, three rows of 6560. The half-length template is the
    // sheets up to Page 6, whose range starts at 2160 + 5 x 4560 = 24960,
    // past the middle at 21281.
    void everySheetIsCounted_data()
    {
        QTest::addColumn<bool>("halfLength");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("title");
        // Of the 33 places 8 have nothing to cut: 25 sheets print, which is
        // not asked about.
        QTest::newRow("whole") << false << ""
                               << "Print preview: 25 sheets in 3 rows of 11, 8 left out";
        QTest::newRow("half-length") << true << ""
                                     << "Print preview: 15 sheets in 3 rows of 6, 3 left out, half-length template";
    }
    void everySheetIsCounted()
    {
        QFETCH(bool, halfLength);
        QFETCH(QString, asked);
        QFETCH(QString, title);
        const Sliders sliders = Shape(0, 100, 400, 0, 0, 100);
        const PrintedBoard board{ComputeOutline(sliders), sliders, {}, halfLength};
        MemoryView boxes(QStringLiteral("203"), QStringLiteral("282"));
        Outline printPoints{};

        RecordingPrinter printer(4800, 6800);
        ScriptedDialogs dialogs(printer, true, 4800, 6800);
        PrintCommands::printOutline(printer, dialogs, boxes, board, printPoints);
        if (asked.isEmpty()) {
            QCOMPARE(dialogs.asked, QStringList());
        } else {
            QCOMPARE(dialogs.asked.size(), 1);
            QVERIFY2(dialogs.asked[0].startsWith(asked), qPrintable(dialogs.asked[0]));
            QVERIFY2(dialogs.asked[0].endsWith(QStringLiteral("Print all 33 sheets?")), qPrintable(dialogs.asked[0]));
        }

        // The preview as Qt's draws it: once, with the printer it is handed.
        RecordingPrinter previewed(4800, 6800);
        ScriptedDialogs preview(previewed, true, 4800, 6800);
        PrintCommands::previewOutline(previewed, preview, boxes, board, printPoints);
        QCOMPARE(preview.titles, QStringList{title});
        QCOMPARE(previewed.pages.size(), printer.pages.size());
    }
};

QTEST_MAIN(TestSheetRows)
#include "test_sheet_rows.moc"
