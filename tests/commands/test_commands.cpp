// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"
#include "commands/CatalogueCommands.h"
#include "commands/Comparison.h"
#include "design/StationOutline.h"
#include "design/TrueFigures.h"
#include "tests/design/FiveBoards.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/MemoryView.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <cstring>

namespace {

// The catalogue opened as at start-up, in a fresh directory.
struct Session {
    WorkingDirectory dir;
    Tdata data;
    BoardRecord current;
    MemoryView controls;
    CatalogueCommands commands{data, current, controls};

    Session()
    {
        SetUpCatalogue(data);
        commands.startUp();
    }
    void restart()
    {
        commands.shutDown();
        current = BoardRecord{};
        commands.startUp();
    }
    QStringList names()
    {
        QStringList out;
        BoardRecord r;
        for (int i = 0; data.Get(i, r.data()); ++i)
            out << r.Name();
        return out;
    }
};

} // namespace

Q_DECLARE_METATYPE(Units)
Q_DECLARE_METATYPE(Sliders)

class TestCommands : public QObject {
    Q_OBJECT

private slots:
    // The comparison's differences in the units the figures are shown in,
    // the width 12 in from the nose before the tail's: a board 10 in (254
    // mm) longer with the same ends and sides.
    void comparisonFollowsTheUnits_data()
    {
        QTest::addColumn<Units>("units");
        QTest::addColumn<QString>("start");
        QTest::newRow("mm") << Units::Millimetres << "length +254.0 mm, width ±0.0 mm, ";
        QTest::newRow("inches") << Units::Inches << "length +10\", width ±0\", ";
    }
    void comparisonFollowsTheUnits()
    {
        QFETCH(Units, units);
        QFETCH(QString, start);
        Sliders shorter = Shortboard();
        shorter.LengthExtra -= 127;
        const QString text = Comparison{QStringLiteral("Shorter"), shorter}.differences(Shortboard(), units);
        QVERIFY2(text.startsWith("Against \"Shorter\" (grey outline): " + start), qPrintable(text));
        const qsizetype nose = text.indexOf("12\" in from the nose "), tail = text.indexOf(", from the tail ");
        QVERIFY2(nose > 0 && tail > nose, qPrintable(text));
    }

    // A station design is compared as the board it is, whichever side it
    // is on, not as the slider shape it holds besides.
    void comparisonOfStationDesigns_data()
    {
        QTest::addColumn<Sliders>("shown");
        QTest::addColumn<Sliders>("compared");
        const auto stations = [](int board) {
            Sliders s = Shortboard();
            s.Stations = DesignOf(FiveBoards()[board].figures);
            return s;
        };
        QTest::newRow("paddleboard against its slider shape") << stations(4) << Shortboard();
        QTest::newRow("slider shape against a street deck") << Shortboard() << stations(0);
        QTest::newRow("longboard against a fish") << stations(3) << stations(2);
    }
    void comparisonOfStationDesigns()
    {
        QFETCH(Sliders, shown);
        QFETCH(Sliders, compared);
        const auto length = [](const Sliders& s) {
            return s.Stations ? StationOutline::make(*s.Stations).outline->curve().length()
                              : MeasureOutline(ComputeOutline(s)).measured.length;
        };
        const double difference = length(shown) - length(compared);
        const QString text = Comparison{QStringLiteral("Other"), compared}.differences(shown, Units::Millimetres);
        const QString expected = QStringLiteral("length %1%2 mm,")
                                     .arg(difference < 0 ? QStringLiteral("−") : QStringLiteral("+"))
                                     .arg(std::abs(difference), 0, 'f', 1);
        QVERIFY2(text.contains(expected), qPrintable(text + " / " + expected));
    }

    void addNamesAfterTheCountAndSkipsTakenNames_data()
    {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("added");
        QTest::newRow("delete Board nr 1: nr 2 is taken") << "Board nr 1"
                                                          << "Board nr 3";
        QTest::newRow("delete Board nr 2: free again") << "Board nr 2"
                                                       << "Board nr 2";
    }
    void addNamesAfterTheCountAndSkipsTakenNames()
    {
        QFETCH(QString, deleted);
        QFETCH(QString, added);
        Session s;
        for (int i = 0; i < 3; ++i)
            s.commands.add();
        QCOMPARE(s.names(), (QStringList{"Board nr 0", "Board nr 1", "Board nr 2"}));
        s.current.SetName(deleted);
        s.commands.deleteDesign();
        s.commands.add();
        QCOMPARE(s.current.Name(), added);
        QVERIFY(s.names().contains(added));
        QCOMPARE(s.data.Count(), 3);
        QVERIFY(s.controls.notStored.isEmpty());
    }

