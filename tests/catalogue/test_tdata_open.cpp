// SPDX-License-Identifier: GPL-3.0-or-later
// Tdata's Open on every kind of file it may meet: none yet, too short to be a
// catalogue, damaged, holding equal or odd keys; and the rule that turns the
// file name into a path.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

using namespace testutil;

class TestTdataOpen : public QObject {
    Q_OBJECT

private slots:
    void constructionState()
    {
        fake::MemoryFileSystem fs;
        Tdata t(fs, collation()); // without setUp: the fields as constructed
        QCOMPARE(t.Count(), 0);
        QCOMPARE(t.curr_index(), -1);
        QCOMPARE(t.Key(), std::string());
        QCOMPARE(t.dupkeys(), dupIgnore);
        QCOMPARE(t.DataSize(), 0);
        QCOMPARE(t.keySize(), 0);
        QCOMPARE(t.keyPos(), 0);
        QVERIFY(!t.isOpen());
        QVERIFY(t.Close());
        QVERIFY(fs.log.empty());
    }

    // --- path rule ----------------------------------------------------------
    void pathRule_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("path");
        QTest::newRow("dot") << ".\\board2"
                             << "./board2.TDA";
        QTest::newRow("bare name is in the root") << "board2"
                                                  << "/board2.TDA";
        QTest::newRow("extension kept") << "x\\y.dat"
                                        << "x/y.dat.TDA";
        QTest::newRow("two levels") << "a\\b\\c"
                                    << "a/b/c.TDA";
        QTest::newRow("leading backslash") << "\\board2"
                                           << "//board2.TDA";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("ends in backslash") << "dir\\"
                                           << "";
        QTest::newRow("drive") << "C:\\x"
                               << "C://x.TDA";
    }
    void pathRule()
    {
        QFETCH(QString, filename);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(Tdata::pathOf(filename.toStdString())), path);
    }

    void openUsesPathRule()
    {
        MemoryTdata m;
        m.t.setFilename("board2");
        QVERIFY(m.t.Open());
        QVERIFY(m.fs.exists("/board2.TDA"));
        QCOMPARE(m.t.path(), std::string("/board2.TDA"));
    }

    void emptyNamePartTouchesNothing_data()
    {
        QTest::addColumn<QString>("filename");
        QTest::newRow("empty") << "";
        QTest::newRow("ends in backslash") << "dir\\";
    }
    void emptyNamePartTouchesNothing()
    {
        QFETCH(QString, filename);
        MemoryTdata m;
        m.t.setFilename(filename.toStdString());
        QVERIFY(!m.t.Open());
        QVERIFY(m.fs.log.empty());
        QVERIFY(!m.t.isOpen());
    }

    // --- the caller's sizes -------------------------------------------------
    void sizesZeroOrLessRefusedAtOnce()
    {
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1);
        QCOMPARE(m.t.Add(a.data()), 0);
        QVERIFY(m.t.Close());
        QCOMPARE(m.t.curr_index(), 0);
        m.fs.log.clear();
        m.t.setDataSize(0);
        QVERIFY(!m.t.Open());
        QCOMPARE(m.t.curr_index(), 0); // unchanged
        m.t.setDataSize(268);
        m.t.setKeySize(-1);
        QVERIFY(!m.t.Open());
        QCOMPARE(m.t.curr_index(), 0);
        QVERIFY(m.fs.log.empty());
    }

    // --- files too short or without sizes -----------------------------------
    // A file of at most 500 bytes without a usable header is a new catalogue
    // (or one whose first write was cut short) only when it is all zeros:
    // that is made anew. Any other such file is not ours: refused, untouched.
    void smallFileWithoutHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("madeAnew");
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("100 zero bytes") << QByteArray(100, 0) << true;
        QTest::newRow("287 zero bytes") << QByteArray(287, 0) << true;
        QTest::newRow("500 zero bytes") << QByteArray(500, 0) << true;
        QTest::newRow("a short text") << QByteArray("shopping list: wax, fins, leash\n") << false;
        QTest::newRow("100 bytes of 0x5A") << QByteArray(100, 0x5A) << false;
        QByteArray dataSizeZero(450, 0x33);
        std::fill_n(dataSizeZero.begin() + 12, 4, 0);
        QTest::newRow("450 bytes with DataSize 0") << dataSizeZero << false;
        QByteArray lastByte(500, 0);
        lastByte[499] = 1;
        QTest::newRow("500 bytes, the last not zero") << lastByte << false;
    }
    void smallFileWithoutHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, madeAnew);
        const Bytes f(bytes.begin(), bytes.end());
        MemoryTdata m(f);
        const TdataResult opened = m.t.open();
        QCOMPARE(opened.ok(), madeAnew);
        QCOMPARE(m.fs.file(kPath), madeAnew ? Bytes(500, 0) : f);
        QCOMPARE(m.t.Count(), 0);
        if (!madeAnew) {
            QCOMPARE(opened.status, TdataResult::NotACatalogue);
            QCOMPARE(m.fs.count('w') + m.fs.count('t'), size_t(0));
        }
    }

    void longFileWithDataSizeZeroUntouched()
    {
        // a first catalogue, to give the component a cursor and fields
        MemoryTdata m;
        QVERIFY(m.t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        m.t.Add(a.data());
        m.t.Add(b.data());
        QCOMPARE(m.t.Find("Board nr 1"), 1);
        QVERIFY(m.t.Close());

        Bytes f = image(header(0, 21, 0, 1, 1, -1), {record("Board nr 5", 5)});
        f[100] = 1; // not a zero header
        m.fs.put("./other.TDA", f);
        m.fs.log.clear();
        m.t.setFilename(".\\other");
        QVERIFY(!m.t.Open());
        QCOMPARE(m.fs.file("./other.TDA"), f);
        QCOMPARE(m.fs.count('w'), size_t(0));
        QVERIFY(!m.t.isOpen());
        QCOMPARE(m.t.curr_index(), -1);
        QCOMPARE(m.t.Count(), 2);
        QCOMPARE(m.t.Key(), std::string("Board nr 1"));
        QCOMPARE(m.t.DataSize(), 268);
        QCOMPARE(m.t.entries(), 0);
        QCOMPARE(m.t.Find("Board nr 5"), -1);
    }

    // --- damaged header fields ----------------------------------------------
    void freeHeadPastSlotCountReadsMinusOne()
    {
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        MemoryTdata m(image(header(268, 21, 0, 2, 2, 9), {a, freed(b, -1)}));
        QVERIFY(m.t.Open());
        Bytes c = record("Board nr 2", 3);
        QVERIFY(m.t.Add(c.data()) >= 0);
        QCOMPARE(slice(m.fs.file(kPath), 500 + 2 * 268, 268), c); // appended: no free slot
        QVERIFY(m.t.Close());
        QCOMPARE(store::decodeHeader(m.fs.file(kPath).data()).freeHead, -1);
    }

    // --- keys as found in the slots -----------------------------------------
    // Equal keys stored as two records (by another program, or under an
    // order that held them apart) are both indexed, each found by its own
    // spelling; neither takes a store until one is renamed, and no new key
    // equal to them is taken.
    void caseDuplicatesUnderDupError()
    {
        Bytes a = record("board nr 1", 1), b = record("BOARD NR 1", 2), c = record("Board nr 2", 3);
        MemoryTdata m(image(header(268, 21, 0, 5, 3, -1), {a, b, c}));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 3);
        QCOMPARE(m.t.Count(), 3); // the records in the file; not the stored 5
        QCOMPARE(getRecord(m.t, m.t.Find("board nr 1")), a);
        QCOMPARE(getRecord(m.t, m.t.Find("BOARD NR 1")), b);
        QCOMPARE(m.t.Key(), std::string("BOARD NR 1"));
        QVERIFY(m.t.Find("Board NR 1") >= 0);
        QCOMPARE(m.t.insert(record("Board Nr 1", 4).data()).status, TdataResult::NameTaken);
        QCOMPARE(m.t.replace(m.t.Find("board nr 1"), record("board nr 1", 5).data()).status, TdataResult::NameShared);
        QCOMPARE(m.t.replace(m.t.Find("BOARD NR 1"), record("BOARD NR 1", 5).data()).status, TdataResult::NameShared);
        QVERIFY(m.t.rename(m.t.Find("BOARD NR 1"), record("Board nr 1b", 6).data()).ok());
        QVERIFY(m.t.replace(m.t.Find("board nr 1"), record("board nr 1", 7).data()).ok());
        for (int i = 3; i < 8; ++i) {
            Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
            QVERIFY(m.t.Add(r.data()) >= 0);
        }
        QCOMPARE(slice(m.fs.file(kPath), 768, 268), record("Board nr 1b", 6));
    }

    void caseDuplicatesUnderDupAccept()
    {
        Bytes a = record("board nr 1", 1), b = record("BOARD NR 1", 2);
        MemoryTdata m(image(header(268, 21, 0, 2, 2, -1), {a, b}), dupAccept);
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 2);
        // each loaded key went in front of the equal ones: highest slot first
        QCOMPARE(m.t.Find("board nr 1"), 0);
        QCOMPARE(m.t.Key(), std::string("BOARD NR 1"));
        QCOMPARE(getRecord(m.t, 1), a);
    }

    void keyLengthZeroNotIndexed()
    {
        Bytes empty = record("", 1);
        MemoryTdata m(image(header(268, 21, 0, 2, 2, -1), {empty, record("B", 2)}));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 1);
        QCOMPARE(m.t.Find("B"), 0);
    }

    // A large catalogue, its keys in no order: Open reads the slots on a
    // second thread and sorts the keys on two, and every key is found at
    // its place and slot. (The test suite also runs this under
    // ThreadSanitizer.)
    void largeShuffledFileOpens()
    {
        constexpr int32_t kRecords = 200000, kDataSize = 32;
        std::vector<int32_t> numbers(kRecords);
        std::iota(numbers.begin(), numbers.end(), 0);
        std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
        auto keyOfNumber = [](int32_t n) {
            char key[16];
            std::snprintf(key, sizeof key, "K%07d", n); // same length: text order is number order
            return std::string(key);
        };
        Bytes f(500, 0);
        for (int32_t n : numbers) {
            const Bytes r = record(keyOfNumber(n), uint32_t(n), kDataSize);
            f.insert(f.end(), r.begin(), r.end());
        }
        auto h = store::encodeHeader(header(kDataSize, 12, 0, kRecords, kRecords, -1));
        std::copy(h.begin(), h.end(), f.begin());
        MemoryTdata m(std::move(f));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), kRecords);
        QCOMPARE(m.t.Count(), kRecords);
        std::vector<int32_t> slotOf(kRecords);
        for (int32_t s = 0; s < kRecords; ++s)
            slotOf[size_t(numbers[size_t(s)])] = s;
        for (int32_t i = 0; i < kRecords; ++i) {
            QVERIFY(m.t.Next());
            if (m.t.Key() != keyOfNumber(i) || m.t.keyIndex().slotAt(i) != slotOf[size_t(i)])
                QFAIL(qPrintable(QString("entry %1 is %2 in slot %3")
                                     .arg(i)
                                     .arg(QString::fromStdString(m.t.Key()))
                                     .arg(m.t.keyIndex().slotAt(i))));
        }
        QCOMPARE(getRecord(m.t, m.t.Find("K0123456")), record("K0123456", 123456, kDataSize));
    }

    void overlongKeyLengthLoadsWhatWasRead()
    {
        Bytes r = record("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1); // 26 characters, keySize 21
        MemoryTdata m(image(header(268, 21, 0, 1, 1, -1), {r}));
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.entries(), 1);
        QVERIFY(m.t.Next());
        QCOMPARE(m.t.Key(), std::string("ABCDEFGHIJKLMNOPQRST"));
    }
};

QTEST_GUILESS_MAIN(TestTdataOpen)
#include "test_tdata_open.moc"
