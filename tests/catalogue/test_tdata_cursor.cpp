// SPDX-License-Identifier: GPL-3.0-or-later
// Tdata's cursor and keys: Find, Next, Prior, Get, Put and Delete, where Add
// puts a key, which keys it refuses, and what a closed component does.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

using namespace testutil;

// Drives a Tdata through the MemoryTdata helper and compares return values, the cursor, the held
// key and the raw file bytes. Qt Test runs the private slots as tests, and a slot whose name ends
// in _data fills the table of rows for the test it is named after. Each test builds its own
// MemoryTdata, so no state passes from one to the next. Within a test the order of calls matters,
// because Find, Next, Put, Add and Delete can move the cursor that later lines check.
class TestTdataCursor : public QObject {
    Q_OBJECT

private slots:
    // A hit moves the cursor and loads Key with the text as stored, not as searched. A miss
    // returns -1 and empties Key but leaves the cursor alone, so after the failed search
    // curr_index is still 1 while Key is empty.
    void findIgnoresCaseAndReturnsHeldText()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 1", 1), b = record("Board nr 2", 2);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QCOMPARE(m.t.Find("BOARD NR 2"), 1);
        QCOMPARE(m.t.Key(), std::string("Board nr 2"));
        QCOMPARE(m.t.curr_index(), 1);
        QCOMPARE(m.t.Find("Board nr 3"), -1);
        QCOMPARE(m.t.Key(), std::string());
        QCOMPARE(m.t.curr_index(), 1);
    }

    // The three keys tell the possible orders apart. Plain byte order would put "board nr 1" last,
    // since 'b' sorts after 'B', and numeric order would put 10 after 2. The expected result
    // ignores case at first and compares digits as characters.
    void orderIsLocaleAware()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        for (const char* k : {"Board nr 2", "Board nr 10", "board nr 1"}) {
            Bytes r = record(k, 1);
            QVERIFY(m.t.Add(r.data()) >= 0);
        }
        // Reopening puts the cursor back before the first entry, so the Next loop below visits all
        // three keys; the Adds had moved it.
        QVERIFY(m.t.Close());
        QVERIFY(m.t.Open());
        std::vector<std::string> keys;
        while (m.t.Next())
            keys.push_back(m.t.Key());
        QCOMPARE(keys, (std::vector<std::string>{"board nr 1", "Board nr 10", "Board nr 2"}));
    }

    // The cursor starts at -1, where GetCurrent has nothing to return. Three Next calls take it to
    // 0, 1 and 2. A step past either end returns false and keeps both the cursor and Key, so a
    // caller can turn round without searching again.
    void nextAndPriorAtTheEnds()
    {
        MemoryTdata m(image(header(268, 21, 0, 3, 3, -1), {record("A", 1), record("B", 2), record("C", 3)}));
        QVERIFY(m.t.Open());
        Bytes buf(268);
        QVERIFY(!m.t.GetCurrent(buf.data()));
        QVERIFY(m.t.Next());
        QCOMPARE(m.t.curr_index(), 0);
        QCOMPARE(m.t.Key(), std::string("A"));
        QVERIFY(m.t.GetCurrent(buf.data()));
        QCOMPARE(buf, record("A", 1));
        QVERIFY(m.t.Next());
        QVERIFY(m.t.Next());
        QCOMPARE(m.t.Key(), std::string("C"));
        QVERIFY(!m.t.Next());
        QCOMPARE(m.t.curr_index(), 2);
        QCOMPARE(m.t.Key(), std::string("C"));
        QVERIFY(m.t.Prior());
        QVERIFY(m.t.Prior());
        QCOMPARE(m.t.curr_index(), 0);
        QVERIFY(!m.t.Prior());
        QCOMPARE(m.t.curr_index(), 0);
        QCOMPARE(m.t.Key(), std::string("A"));
    }

    void nextAndPriorOnEmptyFile()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        QVERIFY(!m.t.Next());
        QVERIFY(!m.t.Prior());
        QCOMPARE(m.t.curr_index(), -1);
    }

    // Delete lowers the cursor by one wherever the removed entry stood, and Key is emptied.
    // Removing B at 1 takes the cursor from 0 to -1 and moves C down to entry 1. Find then sets
    // the cursor to 1, and deleting C leaves it at 0, on the one remaining entry, so Next fails.
    void deleteLowersCursor()
    {
        MemoryTdata m(image(header(268, 21, 0, 3, 3, -1), {record("A", 1), record("B", 2), record("C", 3)}));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.Find("A"), 0);
        QCOMPARE(m.t.Delete(1), 0); // after the cursor: 0 becomes -1 all the same
        QCOMPARE(m.t.curr_index(), -1);
        QCOMPARE(m.t.Key(), std::string());
        QCOMPARE(m.t.Count(), 2);
        QCOMPARE(m.t.entries(), 2);
        QCOMPARE(m.t.Find("C"), 1);
        QCOMPARE(m.t.Delete(1), 0);
        QCOMPARE(m.t.curr_index(), 0);
        QVERIFY(m.t.Next() == false);
    }

    // Add returns the new entry's place in name order and moves the cursor there. Bert lands at 1
    // between Anna and Carl, so curr_index and Key describe different records until the next Find
    // or Next.
    void addBetweenTwoKeys()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Anna", 1), c = record("Carl", 3), b = record("Bert", 2);
        m.t.Add(a.data());
        m.t.Add(c.data());
        QCOMPARE(m.t.Find("Anna"), 0);
        QCOMPARE(m.t.Add(b.data()), 1);
        QCOMPARE(m.t.curr_index(), 1);
        QCOMPARE(m.t.Key(), std::string("Anna")); // Add does not change Key
    }

    // --- keys Add refuses -----------------------------------------------------
    void addRefusedWhileClosed()
    {
        // Open is left out on purpose. The empty log shows that Add gives up before it touches the
        // file.
        MemoryTdata m;
        Bytes a = record("Board nr 0", 1);
        QCOMPARE(m.t.Add(a.data()), -1);
        QCOMPARE(m.t.entries(), 0);
        QVERIFY(m.fs.log.empty());
    }

    // Added next to "Board nr 0" (keySize 21). A refused Add is no I/O error
    // and must leave the file and the record held as they were.
    void addRefusalChangesNothing_data()
    {
        // Enum values travel as int because QFETCH needs the exact type of the column, and int
        // needs no metatype registration.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("seed");
        QTest::addColumn<int>("dup");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("status");
        QTest::newRow("22 characters") << QString(22, 'z') << 4 << int(dupError) << -2 << int(TdataResult::KeyTooLong);
        // keySize characters: could not be loaded back
        QTest::newRow("21 characters") << QString(21, 'y') << 3 << int(dupError) << -2 << int(TdataResult::KeyTooLong);
        // would read back as a free slot
        QTest::newRow("empty") << "" << 5 << int(dupError) << -1 << int(TdataResult::EmptyKey);
        // Case is ignored when keys are compared, so both spellings clash with "Board nr 0". With
        // dupIgnore the caller still gets -1 and NameTaken, not a silent success.
        QTest::newRow("equal key, dupError") << "BOARD NR 0" << 6 << int(dupError) << -1 << int(TdataResult::NameTaken);
        QTest::newRow("equal key, dupIgnore")
            << "board nr 0" << 2 << int(dupIgnore) << -1 << int(TdataResult::NameTaken);
    }
    void addRefusalChangesNothing()
    {
        QFETCH(QString, key);
        QFETCH(int, seed);
        QFETCH(int, dup);
        QFETCH(int, result);
        QFETCH(int, status);
        MemoryTdata m(static_cast<TDuplicates>(dup));
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1);
        QCOMPARE(m.t.Add(a.data()), 0);
        const Bytes before = m.fs.file(kPath);
        Bytes refused = record(key.toStdString(), uint32_t(seed));
        QCOMPARE(m.t.Add(refused.data()), result);
        // Add gives -1 for an empty key and for a taken one, so insert is called with the same
        // record to learn which it was. The checks below therefore cover two refused attempts.
        QCOMPARE(int(m.t.insert(refused.data()).status), status);
        QCOMPARE(m.fs.file(kPath), before);
        QCOMPARE(m.t.Count(), 1);
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(getRecord(m.t, 0), a);
        // one character under keySize is taken, in the next slot
        Bytes twenty = record(std::string(20, 'x'), 2);
        QCOMPARE(m.t.Add(twenty.data()), 1);
    }

    // Rename over "Anna", "Bert", "Carl", "Dora": the record stays in its
    // slot, the entry moves to the new key's place in name order and the
    // cursor goes with it; a refusal changes neither the file nor the index.
    void renameMovesTheEntry_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("order"); // the keys afterwards
        QTest::newRow("to the end") << "Anna"
                                    << "Emil" << int(TdataResult::Done) << QStringList{"Bert", "Carl", "Dora", "Emil"};
        QTest::newRow("to the front") << "Dora"
                                      << "Aaron" << int(TdataResult::Done)
                                      << QStringList{"Aaron", "Anna", "Bert", "Carl"};
        QTest::newRow("in place") << "Bert"
                                  << "Bob" << int(TdataResult::Done) << QStringList{"Anna", "Bob", "Carl", "Dora"};
        // The only equal key is the entry's own, which must not count as a duplicate. In the next
        // row "carl" matches another record and is refused.
        QTest::newRow("letter case only")
            << "Carl"
            << "CARL" << int(TdataResult::Done) << QStringList{"Anna", "Bert", "CARL", "Dora"};
        QTest::newRow("taken") << "Anna"
                               << "carl" << int(TdataResult::NameTaken) << QStringList{"Anna", "Bert", "Carl", "Dora"};
        QTest::newRow("empty") << "Anna"
                               << "" << int(TdataResult::EmptyKey) << QStringList{"Anna", "Bert", "Carl", "Dora"};
        QTest::newRow("21 characters") << "Anna" << QString(21, 'z') << int(TdataResult::KeyTooLong)
                                       << QStringList{"Anna", "Bert", "Carl", "Dora"};
    }
    void renameMovesTheEntry()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, status);
        QFETCH(QStringList, order);
        MemoryTdata m;
        QVERIFY(m.t.Open());
        // Added out of name order, so an entry's position and its slot need not agree. The seed is
        // the first letter's code, 65 to 68, which keeps the contents distinct from the renamed
        // record's 77.
        for (const char* k : {"Dora", "Bert", "Anna", "Carl"}) {
            Bytes r = record(k, uint32_t(k[0]));
            QVERIFY(m.t.Add(r.data()) >= 0);
        }
        const Bytes before = m.fs.file(kPath);
        // The slot is noted before the rename, as the entry index may change: Anna at 0 becomes
        // Emil at 3.
        const int32_t slot = m.t.keyIndex().slotAt(m.t.Find(from.toStdString()));
        const Bytes renamed = record(to.toStdString(), 77);
        const TdataResult r = m.t.rename(m.t.Find(from.toStdString()), renamed.data());
        QCOMPARE(int(r.status), status);
        QStringList keys;
        // Reads the keys through the index instead of stepping with Next, which would move the
        // cursor that is checked further down.
        for (int32_t e = 0; e < m.t.entries(); ++e)
            keys << QString::fromStdString(std::string(m.t.keyIndex().keyAt(e)));
        QCOMPARE(keys, order);
        if (!r.ok()) {
            QCOMPARE(m.fs.file(kPath), before);
            return;
        }
        // indexOf is case-sensitive, so "CARL" is found only in its new spelling. For a refused
        // row it would give -1, which is why those return above.
        const int32_t at = int32_t(order.indexOf(to));
        QCOMPARE(r.index, at);
        QCOMPARE(m.t.curr_index(), at);
        QCOMPARE(m.t.keyIndex().slotAt(at), slot);
        QCOMPARE(m.t.Count(), 4);
        QVERIFY(m.t.Close()); // and as the file holds it
        QVERIFY(m.t.Open());
        QCOMPARE(getRecord(m.t, m.t.Find(to.toStdString())), renamed);
        QCOMPARE(m.t.entries(), 4);
    }

    // With dupAccept an equal key goes before the ones already there, and Find returns the first
    // of them. The final order is "board nr 0", "Board nr 0", "Z", so the latest addition hides
    // the older one from Find, though index 1 still reaches it.
    void dupAcceptInsertsInFront()
    {
        MemoryTdata m(dupAccept);
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1), same = record("board nr 0", 2), z = record("Z", 3);
        QCOMPARE(m.t.Add(z.data()), 0);
        QCOMPARE(m.t.Add(a.data()), 0);
        QCOMPARE(m.t.Add(same.data()), 0);
        QCOMPARE(m.t.Count(), 3);
        QCOMPARE(m.t.Find("BOARD NR 0"), 0);
        QCOMPARE(m.t.Key(), std::string("board nr 0"));
        QCOMPARE(getRecord(m.t, 1), a);
    }

    // After Close, dupkeys() still reports dupAccept, yet an equal key is refused until setDupkeys
    // is called again. Code that reopens a component and relies on duplicates has to repeat that
    // call.
    void closeResetsIndexHandling()
    {
        MemoryTdata m(dupAccept);
        QVERIFY(m.t.Open());
        QVERIFY(m.t.Close());
        QCOMPARE(m.t.dupkeys(), dupAccept);
        QVERIFY(m.t.Open());
        Bytes a = record("K", 1), b = record("k", 2);
        QCOMPARE(m.t.Add(a.data()), 0);
        QCOMPARE(m.t.Add(b.data()), -1); // the index refuses equal keys after Close
        m.t.setDupkeys(dupAccept);
        QCOMPARE(m.t.Add(b.data()), 0);
    }

    // --- indexes and records ----------------------------------------------------
    void outOfRangeIndexes_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // One record is held, so 0 is the only valid index and 1 is the nearest one beyond it.
        QTest::newRow("past the end") << 1;
    }
    void outOfRangeIndexes()
    {
        QFETCH(int, index);
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("A", 1), buf(268);
        m.t.Add(a.data());
        // Closing and reopening flushes what Add changed and returns the cursor to -1. Any later
        // write or cursor move must then come from the three calls under test.
        QVERIFY(m.t.Close());
        QVERIFY(m.t.Open());
        m.fs.log.clear();
        QCOMPARE(m.t.Delete(index), -1);
        QVERIFY(!m.t.Get(index, buf.data()));
        m.t.Put(index, a.data());
        QVERIFY(m.fs.log.empty());
        QCOMPARE(m.t.curr_index(), -1);
        m.fs.log.clear();
        QVERIFY(m.t.Close());
        QCOMPARE(m.fs.count('w'), size_t(0)); // nothing made the header dirty
    }

    // Put stores the 268 bytes as given, at byte 500 for the first record, and moves the cursor
    // there without updating the index. The old key is therefore still found, and the new one is
    // not, until reopening rebuilds the index from the file.
    void putWritesRecordUnchanged()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Alpha", 1), other = record("Omega", 9);
        m.t.Add(a.data());
        m.t.Put(0, other.data());
        QCOMPARE(m.t.curr_index(), 0);
        QCOMPARE(slice(m.fs.file(kPath), 500, 268), other);
        QCOMPARE(m.t.Find("Alpha"), 0); // keyList keeps the old key
        QCOMPARE(m.t.Find("Omega"), -1);
        QVERIFY(m.t.Close());
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.Find("Omega"), 0);
        QCOMPARE(m.t.Find("Alpha"), -1);
    }

    // Put returns nothing, so the empty log is the only sign that it did no work; it also covers
    // the calls before it.
    void closedComponent()
    {
        MemoryTdata m;
        Bytes buf(268);
        QCOMPARE(m.t.Find("A"), -1);
        QVERIFY(!m.t.Get(0, buf.data()));
        QVERIFY(!m.t.GetCurrent(buf.data()));
        QVERIFY(!m.t.Next());
        QVERIFY(!m.t.Prior());
        QCOMPARE(m.t.Delete(0), -1);
        m.t.Put(0, buf.data());
        QVERIFY(m.fs.log.empty());
    }
};

// Supplies a main that runs without a GUI, so no display is needed. The moc file has to be
// included because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestTdataCursor)
#include "test_tdata_cursor.moc"