    void addStoresTheSlidersAndTheDescription()
    {
        Session s;
        s.controls.sliders = Sliders{7, -3, 250, 400, 20, -10, 50};
        s.current.SetDescription(2, "third line");
        s.commands.add();
        BoardRecord stored;
        QVERIFY(s.data.Get(s.data.Find("Board nr 0"), stored.data()));
        QCOMPARE(stored.Positions(), s.controls.sliders);
        QCOMPARE(stored.Description(2), QString("third line"));
    }

    void saveOfANeverAddedDesignAddsIt()
    {
        Session s;
        s.commands.save();
        QCOMPARE(s.current.Name(), QString("Board nr 0"));
        QCOMPARE(s.data.Count(), 1);
    }

    void saveAfterDeleteStoresUnderANewName()
    {
        Session s;
        for (int i = 0; i < 3; ++i)
            s.commands.add();
        s.restart();
        s.commands.browse(0);
        s.commands.browse(0);
        s.commands.deleteDesign();
        QCOMPARE(s.current.Name(), QString("Board nr 1")); // the deleted design stays shown
        s.commands.save();
        QCOMPARE(s.current.Name(), QString("Board nr 3"));
        QCOMPARE(s.names(), (QStringList{"Board nr 0", "Board nr 2", "Board nr 3"}));
    }

    void saveAfterBrowsingOverwritesThatDesign()
    {
        Session s;
        for (int i = 0; i < 5; ++i)
            s.commands.add();
        s.restart();
        for (int i = 0; i < 5; ++i)
            s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 4"));
        s.controls.sliders.WidthExtra = 42;
        s.commands.save();
        QCOMPARE(s.data.Count(), 5);
        BoardRecord stored;
        QVERIFY(s.data.Get(s.data.Find("Board nr 4"), stored.data()));
        QCOMPARE(stored.Positions().WidthExtra, 42);
    }

    void browsingGoesInNameOrderAndStopsAtTheEnds()
    {
        Session s;
        for (int i = 0; i < 11; ++i) {
            s.controls.sliders.SideBezier = i;
            s.commands.add();
        }
        s.restart();
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            s.commands.browse(0);
            seen << s.current.Name();
        }
        QCOMPARE(seen, (QStringList{"Board nr 0", "Board nr 1", "Board nr 10"}));
        QCOMPARE(s.controls.sliders.SideBezier, 10);

        s.commands.browse(1);
        s.commands.browse(1);
        QCOMPARE(s.current.Name(), QString("Board nr 0"));
        const BoardRecord before = s.current;
        s.controls.moves.clear();
        s.commands.browse(1); // before the first: nothing changes
        QVERIFY(s.current == before);
        QVERIFY(s.controls.moves.isEmpty());

