// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration boxes kept for each printer between runs, as portrait.
#include "commands/CalibrationMemory.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using Texts = CalibrationMemory::Texts;
// Lets the pair of box texts be a column type, for addColumn and QFETCH.
Q_DECLARE_METATYPE(Texts)

class TestCalibrationMemory : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Gives the same path on each call, so separate settings objects meet in one file. The
    // directory goes when the test object does.
    QString file() const { return dir_.filePath(QStringLiteral("board.conf")); }

private slots:
    // Qt Test calls this before every data row as well. Without it the "Laser" boxes of one row
    // would still be there when the "Plotter" row checks that Laser has none.
    void init() { QFile::remove(file()); }

    // Each printer keeps its own boxes; a run that starts afresh (a new
    // settings object on the same file) finds them; a printer never used
    // has none.
    void eachPrinterKeepsItsOwn_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<Texts>("boxes");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<Texts>("recalled"); // as the boxes show them in portrait
        QTest::newRow("PDF output") << "" << Texts{"200", "285"} << true << Texts{"200", "285"};
        QTest::newRow("a printer") << "Laser" << Texts{"199", "287"} << true << Texts{"199", "287"};
        // Typed as 1170 by 830 in landscape, so width and height change places before they are
        // kept.
        QTest::newRow("in landscape, kept as portrait")
            << "Plotter" << Texts{"1170", "830"} << false << Texts{"830", "1170"};
        // The texts are kept unread, blanks and plus sign included.
        QTest::newRow("texts as typed") << "Laser" << Texts{" 201 ", "+280"} << true << Texts{" 201 ", "+280"};
        QTest::newRow("tenths") << "Laser" << Texts{"202.8", "289.9"} << true << Texts{"202.8", "289.9"};
        QTest::newRow("tenths with a decimal comma")
            << "Laser" << Texts{"289,9", "202,8"} << false << Texts{"202,8", "289,9"};
        // QSettings takes a slash in a key as a group separator, so a printer name with slashes
        // must neither be lost nor split up.
        QTest::newRow("a name with slashes")
            << "lab/2nd floor\\A3" << Texts{"290", "413"} << true << Texts{"290", "413"};
    }
    void eachPrinterKeepsItsOwn()
    {
        QFETCH(QString, printer);
        QFETCH(Texts, boxes);
        QFETCH(bool, portrait);
        QFETCH(Texts, recalled);
        // "lab" and "lab/2nd floor" are the leading parts of the name with slashes, and must not
        // pass for printers of their own.
        const QStringList others{QString(), QStringLiteral("Laser"), QStringLiteral("Plotter"), QStringLiteral("lab"),
                                 QStringLiteral("lab/2nd floor")};
        {
            // The inner block ends the life of this settings object, whose destructor writes to
            // the file. The one below then reads what a new run would find.
            QSettings settings(file(), QSettings::IniFormat);
            CalibrationMemory(settings).remember(printer, boxes, portrait);
        }

        QSettings settings(file(), QSettings::IniFormat);
        const CalibrationMemory memory(settings);
        const std::optional<Texts> kept = memory.recall(printer);
        // Ends the test here if nothing was kept, before the optional is dereferenced.
        QVERIFY(kept);
        QCOMPARE(kept->width, recalled.width);
        QCOMPARE(kept->height, recalled.height);
        for (const QString& other : others)
            if (other != printer)
                QVERIFY2(!memory.recall(other), qPrintable(other));
    }

    // The last job counts, and two printers do not disturb each other.
    void theLastJobCounts()
    {
        QSettings settings(file(), QSettings::IniFormat);
        CalibrationMemory memory(settings);
        memory.remember(QStringLiteral("Laser"), {"203", "282"}, true);
        memory.remember(QString(), {"200", "285"}, true);
        // The second Laser job replaces the first. It was in landscape, so 286 by 198 is recalled
        // as 198 by 286, and the boxes kept under the empty name in between stay as they were.
        memory.remember(QStringLiteral("Laser"), {"286", "198"}, false);

        QCOMPARE(memory.recall(QStringLiteral("Laser"))->width, QStringLiteral("198"));
        QCOMPARE(memory.recall(QStringLiteral("Laser"))->height, QStringLiteral("286"));
        QCOMPARE(memory.recall(QString())->width, QStringLiteral("200"));
        QCOMPARE(memory.recall(QString())->height, QStringLiteral("285"));
    }
};

QTEST_GUILESS_MAIN(TestCalibrationMemory)
#include "test_calibration_memory.moc"
