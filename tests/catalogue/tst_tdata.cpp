// Tdata over the in-memory file system: byte-exact file format,
// Open on damaged and odd files, cursor and keys, faults, and the guards of
// issue 3.
#include "catalogue/Tdata.h"
#include "tests/catalogue/TestUtil.h"

#include <QtTest>

using namespace testutil;
using fake::MemoryFileSystem;

namespace {

// The path to which setUp's filename ".\\board2" resolves. The tests seed, read and compare the
// in-memory file under this name, so the two must change together.
const std::string kPath = "./board2.TDA";
// The collation is built at the first call and kept until the program ends, so the tests share one
// object. Expected orders and matches, as in orderIsLocaleAware, hold for this locale.
const catalogue::Collation& collation() {
    static const catalogue::Collation c("en_US");
    return c;
}

// The main window's settings.
void setUp(Tdata& t, TDuplicates dup = dupError) {
    // These setters must run before Open, which works from their values. A test that needs another
    // layout or name calls setUp first and then overrides single settings.
    t.setDupkeys(dup);
    t.setKeyPos(0);
    t.setFilename(".\\board2");
    t.setDataSize(268);
    // The key field's 21 bytes are one length byte and at most 20 characters, which is why
    // addRefusals takes a key of 20 characters and refuses one of 21.
    t.setKeySize(21);
}

// Reads the key as the record stores it: the byte at keyPos gives the length and the characters
// follow. For "Board nr 0" at keyPos 0, byte 0 is 10 and bytes 1 to 10 are the text. The record
// must reach past keyPos + 1 plus that length.
std::string keyOf(const Bytes& r, int32_t keyPos = 0) {
    return std::string(reinterpret_cast<const char*>(&r[size_t(keyPos) + 1]), r[size_t(keyPos)]);
}

// Sizes the buffer by the component's DataSize rather than by 268, since Open may take another
// size from the file, as in storedDataSizeWins. An index that Get refuses, such as the -1 of a
// failed Find, gives empty Bytes, so a comparison with a real record fails instead of reading
// stale data.
Bytes getRecord(Tdata& t, int32_t index) {
    Bytes b(size_t(t.DataSize()));
    if (!t.Get(index, b.data())) return {};
    return b;
}

}  // namespace

// Qt Test runs the private slots, and a slot named with _data supplies the rows for the one
// without it. Tests that need files build their own MemoryFileSystem, so none depends on what
// another left. They look at three things: the component's state, the raw bytes in fs.file and the
// operations in fs.log. An armed fault lets the given number of operations pass and fails the next
// one; with true as its last argument it goes on failing.
class TestTdata : public QObject {
    Q_OBJECT

private slots:
    // --- construction and path rule ---------------------------------------
    void constructionState() {
        // setUp is left out here on purpose of the check: these are the values before any setter
        // runs. Close on a component that was never opened succeeds and touches no file.
        MemoryFileSystem fs;
        Tdata t(fs, collation());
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

    // The rows fit one rule: directory part, a slash, name part and ".TDA", with backslashes
    // turned into slashes. An empty directory part leaves only the slash, hence "/board2.TDA". A
    // root keeps its own separator, so "C:\\x" gives "C:/", "/" and "x.TDA", which makes two
    // slashes.
    void pathRule_data() {
        QTest::addColumn<QString>("filename");
        QTest::addColumn<QString>("path");
        QTest::newRow("dot") << ".\\board2" << "./board2.TDA";
        QTest::newRow("bare name is in the root") << "board2" << "/board2.TDA";
        QTest::newRow("extension kept") << "x\\y.dat" << "x/y.dat.TDA";
        QTest::newRow("two levels") << "a\\b\\c" << "a/b/c.TDA";
        QTest::newRow("leading backslash") << "\\board2" << "//board2.TDA";
        // Without a name part the result is the empty path and not a bare ".TDA". Open refuses
        // such a name, as emptyNamePartTouchesNothing checks.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("ends in backslash") << "dir\\" << "";
        QTest::newRow("drive") << "C:\\x" << "C://x.TDA";
    }
    void pathRule() {
        QFETCH(QString, filename);
        QFETCH(QString, path);
        QCOMPARE(QString::fromStdString(Tdata::resolvePath(filename.toStdString())), path);
    }

    // The name is replaced after setUp and before Open. Looking in the file system as well as at
    // path() shows that the file was really created under the resolved name.
    void openUsesPathRule() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        t.setFilename("board2");
        QVERIFY(t.Open());
        QVERIFY(fs.exists("/board2.TDA"));
        QCOMPARE(t.path(), std::string("/board2.TDA"));
    }

    // Both names resolve to an empty path. Open must give up before its first file operation, so
    // the log stays empty and no nameless file can appear.
    void emptyNamePartTouchesNothing() {
        for (const char* name : {"", "dir\\"}) {
            MemoryFileSystem fs;
            Tdata t(fs, collation());
            setUp(t);
            t.setFilename(name);
            QVERIFY(!t.Open());
            QVERIFY(fs.log.empty());
            QVERIFY(!t.isOpen());
        }
    }