        for (int i = 0; i < 20; ++i)
            s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 9")); // the last in name order
    }

    void browsingSetsTheSlidersInOrderAndShowsFourLines()
    {
        Session s;
        s.controls.sliders = Sliders{1, 2, 3, 4, 5, 6, 7};
        s.current.SetDescription(1, "only the second");
        s.commands.add();
        s.restart();
        s.controls.sliders = Sliders{};
        s.commands.browse(0);
        const QList<QPair<int, int>> expected{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}};
        QCOMPARE(s.controls.moves, expected);
        QCOMPARE(s.controls.shown, (std::array<QString, 4>{"", "only the second", "", ""}));
    }

    void afterDeleteTheArrowsShowTheNeighbours()
    {
        Session s;
        for (int i = 0; i < 4; ++i)
            s.commands.add();
        s.restart();
        for (int i = 0; i < 3; ++i)
            s.commands.browse(0); // Board nr 2
        s.commands.deleteDesign();
        s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 3"));
        s.commands.browse(1);
        s.commands.browse(1);
        QCOMPARE(s.current.Name(), QString("Board nr 0"));
    }

    void descriptionDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Ok keeps 40 characters") << true << QString(40, 'a') << QString(40, 'a');
        QTest::newRow("Ok cuts at 40") << true << QString(45, 'b') << QString(40, 'b');
        QTest::newRow("Close changes nothing") << false << "ignored"
                                               << "old line";
    }
    void descriptionDialog()
    {
        QFETCH(bool, ok);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Session s;
        s.current.SetDescription(0, "old line");
        s.controls.answerOk = ok;
        s.controls.typed = {typed, "", "x", ""};
        s.commands.describe();
        QCOMPARE(s.controls.offered[0], QString("old line"));
        QCOMPARE(s.current.Description(0), kept);
        QCOMPARE(s.controls.shownCount, ok ? 1 : 0);
        if (ok)
            QCOMPARE(s.controls.shown, (std::array<QString, 4>{kept, "", "x", ""}));
    }

    void bytesNoCommandWritesTravelFromTheDesignRead()
    {
        Session s;
        BoardRecord foreign;
        foreign.SetName("Imported");
        for (int i = 185; i < 188; ++i)
            foreign.data()[i] = 0xA0;
        for (int i = 216; i < 268; ++i)
            foreign.data()[i] = uint8_t(i);
        QVERIFY(s.data.Add(foreign.data()) >= 0);

        s.commands.add(); // nothing read yet: zeros
        BoardRecord first;
        QVERIFY(s.data.Get(s.data.Find(s.current.Name().toStdString()), first.data()));
        for (int i = 216; i < 268; ++i)
            QCOMPARE(int(first.data()[i]), 0);

        s.restart();
        s.commands.browse(0);
        s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Imported"));
        s.commands.add();
        BoardRecord copy;
        QVERIFY(s.data.Get(s.data.Find(s.current.Name().toStdString()), copy.data()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(copy.data() + 185), 3), QByteArray(3, char(0xA0)));
        for (int i = 216; i < 268; ++i)
            QCOMPARE(int(copy.data()[i]), i & 0xFF);
    }

    // A user who presses Add must learn when nothing was kept; the design
    // shown keeps its name (none), and Delete says there is nothing stored.
    void addThatStoresNothingSaysSoAndWhy()
    {
        Session s;
        s.commands.shutDown();
        QFile::remove(s.dir.catalogue());
        QDir(s.dir.path()).mkdir("board2.TDA"); // no file can be opened or created there
        s.commands.startUp();
        QVERIFY(!s.data.isOpen());

        s.commands.add();
        s.commands.save();
        QCOMPARE(s.controls.notStored.size(), 2);
        QVERIFY(s.controls.notStored[0].contains("board2.TDA"));
        QVERIFY(s.controls.notStored[0].startsWith("The design shown was not stored in"));
        QVERIFY(s.controls.notStored[0].contains(QString::fromLocal8Bit(strerror(EISDIR))));
        QCOMPARE(s.current.Name(), QString());
        s.commands.deleteDesign();
        QCOMPARE(s.controls.notStored.size(), 3);
        QVERIFY2(s.controls.notStored[2].contains("was not deleted from"), qPrintable(s.controls.notStored[2]));
        s.commands.browse(0);
        QCOMPARE(s.controls.notStored.size(), 3); // browsing an empty catalogue says nothing
    }

    // A second running copy of the program on the same catalogue browses
    // it; Add, Save and Delete store nothing, change nothing and say why.
    void aSecondRunningCopyStoresNothingAndSaysWhy()
    {
        Session first;
        first.controls.sliders.LengthExtra = 250;
        first.commands.add();
        const QByteArray before = ReadFile(first.dir.catalogue());

        Tdata data;
        BoardRecord current;
        MemoryView controls;
        CatalogueCommands second{data, current, controls};
        SetUpCatalogue(data);
        second.startUp();
        second.browse(0);
        QCOMPARE(current.Name(), QString("Board nr 0"));
        QCOMPARE(controls.sliders.LengthExtra, 250);
        second.save();
        second.deleteDesign();
        second.add();
        QCOMPARE(controls.notStored.size(), 3);
        for (const QString& message : controls.notStored)
            QVERIFY2(message.contains("another running copy of the program holds the catalogue"), qPrintable(message));
        QVERIFY(controls.notStored[1].contains("was not deleted from"));
        QCOMPARE(ReadFile(first.dir.catalogue()), before);
        second.shutDown();
    }

    // A file at the catalogue's place that is no catalogue is left as it
    // was, and storing says so.
    void aFileThatIsNoCatalogueIsLeftAlone()
    {
        Session s;
        s.commands.shutDown();
        const QByteArray notes = "wax the rails, new fins for Sunday\n";
        WriteCatalogue(s.dir.catalogue(), notes);
        s.commands.startUp();
        s.commands.add();
        QCOMPARE(s.controls.notStored.size(), 1);
        QVERIFY(s.controls.notStored[0].contains("not a catalogue file"));
        s.commands.shutDown();
        QCOMPARE(ReadFile(s.dir.catalogue()), notes);
    }

    // Two slots whose names differ only in case (stored apart by another
    // program): both are listed. Once one is deleted the other keeps the
    // name: a new design is never given it.
    void aNameHeldByATwinIsSkipped()
    {
        Session s;
        s.commands.shutDown();
        WriteCatalogue(s.dir.catalogue(), CatalogueHeader(268, 3, 3) + CatalogueSlot(268, "Board nr 1") +
                                              CatalogueSlot(268, "board NR 1") + CatalogueSlot(268, "Board nr 7"));
        s.commands.startUp();
        s.commands.browse(0);
        s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 1"));
        s.commands.browse(1);
        QCOMPARE(s.current.Name(), QString("board NR 1"));
        s.commands.deleteDesign(); // board NR 1 goes from slot 1; its twin stays
        s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 1"));
        s.commands.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 7"));
        s.commands.deleteDesign(); // slot 2 now heads the free chain
        s.commands.add();
        QCOMPARE(s.current.Name(), QString("Board nr 2"));
        s.commands.add();
        QCOMPARE(s.current.Name(), QString("Board nr 3"));
        QVERIFY(s.controls.notStored.isEmpty());
        s.restart();
        QCOMPARE(s.names(), (QStringList{"Board nr 1", "Board nr 2", "Board nr 3"}));
    }

    // A catalogue file of other records: its header says how long they are,
    // and reading one into a design would overrun it. Its free chain names
    // the live record and its Count is stale: repairs a catalogue of ours
    // would get with its next store, which this file never gets.
    void aFileOfOtherRecordsIsLeftAlone_data()
    {
        QTest::addColumn<int>("dataSize");
        QTest::newRow("longer records") << 1000;
        QTest::newRow("shorter records") << 100;
    }
    void aFileOfOtherRecordsIsLeftAlone()
    {
        QFETCH(int, dataSize);
        Session s;
        s.commands.shutDown();
        QByteArray file = CatalogueHeader(dataSize, 3, 1) + CatalogueSlot(dataSize, "Board nr 0", '\x55');
        qToLittleEndian(int32_t(0), file.data() + 28); // freeHead: the live slot 0
        WriteCatalogue(s.dir.catalogue(), file);

        s.commands.startUp();
        QVERIFY(!s.data.isOpen());
        s.commands.browse(0);
        QCOMPARE(s.current, BoardRecord{});
        s.commands.add();
        QCOMPARE(s.controls.notStored.size(), 1);
        QVERIFY(s.controls.notStored[0].contains(QString("%1 bytes").arg(dataSize)));
        s.commands.shutDown();

        QCOMPARE(ReadFile(s.dir.catalogue()), file);
    }

    // A catalogue written before the tail could be stored apart, by this
    // program or another, with whatever was left in the reserved bytes: its
    // designs show with their ends together, Save and Add store the new
    // sliders, and the reserved bytes reach the file as they were.
    void reservedBytesLeftByOthersStayOnDisk_data()
    {
        QTest::addColumn<QByteArray>("reserved");
        QByteArray noise(52, '\0');
        for (int i = 0; i < 52; ++i)
            noise[i] = char(i * 37 + 11);
        QByteArray damaged(52, '\0');
        damaged.replace(0, 8, QByteArray("TAIL\x01\0\x01\0", 8));
        damaged[8] = 30;
        damaged[48] = 0x5A; // a checksum that does not hold
        QTest::newRow("zeros") << QByteArray(52, '\0');
        QTest::newRow("another program's bytes") << noise;
        QTest::newRow("a block that does not check") << damaged;
    }
    void reservedBytesLeftByOthersStayOnDisk()
    {
        QFETCH(QByteArray, reserved);
        Session s;
        s.commands.shutDown();
        const Sliders shape{50, 40, 200, 600, 20, 30, 10};
        QByteArray slot = DesignSlot("Board nr 0", shape, "old");
        slot.replace(216, 52, reserved);
        WriteCatalogue(s.dir.catalogue(), CatalogueHeader(268, 1, 1) + slot);

        s.commands.startUp();
        QVERIFY(s.commands.browse(0));
        QCOMPARE(s.controls.sliders, shape);
        // Only the seven track bars moved: the window's tail was already together.
        QCOMPARE(s.controls.moves.size(), 7);

        s.controls.sliders.LengthExtra = 250;
        QVERIFY(s.commands.save());
        QVERIFY(s.commands.add());
        s.commands.shutDown();
        const QByteArray file = ReadFile(s.dir.catalogue());
        for (int slotAt : {500, 500 + 268}) {
            QCOMPARE(file.mid(slotAt + 216, 52), reserved);
            QCOMPARE(qFromLittleEndian<int32_t>(file.constData() + slotAt + 196), 250);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "test_commands.moc"
