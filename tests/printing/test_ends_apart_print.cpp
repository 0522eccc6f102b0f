// SPDX-License-Identifier: GPL-3.0-or-later
// The full-size print of designs whose nose and tail are shaped apart, and
// of designs stored before they could be: those print exactly as the same
// sliders always have, whatever another program left in their reserved
// bytes.
#include "RecordedJob.h"
#include "commands/BoardRecord.h"
#include "tests/support/CatalogueFile.h"

#include <QTest>
#include <algorithm>

namespace {

// The design as browsing reads it from a slot of the catalogue file.
Sliders ReadFromSlot(const QByteArray& slot)
{
    BoardRecord record;
    std::copy(slot.begin(), slot.end(), record.data());
    return record.Positions();
}

// Everything a job did and drew, one line each, for comparing two jobs.
QStringList Transcript(const RecordingPrinter& printer)
{
    QStringList lines = printer.calls;
    for (const std::vector<Drawn>& page : printer.pages) {
        lines << QStringLiteral("-- page");
        for (const Drawn& d : page) {
            QStringList points;
            for (const TPoint& p : d.points)
                points << QStringLiteral("%1,%2").arg(p.X).arg(p.Y);
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                         .arg(int(d.kind))
                         .arg(uint(d.pen.Color))
                         .arg(d.pen.Width)
                         .arg(int(d.pen.Style))
                         .arg(points.join(' '), d.text);
        }
    }
    return lines;
}

Sliders ApartShortboard()
{
    Sliders s{100, 53, 379, 600, 30, 41, 15};
    s.Tail = TailEnd{true, 30, 10, 0, -12}; // a wider, squarer tail
    return s;
}

} // namespace

class TestEndsApartPrint : public QObject {
    Q_OBJECT

private slots:
    void storedBeforePrintsAsBefore_data()
    {
        QTest::addColumn<QByteArray>("reserved");
        QTest::addColumn<bool>("halfLength");
        QByteArray noise(52, '\0');
        for (int i = 0; i < 52; ++i)
            noise[i] = char(i * 91 + 7);
        QByteArray damaged(52, '\0');
        damaged.replace(0, 8, QByteArray("TAIL\x01\0\x01\0", 8));
        damaged[8] = 40;
        QTest::newRow("zeros") << QByteArray(52, '\0') << false;
        QTest::newRow("another program's bytes") << noise << false;
        QTest::newRow("another program's bytes, half-length") << noise << true;
        QTest::newRow("a block that does not check, half-length") << damaged << true;
    }
    void storedBeforePrintsAsBefore()
    {
        QFETCH(QByteArray, reserved);
        QFETCH(bool, halfLength);
        const Sliders shape{100, 53, 379, 600, 30, 41, 15};
        QByteArray slot = DesignSlot("Board nr 7", shape);
        slot.replace(216, 52, reserved);
        const Sliders read = ReadFromSlot(slot);
        QCOMPARE(read, shape);
        const auto stored = RecordJob(A4Landscape(), read, halfLength);
        const auto asAlways = RecordJob(A4Landscape(), shape, halfLength);
        QVERIFY(!stored->pages.empty());
        QCOMPARE(Transcript(*stored), Transcript(*asAlways));
    }

    // With the ends apart the outline no longer mirrors itself about its
    // mid-length: the half-length template prints every sheet of the length.
    void halfLengthPrintsTheWholeLengthWhileApart()
    {
        const Sliders apart = ApartShortboard();
        Sliders together = apart;
        together.Tail.Apart = false;
        const QStringList whole = RecordJob(A4Landscape(), apart, false)->labels();
        const QStringList half = RecordJob(A4Landscape(), together, true)->labels();
        QCOMPARE(RecordJob(A4Landscape(), apart, true)->labels(), whole);
        QVERIFY2(half.size() < whole.size(), qPrintable(half.join(", ") + " | " + whole.join(", ")));
        QCOMPARE(RecordJob(A4Landscape(), together, false)->labels().size(), whole.size());
    }

    // The construction lines join each end's own control points crosswise,
    // on every sheet: the tail's points 10 and 11 to the nose's 4 and 5.
    void constructionLinesJoinEachEndsOwnPoints()
    {
        const auto job = RecordJob(A4Landscape(), ApartShortboard());
        QVERIFY(!job->pages.empty());
        for (const std::vector<Drawn>& page : job->pages) {
            const std::vector<TPoint> P = OutlineOf(page);
            QCOMPARE(int(P.size()), 13);
            QVERIFY(P[10].X != P[0].X - (P[4].X - P[3].X)); // the tail's depth is its own
            const auto drawn = [&page](TPoint from, TPoint to) {
                return std::any_of(page.begin(), page.end(), [&](const Drawn& d) {
                    return d.kind == Drawn::Line && d.points.size() == 2 && d.points[0] == from && d.points[1] == to;
                });
            };
            QVERIFY(drawn(P[10], P[4]));
            QVERIFY(drawn(P[11], P[5]));
        }
    }
};

QTEST_GUILESS_MAIN(TestEndsApartPrint)
#include "test_ends_apart_print.moc"