    // A refusal for the caller's sizes comes before Open resets the cursor, so curr_index stays 0.
    // A refusal for what the file holds comes later and leaves -1, as in
    // longFileWithDataSizeZeroUntouched.
    void sizesZeroOrLessRefusedAtOnce() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1);
        QCOMPARE(t.Add(a.data()), 0);
        QVERIFY(t.Close());
        QCOMPARE(t.curr_index(), 0);
        // Cleared after Close, so that the last check covers the two refused calls to Open and
        // nothing before them.
        fs.log.clear();
        t.setDataSize(0);
        QVERIFY(!t.Open());
        QCOMPARE(t.curr_index(), 0);  // unchanged
        // The data size is put back first, so that the negative key size alone causes the second
        // refusal.
        t.setDataSize(268);
        t.setKeySize(-1);
        QVERIFY(!t.Open());
        QCOMPARE(t.curr_index(), 0);
        QVERIFY(fs.log.empty());
    }

    // --- byte-exact file ----------------------------------------------------
    void newFileIs500ZeroBytes() {
        // A new file holds only zeros: the caller's sizes do not reach the disk until the header
        // is written. A run that ends before that leaves a zero header, the case
        // zeroHeaderWithRecordsLoads covers.
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QVERIFY(t.isOpen());
        QCOMPARE(fs.file(kPath), Bytes(500, 0));
        QCOMPARE(t.Count(), 0);
        QCOMPARE(t.entries(), 0);
        QCOMPARE(t.curr_index(), -1);
    }

    // Creating the file is enough to make the header dirty: no record was added, yet Close writes
    // the block. After a second Open of the same file nothing has changed, and Close then writes
    // nothing.
    void closeWritesHeaderBlock() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QVERIFY(t.Close());
        Bytes expect(500, 0);
        // curr_index, 0, keyPos, DataSize, keySize, Count, slotCount, freeHead, Key
        store::putI32(&expect[0], -1);
        // Bytes 4 to 7 keep the zero from the fill; they are the second field, which is stored as
        // 0. The fields are 32-bit integers, so keyPos starts at 8 and DataSize at 12.
        store::putI32(&expect[8], 0);
        store::putI32(&expect[12], 268);
        store::putI32(&expect[16], 21);
        store::putI32(&expect[20], 0);
        store::putI32(&expect[24], 0);
        // -1 stands for an empty free chain. Zero cannot, because slot 0 may be the head, as
        // slotZeroReused shows.
        store::putI32(&expect[28], -1);
        QCOMPARE(fs.file(kPath), expect);
        QVERIFY(!t.isOpen());
        // not dirty: nothing written
        QVERIFY(t.Open());
        // Dropping the earlier entries matters: the first Close wrote the header, and that write
        // would otherwise be counted here.
        fs.log.clear();
        QVERIFY(t.Close());
        QCOMPARE(fs.count('w'), size_t(0));
    }

    // Follows the cursor and Key through Close into the header and back through Open. Only Key
    // comes back: the header stores curr_index 0, but a fresh Open starts at -1.
    void headerKeyAndFields() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        QCOMPARE(t.Add(a.data()), 0);
        QCOMPARE(t.Add(b.data()), 1);
        // The search text differs in case from the stored key. The header must hold "Board nr 0",
        // the text of the record, and not the text searched for.
        QCOMPARE(t.Find("board nr 0"), 0);
        QVERIFY(t.Close());
        store::StoreHeader h = store::decodeHeader(fs.file(kPath).data());
        // The arguments are DataSize, keySize, keyPos, Count, slotCount and freeHead, in that
        // order. The cursor and Key are set separately below.
        store::StoreHeader e = header(268, 21, 0, 2, 2, -1);
        e.currIndex = 0;
        e.key = "Board nr 0";
        QCOMPARE(h, e);
        // bytes after the key's characters are zero, and 288..499 too
        const Bytes& f = fs.file(kPath);
        // Byte 32 is the key's length and the ten characters fill 33 to 42, so the zeros must
        // begin at 43.
        for (size_t i = 32 + 1 + 10; i < 500; ++i) QCOMPARE(int(f[i]), 0);
        // Open takes the stored Key
        Tdata u(fs, collation());
        setUp(u);
        QVERIFY(u.Open());
        QCOMPARE(u.Key(), std::string("Board nr 0"));
        QCOMPARE(u.curr_index(), -1);
        QCOMPARE(u.Count(), 2);
    }

    // Slot i starts at 500 + i * 268, so slots 0, 1 and 2 lie at 500, 768 and 1036. Records are
    // stored byte for byte, with nothing between them.
    void recordsLandAtSlotOffsets() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        std::vector<Bytes> recs;
        for (int i = 0; i < 3; ++i) {
            recs.push_back(record("Board nr " + std::to_string(i), uint32_t(i)));
            QVERIFY(t.Add(recs.back().data()) >= 0);
        }
        const Bytes& f = fs.file(kPath);
        QCOMPARE(f.size(), size_t(500 + 3 * 268));
        for (int i = 0; i < 3; ++i) QCOMPARE(slice(f, 500 + i * 268, 268), recs[size_t(i)]);
        // no free slot, three slots: the next goes to offset 1304, slotCount 4
        fs.log.clear();
        Bytes d = record("Board nr 3", 3);
        QCOMPARE(t.Add(d.data()), 3);
        // Finds the first write after the log was cleared. The count of one below then proves that
        // it was also the only write.
        auto w = std::find_if(fs.log.begin(), fs.log.end(), [](auto& o) { return o.kind == 'w'; });
        QVERIFY(w != fs.log.end());
        QCOMPARE(w->offset, int64_t(1304));
        QCOMPARE(w->size, size_t(268));
        // Add stores the record alone. The raised Count and slotCount stay in memory and reach the
        // header at Close, which is why the new slotCount is read only after it.
        QCOMPARE(fs.count('w'), size_t(1));  // one write per record
        QVERIFY(t.Close());
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).slotCount, 4);
    }

    // Deleting overwrites 8 bytes at the key's position: the key length becomes 0 and the mark
    // names the slot that headed the free chain before. The rest of the record stays in the file.
    // Comparing whole slots with freed() checks both halves of this.
    void deleteWritesMarkWithPreviousHead() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        t.Add(a.data());
        t.Add(b.data());
        fs.log.clear();
        // Delete answers 0 for success and -1 for failure, not an index. The argument is a
        // position in key order, which equals the slot number here because the keys were added in
        // that order.
        QCOMPARE(t.Delete(1), 0);  // slot 1; freeHead was -1
        QCOMPARE(fs.count('w'), size_t(1));
        QCOMPARE(fs.log.back().size, size_t(8));
        // A reference to the file's current bytes, not a copy, so the checks after the second
        // Delete and after Close see the later content.
        const Bytes& f = fs.file(kPath);
        QCOMPARE(slice(f, 768, 268), freed(b, -1));
        QCOMPARE(int(f[768]), 0);
        QCOMPARE(t.Delete(0), 0);  // slot 0; mark names slot 1
        QCOMPARE(slice(f, 500, 268), freed(a, 1));
        QCOMPARE(t.Count(), 0);
        QVERIFY(t.Close());
        QCOMPARE(store::decodeHeader(f.data()).freeHead, 0);
        QCOMPARE(f.size(), size_t(500 + 2 * 268));  // never shrinks
    }

    // The free slots form a stack. Slot 5 is freed and then slot 2, so the chain runs 2, 5. The
    // first new record goes to slot 2 and the second to slot 5. The third finds the chain empty
    // and extends the file with slot 7 at 2376.
    void slotReuseIsLastFreedFirst() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        for (int i = 0; i < 7; ++i) {
            Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
            QVERIFY(t.Add(r.data()) >= 0);
        }
        // Taken before the deletions: neither they nor the two reuses may change the file's
        // length. Only the append adds 268 bytes.
        const size_t size = fs.file(kPath).size();
        QCOMPARE(t.Delete(t.Find("Board nr 5")), 0);
        QCOMPARE(t.Delete(t.Find("Board nr 2")), 0);
        Bytes x = record("Board nr 7", 70), y = record("Board nr 8", 80), z = record("Board nr 9", 90);
        QVERIFY(t.Add(x.data()) >= 0);
        QCOMPARE(slice(fs.file(kPath), 500 + 2 * 268, 268), x);
        QVERIFY(t.Add(y.data()) >= 0);
        QCOMPARE(slice(fs.file(kPath), 500 + 5 * 268, 268), y);
        QCOMPARE(fs.file(kPath).size(), size);
        QVERIFY(t.Add(z.data()) >= 0);
        QCOMPARE(fs.file(kPath).size(), size + 268);
        QCOMPARE(slice(fs.file(kPath), 500 + 7 * 268, 268), z);
    }

    // Slot 0 as the head of the chain must be told apart from no free slot. Code that took a head
    // of 0 for an empty chain would append at 1036 instead of writing at 500.
    void slotZeroReused() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2), c = record("Board nr 2", 3);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Delete(t.Find("Board nr 0")), 0);
        QVERIFY(t.Add(c.data()) >= 0);
        QCOMPARE(slice(fs.file(kPath), 500, 268), c);
    }

    // The file has 500 + 2 * 268 + 10 = 1046 bytes, and only whole slots count, so the last ten
    // belong to none. The next record starts at 1036, over the tail. Starting at the file's end
    // would shift it off the slot grid.
    void shortTailIsOverwritten() {
        MemoryFileSystem fs;
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        Bytes f = image(header(268, 21, 0, 2, 2, -1), {a, b});
        for (int i = 0; i < 10; ++i) f.push_back(0xEE);
        fs.put(kPath, f);
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 2);
        Bytes c = record("Board nr 2", 3);
        QCOMPARE(t.Add(c.data()), 2);
        QCOMPARE(fs.file(kPath).size(), size_t(500 + 3 * 268));
        QCOMPARE(slice(fs.file(kPath), 500 + 2 * 268, 268), c);
        QVERIFY(t.Close());
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).slotCount, 3);
    }

    // --- Open on damaged and odd files --------------------------------------------
    void shortFileReplaced() {
        // Header fields and Key take bytes 0 to 287, so 287 bytes is the longest file that cannot
        // hold them. Such a file is replaced by an empty catalogue. The filler is not zero, so any
        // of it left over would show in the comparison.
        for (size_t n : {size_t(0), size_t(100), size_t(287)}) {
            MemoryFileSystem fs;
            fs.put(kPath, Bytes(n, 0x5A));
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            QCOMPARE(fs.file(kPath), Bytes(500, 0));
            QCOMPARE(t.Count(), 0);
        }
    }

    // With 450 bytes the header can be read, but the file is shorter than the 500-byte block and
    // its DataSize is 0, so it cannot hold a record and is replaced. A longer file with DataSize 0
    // is refused and kept, as the next test shows.
    void smallFileWithDataSizeZeroReplaced() {
        MemoryFileSystem fs;
        Bytes f(450, 0x33);
        store::putI32(&f[12], 0);  // DataSize 0
        fs.put(kPath, f);
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(fs.file(kPath), Bytes(500, 0));
    }

    // A file that may hold records is not replaced just because its DataSize is 0. Open refuses it
    // and must leave every byte in place.
    void longFileWithDataSizeZeroUntouched() {
        MemoryFileSystem fs;
        // a first catalogue, to give the component a cursor and fields
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Find("Board nr 1"), 1);
        QVERIFY(t.Close());

        Bytes f = image(header(0, 21, 0, 1, 1, -1), {record("Board nr 5", 5)});
        f[100] = 1;  // not a zero header
        fs.put("./other.TDA", f);
        fs.log.clear();
        t.setFilename(".\\other");
        QVERIFY(!t.Open());
        QCOMPARE(fs.file("./other.TDA"), f);
        QCOMPARE(fs.count('w'), size_t(0));
        QVERIFY(!t.isOpen());
        // This refusal comes after Open has reset the cursor and emptied the index, so curr_index
        // is -1 and entries() is 0. Count, Key and DataSize are still those of the first
        // catalogue.
        QCOMPARE(t.curr_index(), -1);
        QCOMPARE(t.Count(), 2);
        QCOMPARE(t.Key(), std::string("Board nr 1"));
        QCOMPARE(t.DataSize(), 268);
        QCOMPARE(t.entries(), 0);
        QCOMPARE(t.Find("Board nr 5"), -1);
    }

    // setUp asks for 268, but the file's header says 100 and its slots are laid out for that. Slot
    // 2 therefore starts at 500 + 2 * 100 = 700, and a third record makes the file 800 bytes long.
    // Using the caller's size would cut the records at the wrong places.
    void storedDataSizeWins() {
        MemoryFileSystem fs;
        Bytes a = record("Board nr 0", 1, 100), b = record("Board nr 1", 2, 100);
        fs.put(kPath, image(header(100, 21, 0, 2, 2, -1), {a, b}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.DataSize(), 100);
        QCOMPARE(getRecord(t, 1), b);
        Bytes c = record("Board nr 2", 3, 100);
        QCOMPARE(t.Add(c.data()), 2);
        QCOMPARE(fs.file(kPath).size(), size_t(800));
        QCOMPARE(slice(fs.file(kPath), 700, 100), c);
    }

    // The head 9 lies outside the two slots and is read as an empty chain. Slot 1 does carry a
    // free mark, yet it is not offered: the new record goes to slot 2, and Close stores -1.
    void freeHeadPastSlotCountReadsMinusOne() {
        MemoryFileSystem fs;
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        fs.put(kPath, image(header(268, 21, 0, 2, 2, 9), {a, freed(b, -1)}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes c = record("Board nr 2", 3);
        QVERIFY(t.Add(c.data()) >= 0);
        QCOMPARE(slice(fs.file(kPath), 500 + 2 * 268, 268), c);  // appended: no free slot
        QVERIFY(t.Close());
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).freeHead, -1);
    }

    // Slots are loaded in ascending order, so of two keys that differ only in case the lower slot
    // wins. The other record stays in the file but has no entry, which is why entries() is 2 while
    // Count stays 3.
    void caseDuplicatesUnderDupError() {
        MemoryFileSystem fs;
        Bytes a = record("board nr 1", 1), b = record("BOARD NR 1", 2), c = record("Board nr 2", 3);
        fs.put(kPath, image(header(268, 21, 0, 3, 3, -1), {a, b, c}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 2);
        QCOMPARE(t.Count(), 3);  // stored, never recounted
        QCOMPARE(t.Find("Board NR 1"), 0);
        QCOMPARE(t.Key(), std::string("board nr 1"));
        QCOMPARE(getRecord(t, 0), a);
        // the skipped slot is not free: Adds never take it
        for (int i = 3; i < 8; ++i) {
            Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
            QVERIFY(t.Add(r.data()) >= 0);
        }
        // Five records were added, and slot 1 at 768 still holds the record that was left out.
        QCOMPARE(slice(fs.file(kPath), 768, 268), b);
    }

    // "BOARD NR 1" in slot 1 is left out of the index behind "board nr 1" in
    // slot 0. Once that is deleted, a new "Board nr 1" must land below slot 1
    // or be refused: above it, the next Open would load the twin instead.
    void addedKeyNotHiddenByLeftOutTwin_data() {
        QTest::addColumn<bool>("slotZeroTakenFirst");
        // Slot 0 is still free when the key comes back. The record lands below its twin in slot 1,
        // so the next Open meets it first, and Add accepts it.
        QTest::newRow("freed slot 0 reused") << false;
        // Another key has taken slot 0, so the record could only go to slot 2. The next Open would
        // then load the twin in slot 1 and leave the new record out, so Add must refuse.
        QTest::newRow("freed slot 0 taken by another key") << true;
    }
    void addedKeyNotHiddenByLeftOutTwin() {
        QFETCH(bool, slotZeroTakenFirst);
        MemoryFileSystem fs;
        Bytes a = record("board nr 1", 1), twin = record("BOARD NR 1", 2);
        fs.put(kPath, image(header(268, 21, 0, 2, 2, -1), {a, twin}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        // hiddenSlot names the slot of the record that was left out of the index for this key,
        // which is slot 1 here. The lookup ignores case like the rest of the index.
        QCOMPARE(t.hiddenSlot("Board nr 1"), 1);
        QCOMPARE(t.Delete(0), 0);
        std::vector<Bytes> stored;
        Bytes other = record("Board nr 2", 3), again = record("Board nr 1", 4);
        if (slotZeroTakenFirst) {
            QCOMPARE(t.Add(other.data()), 0);
            stored.push_back(other);
        }
        const int32_t i = t.Add(again.data());
        // Whichever way Add decides, the loop after the reopening checks only what it accepted: a
        // record reported stored must be found again.
        QCOMPARE(i >= 0, !slotZeroTakenFirst);
        if (i >= 0) stored.push_back(again);
        QCOMPARE(slice(fs.file(kPath), 768, 268), twin);
        QVERIFY(t.Close());
        QVERIFY(t.Open());
        for (const Bytes& r : stored) QCOMPARE(getRecord(t, t.Find(keyOf(r))), r);
        // With the new record refused and the first one deleted, nothing stands before the twin
        // any more, so the reopened index shows it under this key.
        if (slotZeroTakenFirst) QCOMPARE(getRecord(t, t.Find("board nr 1")), twin);
    }

    // Slot 0 is loaded first and slot 1 then goes in front of it, so index 0 is the record of slot
    // 1 and index 1 that of slot 0. Index and slot must not be confused.
    void caseDuplicatesUnderDupAccept() {
        MemoryFileSystem fs;
        Bytes a = record("board nr 1", 1), b = record("BOARD NR 1", 2);
        fs.put(kPath, image(header(268, 21, 0, 2, 2, -1), {a, b}));
        Tdata t(fs, collation());
        setUp(t, dupAccept);
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 2);
        // each loaded key went in front of the equal ones: highest slot first
        QCOMPARE(t.Find("board nr 1"), 0);
        QCOMPARE(t.Key(), std::string("BOARD NR 1"));
        QCOMPARE(getRecord(t, 1), a);
    }

    // The header claims 17 records where two exist. Count repeats the stored number and entries()
    // gives the size of the index, so only entries() may be used as a bound for indexes.
    void countIsStored() {
        MemoryFileSystem fs;
        fs.put(kPath, image(header(268, 21, 0, 17, 2, -1), {record("A", 1), record("B", 2)}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.Count(), 17);
        QCOMPARE(t.entries(), 2);
    }

    // A key length of 0 is also what a free mark leaves, so such a slot gets no entry. "B" in slot
    // 1 therefore has index 0.
    void keyLengthZeroNotIndexed() {
        MemoryFileSystem fs;
        Bytes empty = record("", 1);
        fs.put(kPath, image(header(268, 21, 0, 2, 2, -1), {empty, record("B", 2)}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 1);
        QCOMPARE(t.Find("B"), 0);
    }

    // The length byte says 26, but only the field's 21 bytes are read, which leaves 20 characters,
    // "A" to "T". The length must be cut to that, or the key would take in bytes beyond the field.
    void overlongKeyLengthLoadsWhatWasRead() {
        MemoryFileSystem fs;
        Bytes r = record("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1);  // 26 characters, keySize 21
        fs.put(kPath, image(header(268, 21, 0, 1, 1, -1), {r}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 1);
        QVERIFY(t.Next());
        QCOMPARE(t.Key(), std::string("ABCDEFGHIJKLMNOPQRST"));
    }

    // --- cursor and keys --------------------------------------------------------
    void findIgnoresCaseAndReturnsHeldText() {
        // Two results to rely on: a hit puts the stored spelling into Key, and a miss empties Key
        // but leaves the cursor where it was. After a miss curr_index and Key therefore no longer
        // belong together.
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 1", 1), b = record("Board nr 2", 2);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Find("BOARD NR 2"), 1);
        QCOMPARE(t.Key(), std::string("Board nr 2"));
        QCOMPARE(t.curr_index(), 1);
        QCOMPARE(t.Find("Board nr 3"), -1);
        QCOMPARE(t.Key(), std::string());
        QCOMPARE(t.curr_index(), 1);
    }

    // Case does not separate the keys, and digits are compared as characters, so "10" comes before
    // "2". In plain byte order "board nr 1" would come last, because "b" is greater than "B". The
    // reopening makes the loading from slots, which hold another order, produce the result.
    void orderIsLocaleAware() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        for (const char* k : {"Board nr 2", "Board nr 10", "board nr 1"}) {
            Bytes r = record(k, 1);
            QVERIFY(t.Add(r.data()) >= 0);
        }
        QVERIFY(t.Close());
        QVERIFY(t.Open());
        std::vector<std::string> keys;
        while (t.Next()) keys.push_back(t.Key());
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of the macro's arguments.
        QCOMPARE(keys, (std::vector<std::string>{"board nr 1", "Board nr 10", "Board nr 2"}));
    }

    // After Open the cursor is -1, before the first entry, so GetCurrent refuses and the first
    // Next reaches index 0. At either end a refused step changes neither the cursor nor Key.
    void nextAndPriorAtTheEnds() {
        MemoryFileSystem fs;
        fs.put(kPath, image(header(268, 21, 0, 3, 3, -1), {record("A", 1), record("B", 2), record("C", 3)}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes buf(268);
        QVERIFY(!t.GetCurrent(buf.data()));
        QVERIFY(t.Next());
        QCOMPARE(t.curr_index(), 0);
        QCOMPARE(t.Key(), std::string("A"));
        QVERIFY(t.GetCurrent(buf.data()));
        // record() gives the same bytes for the same arguments, so a fresh call serves as the
        // expected value.
        QCOMPARE(buf, record("A", 1));
        QVERIFY(t.Next());
        QVERIFY(t.Next());
        QCOMPARE(t.Key(), std::string("C"));
        QVERIFY(!t.Next());
        QCOMPARE(t.curr_index(), 2);
        QCOMPARE(t.Key(), std::string("C"));
        QVERIFY(t.Prior());
        QVERIFY(t.Prior());
        QCOMPARE(t.curr_index(), 0);
        QVERIFY(!t.Prior());
        QCOMPARE(t.curr_index(), 0);
        QCOMPARE(t.Key(), std::string("A"));

        // The empty catalogue: both steps are refused and the cursor stays at -1.
        MemoryFileSystem fs2;
        Tdata e(fs2, collation());
        setUp(e);
        QVERIFY(e.Open());
        QVERIFY(!e.Next());
        QVERIFY(!e.Prior());
        QCOMPARE(e.curr_index(), -1);
    }

    // Delete lowers the cursor by one wherever the deleted entry lies, and it empties Key. A loop
    // that deletes while stepping must allow for this.
    void deleteLowersCursor() {
        MemoryFileSystem fs;
        fs.put(kPath, image(header(268, 21, 0, 3, 3, -1), {record("A", 1), record("B", 2), record("C", 3)}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        QCOMPARE(t.Find("A"), 0);
        QCOMPARE(t.Delete(1), 0);  // after the cursor: 0 becomes -1 all the same
        QCOMPARE(t.curr_index(), -1);
        QCOMPARE(t.Key(), std::string());
        QCOMPARE(t.Count(), 2);
        QCOMPARE(t.entries(), 2);
        QCOMPARE(t.Find("C"), 1);
        QCOMPARE(t.Delete(1), 0);
        QCOMPARE(t.curr_index(), 0);
        // The second deletion moved the cursor from 1 to 0. Only "A" is left, at index 0, so there
        // is no next entry.
        QVERIFY(t.Next() == false);
    }

    // Add returns the position in key order, not the slot. "Bert" comes between "Anna" and "Carl"
    // at index 1, though its record is the third in the file. The cursor moves to the new entry
    // while Key keeps the text of the last Find.
    void addBetweenTwoKeys() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Anna", 1), c = record("Carl", 3), b = record("Bert", 2);
        t.Add(a.data());
        t.Add(c.data());
        QCOMPARE(t.Find("Anna"), 0);
        QCOMPARE(t.Add(b.data()), 1);
        QCOMPARE(t.curr_index(), 1);
        QCOMPARE(t.Key(), std::string("Anna"));  // Add does not change Key
    }

    // -2 means that the key is too long, and -1 stands for the other refusals. A refused record
    // leaves the file, Count and the index as they were.
    void addRefusals() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        Bytes a = record("Board nr 0", 1);
        QCOMPARE(t.Add(a.data()), -1);  // closed
        QCOMPARE(t.entries(), 0);
        QVERIFY(fs.log.empty());
        QVERIFY(t.Open());
        QCOMPARE(t.Add(a.data()), 0);
        const Bytes before = fs.file(kPath);
        Bytes twenty = record(std::string(20, 'x'), 2);
        Bytes exact = record(std::string(21, 'y'), 3);
        Bytes longer = record(std::string(22, 'z'), 4);
        Bytes empty = record("", 5);
        Bytes same = record("BOARD NR 0", 6);
        QCOMPARE(t.Add(longer.data()), -2);
        QCOMPARE(t.Add(exact.data()), -2);  // keySize characters: could not be loaded back
        QCOMPARE(t.Add(empty.data()), -1);  // would read back as a free slot
        QCOMPARE(t.Add(same.data()), -1);   // dupError
        // lastError stays 0 because no file operation failed. A caller can thus tell a refusal by
        // rule from a disk error, which also returns -1.
        QCOMPARE(t.lastError(), 0);
        QCOMPARE(fs.file(kPath), before);
        QCOMPARE(t.Count(), 1);
        QCOMPARE(t.entries(), 1);
        // Twenty characters and the length byte fill the field of 21 exactly, so this is the
        // longest key accepted. It sorts after "Board nr 0", hence index 1.
        QCOMPARE(t.Add(twenty.data()), 1);
    }

    // Under dupIgnore an equal key gives -1 as under dupError, and the record already stored
    // stays. Ignoring a duplicate must not be read as replacing the old record.
    void dupIgnoreOverwritesNothing() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t, dupIgnore);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), same = record("board nr 0", 2);
        QCOMPARE(t.Add(a.data()), 0);
        const Bytes before = fs.file(kPath);
        QCOMPARE(t.Add(same.data()), -1);
        QCOMPARE(fs.file(kPath), before);
        QCOMPARE(t.Count(), 1);
        QCOMPARE(getRecord(t, 0), a);
    }

    // Each new record goes in front of its equals: "Z" is pushed to 1 and then to 2, and the older
    // "Board nr 0" ends at 1. Find gives the first of the equal keys, so it returns the newest
    // record.
    void dupAcceptInsertsInFront() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t, dupAccept);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), same = record("board nr 0", 2), z = record("Z", 3);
        QCOMPARE(t.Add(z.data()), 0);
        QCOMPARE(t.Add(a.data()), 0);
        QCOMPARE(t.Add(same.data()), 0);
        QCOMPARE(t.Count(), 3);
        QCOMPARE(t.Find("BOARD NR 0"), 0);
        QCOMPARE(t.Key(), std::string("board nr 0"));
        QCOMPARE(getRecord(t, 1), a);
    }

    // After Close the property still reads dupAccept, but the index no longer follows it.
    void closeResetsIndexHandling() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t, dupAccept);
        QVERIFY(t.Open());
        QVERIFY(t.Close());
        QCOMPARE(t.dupkeys(), dupAccept);
        QVERIFY(t.Open());
        Bytes a = record("K", 1), b = record("k", 2);
        QCOMPARE(t.Add(a.data()), 0);
        QCOMPARE(t.Add(b.data()), -1);  // the index refuses equal keys after Close
        // Setting the value it already has is not without effect: it passes the setting to the
        // index again, and the Add refused just before now succeeds.
        t.setDupkeys(dupAccept);
        QCOMPARE(t.Add(b.data()), 0);
    }

    // One entry exists, so -1 and 1 are the first invalid index on either side. Delete and Get
    // report failure, while Put has no result and does nothing.
    void outOfRangeIndexes() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), buf(268);
        t.Add(a.data());
        // Add made the header dirty. Closing and opening again writes it out, so that a write at
        // the last Close could only come from the refused calls.
        QVERIFY(t.Close());
        QVERIFY(t.Open());
        fs.log.clear();
        for (int32_t i : {-1, 1}) {
            QCOMPARE(t.Delete(i), -1);
            QVERIFY(!t.Get(i, buf.data()));
            t.Put(i, a.data());
        }
        QVERIFY(fs.log.empty());
        QCOMPARE(t.curr_index(), -1);
        fs.log.clear();
        QVERIFY(t.Close());
        QCOMPARE(fs.count('w'), size_t(0));  // nothing made the header dirty
    }

    // Put writes the bytes without touching the index, even when the key in the record changes.
    // Until the next Open the record is found under "Alpha" although the file says "Omega".
    void putWritesRecordUnchanged() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Alpha", 1), other = record("Omega", 9);
        t.Add(a.data());
        t.Put(0, other.data());
        QCOMPARE(t.curr_index(), 0);
        QCOMPARE(slice(fs.file(kPath), 500, 268), other);
        QCOMPARE(t.Find("Alpha"), 0);  // keyList keeps the old key
        QCOMPARE(t.Find("Omega"), -1);
        QVERIFY(t.Close());
        QVERIFY(t.Open());
        QCOMPARE(t.Find("Omega"), 0);
        QCOMPARE(t.Find("Alpha"), -1);
    }

    // With settings made but no file open, each call answers with its failure value, and Put
    // returns quietly. None of them raises an error or reaches the file system.
    void closedComponent() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        Bytes buf(268);
        QCOMPARE(t.Find("A"), -1);
        QVERIFY(!t.Get(0, buf.data()));
        QVERIFY(!t.GetCurrent(buf.data()));
        QVERIFY(!t.Next());
        QVERIFY(!t.Prior());
        QCOMPARE(t.Delete(0), -1);
        t.Put(0, buf.data());
        QVERIFY(fs.log.empty());
    }

    // --- faults -------------------------------------------------------------------
    void fullDiskMakesAddFail() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("Board nr 0", 1), b = record("Board nr 1", 2);
        t.Add(a.data());
        // The file has 768 bytes, so the limit is 868 where the second record would need 1036. The
        // write stops inside the record instead of failing at its start.
        fs.capacity = int64_t(fs.file(kPath).size()) + 100;  // room for part of a record
        QCOMPARE(t.Add(b.data()), -1);
        QCOMPARE(t.lastError(), ENOSPC);
        QCOMPARE(t.entries(), 1);
        QCOMPARE(t.Find("Board nr 1"), -1);
        QCOMPARE(t.Find("Board nr 0"), 0);
        QCOMPARE(getRecord(t, 0), a);
        QCOMPARE(t.Count(), 2);  // a failed record write leaves Count one higher
        // the partial tail is no slot; the next append overwrites it
        fs.capacity = -1;
        QCOMPARE(t.Add(b.data()), 1);
        QCOMPARE(fs.file(kPath).size(), size_t(500 + 2 * 268));
        QCOMPARE(slice(fs.file(kPath), 768, 268), b);
        QVERIFY(t.Close());
        Tdata u(fs, collation());
        setUp(u);
        QVERIFY(u.Open());
        QCOMPARE(u.entries(), 2);
    }

    // Before it fills a free slot, Add reads the mark there. If that read fails, nothing has been
    // changed yet: Count, index, chain and file stay as they were, and a second try takes the same
    // slot.
    void addMarkReadFailureChangesNothing() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Delete(0), 0);  // slot 0 free
        // A copy, unlike the references used elsewhere, because it must keep the earlier bytes for
        // the comparison.
        const Bytes before = fs.file(kPath);
        fs.readFault.arm(0, EIO);
        QCOMPARE(t.Add(c.data()), -1);
        QCOMPARE(t.lastError(), EIO);
        QCOMPARE(t.Count(), 1);
        QCOMPARE(t.entries(), 1);
        QCOMPARE(fs.file(kPath), before);
        QCOMPARE(t.Add(c.data()), 1);  // the free slot is still offered
        QCOMPARE(slice(fs.file(kPath), 500, 268), c);
    }

    // Here the mark was read and the record's write fails, which is later than in the test before.
    // The slot has already left the chain and Count has been raised, and neither is taken back.
    void addWriteFailureOnFreeSlot() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Delete(0), 0);
        fs.writeFault.arm(0, EIO);
        QCOMPARE(t.Add(c.data()), -1);
        QCOMPARE(t.entries(), 1);
        QCOMPARE(t.Count(), 2);  // one higher, as after any failed record write
        QCOMPARE(t.Add(c.data()), 1);  // slot 0 is off the chain: appended
        QCOMPARE(slice(fs.file(kPath), 500 + 2 * 268, 268), c);
    }

    // Put has no result to report a failure with, so a failed write raises EInOutError with the
    // system's error code.
    void putRaisesWithErrorCode() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), b = record("B", 2);
        t.Add(a.data());
        t.Add(b.data());
        // Reopening stores the header that the two Adds made dirty. Only then does an absence of
        // writes at the last Close show that the failed Put did not mark it.
        QVERIFY(t.Close());
        QVERIFY(t.Open());
        QCOMPARE(t.Find("A"), 0);
        fs.writeFault.arm(0, ENOSPC);
        try {
            t.Put(1, a.data());
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, ENOSPC);
        }
        // The cursor is still where Find put it. It must not move to index 1, whose record was not
        // written.
        QCOMPARE(t.curr_index(), 0);
        fs.log.clear();
        QVERIFY(t.Close());
        QCOMPARE(fs.count('w'), size_t(0));  // headerDirty unchanged (clean)
    }

    // A failed read raises an error, while an index out of range only returns false. The cursor
    // and Key still name "A", although Get was asked for index 1.
    void getRaisesWithErrorCode() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), b = record("B", 2), buf(268);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Find("A"), 0);
        fs.readFault.arm(0, EIO);
        try {
            t.Get(1, buf.data());
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, EIO);
        }
        QCOMPARE(t.curr_index(), 0);
        QCOMPARE(t.Key(), std::string("A"));
        // The first fault was used up by Get, so it is armed again. GetCurrent needs the valid
        // cursor left by Find to get as far as the read.
        fs.readFault.arm(0, EIO);
        QVERIFY_THROWS_EXCEPTION(EInOutError, t.GetCurrent(buf.data()));
    }

    // When the header cannot be written, Close raises the error and keeps the file open with its
    // index. The caller can go on working or call Close again, and the second call must still
    // write the header.
    void closeRaisesAndStaysOpen() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1);
        t.Add(a.data());
        fs.writeFault.arm(0, EIO);
        try {
            t.Close();
            QFAIL("no error");
        } catch (const EInOutError& e) {
            QCOMPARE(e.ErrorCode, EIO);
        }
        QVERIFY(t.isOpen());
        QCOMPARE(t.Find("A"), 0);
        // The new file's header is all zeros until the first successful Close, so a DataSize of 0
        // shows that the header was not stored.
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).dataSize, 0);  // header not written
        QVERIFY(t.Close());
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).dataSize, 268);
        QVERIFY(!t.isOpen());
    }

    // This time closing the file itself fails, not the header write. The component must again stay
    // open with its index intact, so that a further Close can finish.
    void closeFailureOfTheFile() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1);
        t.Add(a.data());
        fs.closeFault.arm(0, EIO);
        QVERIFY_THROWS_EXCEPTION(EInOutError, t.Close());
        QVERIFY(t.isOpen());
        QCOMPARE(t.entries(), 1);
        QVERIFY(t.Close());
        QVERIFY(!t.isOpen());
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).count, 1);
    }

    // Delete reports a failed write through -1 and lastError and does not raise. The mark must be
    // on the disk before the entry goes, or a record still in the file would vanish from the
    // index.
    void deleteFailureKeepsEntry() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), b = record("B", 2);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Find("B"), 1);
        fs.writeFault.arm(0, EIO);
        QCOMPARE(t.Delete(0), -1);
        QCOMPARE(t.lastError(), EIO);
        QCOMPARE(t.entries(), 2);
        QCOMPARE(t.Count(), 2);
        // A successful deletion would have lowered the cursor to 0 and emptied Key, so both show
        // that the failure was noticed in time.
        QCOMPARE(t.curr_index(), 1);
        QCOMPARE(t.Key(), std::string("B"));
        Bytes c = record("C", 3);
        QCOMPARE(t.Add(c.data()), 2);
        // Had slot 0 entered the free chain, this record would have overwritten "A", which is
        // still stored there.
        QCOMPARE(slice(fs.file(kPath), 500 + 2 * 268, 268), c);  // no slot was freed
    }

    // Whatever step of Open fails, the file on disk and the component's fields stay as they were,
    // and the same object can open the file later.
    void openFailuresLeaveFileAndFields() {
        MemoryFileSystem fs;
        std::vector<Bytes> recs;
        for (int i = 0; i < 50; ++i) recs.push_back(record("K" + std::to_string(i), uint32_t(i)));
        store::StoreHeader h = header(268, 21, 0, 50, 50, -1);
        // A Key in the header lets the test see that Open takes over no field until the slots have
        // been read as well.
        h.key = "K3";
        const Bytes f = image(h, recs);
        fs.put(kPath, f);
        for (int afterReads : {0, 1}) {  // the header read, then the slot read
            // A new object in each round, so that the values checked after the failure are those
            // from construction and not left from the round before.
            Tdata t(fs, collation());
            setUp(t);
            fs.readFault.arm(afterReads, EIO);
            QVERIFY(!t.Open());
            QCOMPARE(t.lastError(), EIO);
            QVERIFY(!t.isOpen());
            QCOMPARE(t.entries(), 0);
            QCOMPARE(t.Count(), 0);
            QCOMPARE(t.Key(), std::string());
            QCOMPARE(fs.file(kPath), f);
            fs.readFault.disarm();
            QVERIFY(t.Open());
            QCOMPARE(t.entries(), 50);
        }
        // an open failure other than "no such file" creates nothing
        MemoryFileSystem fs2;
        Tdata t(fs2, collation());
        setUp(t);
        fs2.openFault.arm(0, EACCES);
        // Only a missing file may lead to creating one. Treating each open error this way could
        // put an empty catalogue in place of one that merely cannot be read.
        QVERIFY(!t.Open());
        QCOMPARE(t.lastError(), EACCES);
        QVERIFY(!fs2.exists(kPath));
        // creating fails
        fs2.createFault.arm(0, EROFS);
        // The open fault is used up and the file does not exist, so Open now gets as far as
        // creating it.
        QVERIFY(!t.Open());
        QCOMPARE(t.lastError(), EROFS);
        QVERIFY(!t.isOpen());
        // writing the 500 bytes fails
        fs2.capacity = 100;
        // Creation succeeds, but only 100 of the 500 bytes fit, which leaves a short file behind.
        QVERIFY(!t.Open());
        QCOMPARE(t.lastError(), ENOSPC);
        QVERIFY(!t.isOpen());
        fs2.capacity = -1;
        QVERIFY(t.Open());  // the 100 bytes left are replaced
        QCOMPARE(fs2.file(kPath), Bytes(500, 0));
    }

    // The destructor closes an open component, and an exception leaving it would end the program.
    // The fault stays armed, so a repeated write could not succeed either.
    void destructorDoesNotThrow() {
        MemoryFileSystem fs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            Bytes a = record("A", 1);
            t.Add(a.data());
            fs.writeFault.arm(0, EIO, true);
        }  // the header write fails inside the destructor: dropped
        fs.writeFault.disarm();
        // The file is closed once even though the header could not be written, so the handle is
        // not leaked.
        QCOMPARE(fs.count('c'), size_t(1));
        Tdata u(fs, collation());
        setUp(u);
        QVERIFY(u.Open());  // zero header with a record: loaded
        QCOMPARE(u.entries(), 1);
    }

    // Without a call of Close, the destructor still stores the header, including the Count of 1.
    void destructorWritesDirtyHeader() {
        MemoryFileSystem fs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            Bytes a = record("A", 1);
            t.Add(a.data());
        }
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).count, 1);
    }

    // --- guards of issue 3 -----------------------------------------------------------
    void staleFreeChainLosesNothing() {
        // The header at the last Close says head 3 and six slots. The second run fills slots 3 and
        // 1, appends slot 6 and frees slot 0. Under the old header the chain would lead into live
        // records, and the seventh slot would not be known.
        MemoryFileSystem fs;
        std::map<std::string, Bytes> live;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            for (int i = 0; i < 6; ++i) {
                Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
                t.Add(r.data());
                live[keyOf(r)] = r;
            }
            QCOMPARE(t.Delete(t.Find("Board nr 1")), 0);
            QCOMPARE(t.Delete(t.Find("Board nr 3")), 0);
            live.erase("Board nr 1");
            live.erase("Board nr 3");
            QVERIFY(t.Close());  // header: freeHead 3, chain 3 -> 1
        }
        // The header block as the first run's Close left it, copied before the second run changes
        // anything.
        const Bytes closedHeader = slice(fs.file(kPath), 0, 500);
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            for (int i = 6; i < 9; ++i) {  // take slots 3 and 1, then append 6
                Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
                QVERIFY(t.Add(r.data()) >= 0);
                live[keyOf(r)] = r;
            }
            QCOMPARE(t.Delete(t.Find("Board nr 0")), 0);  // slot 0 free, its mark names 1... stale
            live.erase("Board nr 0");
            // abnormal end: the header on disk is still that of the last Close
            Bytes f = fs.file(kPath);
            std::copy(closedHeader.begin(), closedHeader.end(), f.begin());
            // The copy is made while t is still open. Its destructor then writes the current
            // header to kPath, and the copy keeps the old one.
            fs.put("./crashed.TDA", f);
        }
        Tdata t(fs, collation());
        setUp(t);
        t.setFilename(".\\crashed");
        QVERIFY(t.Open());
        // Six records live in the seven slots, "Board nr 8" in slot 6 among them. It is found only
        // if Open counts the slots by the file's length and not by the stored six.
        QCOMPARE(t.entries(), int32_t(live.size()));
        // Twenty additions use up the free slots and go on past the file's end. Following the old
        // chain would have overwritten the records in slots 3 and 1, and the loop below would find
        // them gone.
        for (int i = 20; i < 40; ++i) {
            Bytes r = record("Board nr " + std::to_string(i), uint32_t(i));
            QVERIFY(t.Add(r.data()) >= 0);
            live[keyOf(r)] = r;
        }
        QCOMPARE(t.entries(), int32_t(live.size()));
        for (auto& [k, r] : live) {
            int32_t i = t.Find(k);
            QVERIFY2(i >= 0, k.c_str());
            QCOMPARE(getRecord(t, i), r);
        }
        QVERIFY(t.Close());
        Tdata u(fs, collation());
        setUp(u);
        u.setFilename(".\\crashed");
        QVERIFY(u.Open());
        QCOMPARE(u.entries(), int32_t(live.size()));
    }

    // Open finds the loop and the bad link and builds a new chain from the slots that are marked
    // free, in ascending order. The live slots 0 and 2 must not be written.
    void brokenChainIsRebuiltInFreeSlotsOnly() {
        MemoryFileSystem fs;
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3), d = record("D", 4);
        // slots: 0 live, 1 free -> 1 (a loop), 2 live, 3 free -> 7 (out of range)
        fs.put(kPath, image(header(268, 21, 0, 2, 4, 1), {a, freed(b, 1), c, freed(d, 7)}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        const Bytes& f = fs.file(kPath);
        QCOMPARE(slice(f, 500, 268), a);
        QCOMPARE(slice(f, 500 + 2 * 268, 268), c);
        QCOMPARE(slice(f, 768, 268), freed(b, 3));  // 1 -> 3 -> end
        QCOMPARE(slice(f, 500 + 3 * 268, 268), freed(d, -1));
        Bytes x = record("X", 9), y = record("Y", 10), z = record("Z", 11);
        t.Add(x.data());
        t.Add(y.data());
        t.Add(z.data());
        // The new records take slots 1 and 3 in the order of the rebuilt chain. The third finds it
        // at its end and is appended as slot 4 at 1572.
        QCOMPARE(slice(f, 768, 268), x);
        QCOMPARE(slice(f, 500 + 3 * 268, 268), y);
        QCOMPARE(slice(f, 500 + 4 * 268, 268), z);
        QCOMPARE(getRecord(t, t.Find("A")), a);
        QCOMPARE(getRecord(t, t.Find("C")), c);
    }

    // The head names slot 0, which holds "A". The rebuilt chain has slot 1 as its only member, so
    // the new record goes to 768 and "A" survives.
    void chainNamingLiveSlotIsRebuilt() {
        MemoryFileSystem fs;
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3);
        fs.put(kPath, image(header(268, 21, 0, 2, 3, 0), {a, freed(b, -1), c}));
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes x = record("X", 9);
        t.Add(x.data());
        QCOMPARE(slice(fs.file(kPath), 500, 268), a);
        QCOMPARE(slice(fs.file(kPath), 768, 268), x);
    }

    // A chain that cannot be rebuilt does not stop Open, because the records can still be read.
    // The chain counts as empty from then on, and new records only extend the file.
    void failedChainRebuildAppendsOnly() {
        MemoryFileSystem fs;
        Bytes a = record("A", 1), b = record("B", 2), c = record("C", 3);
        const Bytes f = image(header(268, 21, 0, 2, 3, 0), {a, freed(b, 2), c});  // head names live slot 0
        fs.put(kPath, f);
        Tdata t(fs, collation());
        setUp(t);
        fs.writeFault.arm(0, EIO);
        QVERIFY(t.Open());
        Bytes x = record("X", 9);
        // The success also shows that the single fault was used up during Open, in the rebuild;
        // otherwise it would have hit this write. Index 2 follows from the order A, C, X.
        QCOMPARE(t.Add(x.data()), 2);
        QCOMPARE(slice(fs.file(kPath), 0, f.size()), f);  // nothing overwritten
        QCOMPARE(slice(fs.file(kPath), 500 + 3 * 268, 268), x);
    }

    // Checking the chain at Open is not enough: Add looks at the slot again when taking it. Slot 0
    // has a key length other than 0 by then, so it is left alone and the record is appended as
    // slot 2 at 1036.
    void addNeverTakesALiveSlotFromTheChain() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1), b = record("B", 2), x = record("X", 9);
        t.Add(a.data());
        t.Add(b.data());
        QCOMPARE(t.Delete(0), 0);  // slot 0 heads the chain
        // someone else writes a record into slot 0 behind our back
        Bytes other = record("Z", 5);
        std::copy(other.begin(), other.end(), fs.file(kPath).begin() + 500);
        // The record written from outside has no entry in the index, so "B" is at 0 and "X" at 1.
        QCOMPARE(t.Add(x.data()), 1);
        QCOMPARE(slice(fs.file(kPath), 500, 268), other);
        QCOMPARE(slice(fs.file(kPath), 500 + 2 * 268, 268), x);
    }

    // A header of zeros in front of whole slots is what remains when the first run ends before
    // Close. Open then uses the caller's sizes and finds live and free slots by reading them.
    void zeroHeaderWithRecordsLoads() {
        MemoryFileSystem fs;
        std::vector<Bytes> recs;
        {
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(t.Open());
            for (int i = 0; i < 5; ++i) {
                recs.push_back(record("Board nr " + std::to_string(i), uint32_t(i)));
                t.Add(recs.back().data());
            }
            QCOMPARE(t.Delete(t.Find("Board nr 2")), 0);
            fs.put("./crashed.TDA", fs.file(kPath));  // the run ends before Close
        }
        QCOMPARE(slice(fs.file("./crashed.TDA"), 0, 500), Bytes(500, 0));
        Tdata t(fs, collation());
        setUp(t);
        t.setFilename(".\\crashed");
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 4);
        // The one case here where Count is not taken from the file: the stored 0 says nothing, so
        // the loaded records are counted. With the record added below, Close stores 5.
        QCOMPARE(t.Count(), 4);
        for (int i : {0, 1, 3, 4}) QCOMPARE(getRecord(t, t.Find("Board nr " + std::to_string(i))), recs[size_t(i)]);
        Bytes x = record("X", 9);
        t.Add(x.data());  // the free slot 2
        QCOMPARE(slice(fs.file("./crashed.TDA"), 500 + 2 * 268, 268), x);
        QVERIFY(t.Close());
        store::StoreHeader h = store::decodeHeader(fs.file("./crashed.TDA").data());
        QCOMPARE(h.dataSize, 268);
        QCOMPARE(h.keySize, 21);
        QCOMPARE(h.count, 5);
    }

    // Each row breaks one limit on the stored layout: keySize at most 256, key field inside the
    // record, 8-byte free mark inside the record, keyPos not negative.
    void hostileHeadersRefusedUntouched_data() {
        QTest::addColumn<int>("dataSize");
        QTest::addColumn<int>("keySize");
        QTest::addColumn<int>("keyPos");
        QTest::newRow("keySize over 256") << 1000 << 300 << 0;
        // The key field would end at 250 + 21 = 271, past the 268 bytes of the record.
        QTest::newRow("key past the record") << 268 << 21 << 250;
        // The key itself fits, since 262 + 4 = 266, but the free mark would end at 262 + 8 = 270
        // and run into the next slot.
        QTest::newRow("free mark past the record") << 268 << 4 << 262;
        QTest::newRow("negative keyPos") << 268 << 21 << -4;
        // 0x7ffffff0 + 21 exceeds the largest 32-bit signed integer. A check that adds in 32 bits
        // could wrap to a negative sum and let the row pass.
        QTest::newRow("huge keyPos") << 268 << 21 << 0x7ffffff0;
    }
    void hostileHeadersRefusedUntouched() {
        QFETCH(int, dataSize);
        QFETCH(int, keySize);
        QFETCH(int, keyPos);
        // Once with the bare header block and once with 3000 bytes behind it, so that the refusal
        // does not depend on whether there are slots to read.
        for (size_t extra : {size_t(0), size_t(3000)}) {
            MemoryFileSystem fs;
            Bytes f = image(header(dataSize, keySize, keyPos, 1, 1, -1), {});
            for (size_t i = 0; i < extra; ++i) f.push_back(uint8_t(i * 7 + 1));
            fs.put(kPath, f);
            Tdata t(fs, collation());
            setUp(t);
            QVERIFY(!t.Open());
            QVERIFY(!t.isOpen());
            QCOMPARE(fs.file(kPath), f);
            QCOMPARE(fs.count('w'), size_t(0));
            // The file's values are not taken over before they pass the checks, so the component
            // keeps the caller's settings.
            QCOMPARE(t.DataSize(), 268);
            QCOMPARE(t.keySize(), 21);
            QCOMPARE(t.keyPos(), 0);
        }
    }

    // The limits for stored headers hold for the caller's sizes as well, and they are checked
    // before the file is created. At keyPos 265 neither the key field nor the free mark fits into
    // 268 bytes.
    void callerSizesHeldToLimitsForNewFile() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        t.setKeySize(300);
        QVERIFY(!t.Open());
        QVERIFY(!fs.exists(kPath));
        t.setKeySize(21);
        t.setKeyPos(265);
        QVERIFY(!t.Open());
        QVERIFY(!fs.exists(kPath));
    }

    // The key field takes bytes 40 to 55 of a 64-byte record, and the free mark goes to 40 to 47.
    // Code that assumed the key at the start of the slot would pass the other tests and fail here.
    void keyPosInsideRecord() {
        // a layout with the key in the middle of the record
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        t.setDataSize(64);
        t.setKeySize(16);
        t.setKeyPos(40);
        QVERIFY(t.Open());
        Bytes a = record("Alpha", 1, 64, 40), b = record("Beta", 2, 64, 40);
        QCOMPARE(t.Add(a.data()), 0);
        QCOMPARE(t.Add(b.data()), 1);
        QCOMPARE(t.Delete(0), 0);
        QCOMPARE(slice(fs.file(kPath), 500, 64), freed(a, -1, 40));
        QVERIFY(t.Close());
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 1);
        QCOMPARE(getRecord(t, 0), b);
        // The head of the chain came back from the header, so the freed slot 0 is used again after
        // the reopening.
        QCOMPARE(t.Add(a.data()), 0);
        QCOMPARE(slice(fs.file(kPath), 500, 64), a);
    }

    // The second Open first closes the file, which writes the dirty header, and then loads it
    // again. A Count of 1 in the header shows that the first session was stored and not dropped.
    void openWhileOpenClosesFirst() {
        MemoryFileSystem fs;
        Tdata t(fs, collation());
        setUp(t);
        QVERIFY(t.Open());
        Bytes a = record("A", 1);
        t.Add(a.data());
        QVERIFY(t.Open());
        QCOMPARE(t.entries(), 1);
        QCOMPARE(store::decodeHeader(fs.file(kPath).data()).count, 1);
    }
};

// Supplies main with a QCoreApplication, which is enough for tests without windows. The moc output
// must be included in this source because the Q_OBJECT class is defined here and not in a header.
QTEST_GUILESS_MAIN(TestTdata)
#include "tst_tdata.moc"
