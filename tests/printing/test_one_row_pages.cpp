// SPDX-License-Identifier: GPL-3.0-or-later
// Boards that fit one row of sheets print exactly the pages they always
// have: every call of the job and every thing drawn on each page, compared
// line by line with a snapshot recorded before rows, stations, the assembly
// map and the clean template existed.
//
// The snapshot is tests/printing/snapshots/one_row_pages.txt. Only when the
// pages are meant to change, write it anew and read the difference:
//   BOARD_WRITE_SNAPSHOT=1 build/tests/printing/test_one_row_pages
#include "OutlineOfLength.h"
#include "RecordingPrinter.h"
#include "ScriptedDialogs.h"
#include "commands/PrintCommands.h"
#include "printing/OutlinePrint.h"
#include "tests/support/MemoryView.h"

#include <QFile>
#include <QMap>
#include <QTest>

namespace {

const DescriptionLines kDescription{QStringLiteral("Board nr 7"), QString(),
                                    QStringLiteral("1234567890123456789012345678901234567890"),
                                    QStringLiteral("  as typed  ")};

struct Job {
    int pageWidth;
    int pageHeight;
    const char* width;
    const char* height;
    Outline outline;
    Sliders sliders;
    bool halfLength;
};

Sliders Shape(int sideBezier, int sideRadius, int lengthExtra, int endBezier, int endRadius, int widthExtra)
{
    return {sideBezier, sideRadius, lengthExtra, 600, endBezier, endRadius, widthExtra};
}

Job OfSliders(int pageWidth, int pageHeight, const char* width, const char* height, const Sliders& s,
              bool halfLength = false)
{
    return {pageWidth, pageHeight, width, height, ComputeOutline(s), s, halfLength};
}

// Every job of the snapshot, each fitting one row. A4 at 1200 dots per
// inch with the print dialog's margins is 9583 x 13699 dots, 200 x 285 mm.
QMap<QString, Job> Jobs()
{
    const Sliders narrowLong = Shape(100, 10, 379, 30, 41, -50);
    return {
        {"worked example", OfSliders(4800, 6800, "203", "282", Sliders{})},
        {"worked example, half-length", OfSliders(4800, 6800, "203", "282", Sliders{}, true)},
        {"A4 portrait, default board", OfSliders(9583, 13699, "200", "285", Sliders{})},
        {"A4 portrait, every slider moved", OfSliders(9583, 13699, "200", "285", Shape(50, 20, 200, 20, 30, 10))},
        {"A4 landscape, narrow long board", OfSliders(13699, 9583, "285", "200", narrowLong)},
        {"A4 landscape, narrow long board, half-length", OfSliders(13699, 9583, "285", "200", narrowLong, true)},
        {"half a sheet long", {2000, 2000, "400", "282", OutlineOfLength(95), Sliders{}, false}},
        {"reversed, one sheet", {2000, 2000, "400", "282", OutlineOfLength(-190), Sliders{}, false}},
    };
}

// The job's calls, then each page's drawing under a line naming the page.
QStringList Record(const Job& job)
{
    RecordingPrinter printer(job.pageWidth, job.pageHeight);
    ScriptedDialogs dialogs(printer, true, job.pageWidth, job.pageHeight);
    MemoryView boxes(QString::fromLatin1(job.width), QString::fromLatin1(job.height));
    Outline printPoints{};
    PrintedBoard board{job.outline, job.sliders, kDescription};
    board.halfLength = job.halfLength;

    PrintCommands::printOutline(printer, dialogs, boxes, board, printPoints);

    QStringList lines = printer.calls;
    for (size_t page = 0; page < printer.pages.size(); ++page) {
        lines << QStringLiteral("## page %1").arg(page + 1);
        lines << Describe(printer.pages[page]);
    }
    return lines;
}

QString SnapshotPath()
{
    return QStringLiteral(SNAPSHOT_DIR "/one_row_pages.txt");
}

// The snapshot's jobs by name: a line "# name" opens each.
QMap<QString, QStringList> ReadSnapshot()
{
    QFile file(SnapshotPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(SnapshotPath()));
    QMap<QString, QStringList> jobs;
    QString name;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("# ")))
            name = line.mid(2);
        else
            jobs[name] << line;
    }
    return jobs;
}

void WriteSnapshot()
{
    QFile file(SnapshotPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        qFatal("cannot write %s", qPrintable(SnapshotPath()));
    const QMap<QString, Job> jobs = Jobs();
    for (auto job = jobs.begin(); job != jobs.end(); ++job)
        file.write(("# " + job.key() + "\n" + Record(job.value()).join(u'\n') + "\n").toUtf8());
}

} // namespace

class TestOneRowPages : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("BOARD_WRITE_SNAPSHOT")) {
            WriteSnapshot();
            qInfo("wrote %s", qPrintable(SnapshotPath()));
        }
    }

    void pagesAsRecorded_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : Jobs().keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void pagesAsRecorded()
    {
        QFETCH(QString, name);
        const QStringList recorded = ReadSnapshot().value(name);
        QVERIFY2(!recorded.isEmpty(), "the snapshot has no such job");
        const QStringList printed = Record(Jobs().value(name));
        // The first line that differs, with its neighbours, says the most.
        for (qsizetype i = 0; i < std::min(recorded.size(), printed.size()); ++i)
            if (printed[i] != recorded[i])
                QFAIL(qPrintable(QStringLiteral("line %1: printed\n  %2\nwhere the snapshot has\n  %3")
                                     .arg(i + 1)
                                     .arg(printed[i], recorded[i])));
        QCOMPARE(printed.size(), recorded.size());
    }
};

QTEST_MAIN(TestOneRowPages)
#include "test_one_row_pages.moc"
