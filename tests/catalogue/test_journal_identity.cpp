// SPDX-License-Identifier: GPL-3.0-or-later
// The rollback journal and the catalogue's identity, over the in-memory file
// system: journals left by commands cut short by the power, then moved,
// copied or changed, as a backup tool, a sync tool, a script or a hostile
// file leaves them. A journal is rolled back only into the file it was
// written for; anything else at its place is set aside, never applied, and
// the catalogue opens as it is. One file has one journal, whatever path it
// is opened by; a copy that only reads writes nothing; a file renamed over
// the catalogue takes no store meant for the old one.
#include "catalogue/Tdata.h"
#include "commands/DesignCatalogue.h"
#include "tests/catalogue/Leftovers.h"

#include <QtTest>

using namespace testutil;
using leftover::Command;
using leftover::held;
using leftover::kJournal;

Q_DECLARE_METATYPE(leftover::Command)
Q_DECLARE_METATYPE(catalogue::FileKind)

namespace {

const std::string kNotForThisCatalogue = kJournal + ".not-for-this-catalogue";

// The other catalogue beside which a journal turns up: ten designs.
const std::map<std::string, Bytes>& tenDesigns()
{
    static const std::map<std::string, Bytes> designs = leftover::designs(10, 500);
    return designs;
}

Bytes bytesAt(const Bytes& file, int64_t offset, size_t size)
{
    Bytes out(size, 0);
    for (size_t i = 0; i < size; ++i)
        if (size_t(offset) + i < file.size())
            out[i] = file[size_t(offset) + i];
    return out;
}

// A journal whose checksum holds, put together for `file`: each entry an
// offset and a length, its old and new bytes those the file holds there
// (zeros past its end), so that only its shape can tell that it was never
// written for it.
Bytes craftedJournal(int version, int64_t originalSize, const std::vector<std::pair<int64_t, size_t>>& entries,
                     const Bytes& file)
{
    store::JournalContent content;
    content.version = version;
    content.originalSize = originalSize;
    for (const auto& [offset, length] : entries) {
        store::JournalEntry e;
        e.offset = offset;
        e.newBytes = bytesAt(file, offset, length);
        e.oldBytes = version == 1 ? e.newBytes : bytesAt(file, offset, store::oldLength(offset, length, originalSize));
        content.entries.push_back(std::move(e));
    }
    return store::encodeJournal(content);
}

bool noWrites(const fake::MemoryFileSystem& fs)
{
    for (char kind : std::string("wtynDdml"))
        if (fs.count(kind))
            return false;
    return true;
}

} // namespace

class TestJournalIdentity : public QObject {
    Q_OBJECT

private slots:
    // A journal left by a command cut short, copied beside another
    // catalogue (a backup restored after a crash): never applied. The
    // catalogue opens as it is, every design there, the journal set aside
    // under a name that says what it is, and the catalogue goes on storing.
    void aJournalIsAppliedOnlyToTheFileItWasWrittenFor_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("version");
        for (int version : {2, 1}) {
            const QByteArray v = " (version " + QByteArray::number(version) + ")";
            QTest::newRow("add" + v) << Command::Add << version;
            QTest::newRow("put" + v) << Command::Put << version;
            QTest::newRow("delete" + v) << Command::Delete << version;
        }
    }
    void aJournalIsAppliedOnlyToTheFileItWasWrittenFor()
    {
        QFETCH(Command, command);
        QFETCH(int, version);
        const leftover::Interrupted cut = leftover::interrupted(command, 3, 1);
        const Bytes journal = version == 1 ? leftover::asVersion1(cut.journal) : cut.journal;
        const Bytes other = leftover::catalogueOf(tenDesigns());
        MemoryTdata m(other);
        m.fs.put(kJournal, journal);

        QVERIFY(m.t.Open());
        QCOMPARE(m.fs.file(kPath), other);
        QCOMPARE(held(m.t), tenDesigns());
        QVERIFY(!m.fs.exists(kJournal));
        QCOMPARE(m.fs.file(kNotForThisCatalogue), journal);
        QCOMPARE(m.t.journalReport().found, catalogue::JournalFinding::NotForThisFile);
        QCOMPARE(m.t.journalReport().action, JournalReport::SetAside);
        QCOMPARE(m.t.journalReport().asidePath, kNotForThisCatalogue);
        QVERIFY(m.t.writeAccess().ok());
        QVERIFY(m.t.Add(record("Board nr 10", 10).data()) >= 0);
    }

    // The catalogue restored together with its own journal from one backup
    // (other files, other inodes) is still rolled back: the interrupted
    // command undone, byte for byte, whether its journal was written by this
    // version or the one before it.
    void aCatalogueRestoredWithItsOwnJournalIsRolledBack_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("step");
        for (int version : {2, 1})
            for (int step : {0, 1}) {
                const QByteArray v =
                    " (version " + QByteArray::number(version) + ", " + (step ? "record written)" : "nothing written)");
                QTest::newRow("add" + v) << Command::Add << version << step;
                QTest::newRow("put" + v) << Command::Put << version << step;
                QTest::newRow("delete" + v) << Command::Delete << version << step;
            }
    }
    void aCatalogueRestoredWithItsOwnJournalIsRolledBack()
    {
        QFETCH(Command, command);
        QFETCH(int, version);
        QFETCH(int, step);
        const leftover::Interrupted cut = leftover::interrupted(command, 3, 1, step);
        MemoryTdata m(cut.catalogue);
        m.fs.put(kJournal, version == 1 ? leftover::asVersion1(cut.journal) : cut.journal);

        QVERIFY(m.t.Open());
        QCOMPARE(m.t.journalReport().found, catalogue::JournalFinding::Fits);
        QCOMPARE(m.t.journalReport().action, JournalReport::RolledBack);
        QCOMPARE(m.fs.file(kPath), cut.before);
        QCOMPARE(held(m.t), cut.stored);
        QVERIFY(!m.fs.exists(kJournal));
        QVERIFY(m.t.writeAccess().ok());
    }

    // A leftover journal beside a catalogue on a disk that refuses every
    // write (a read-only mount, in memory, so that it runs everywhere): the
    // catalogue is browsed as the rollback will leave it, and neither file
    // is touched.
    void aLeftoverJournalOnAReadOnlyDiskIsBrowsed()
    {
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 3, 1);
        MemoryTdata m(cut.catalogue);
        m.fs.put(kJournal, cut.journal);
        m.fs.readOnly = {kPath, kJournal};
        m.fs.readOnlyDirectories = {"."};

        QVERIFY(m.t.Open());
        QCOMPARE(m.t.writeAccess().status, TdataResult::NoWriteAccess);
        QCOMPARE(m.t.journalReport().action, JournalReport::ReadRolledBack);
        QCOMPARE(held(m.t), cut.stored);
        QCOMPARE(m.fs.file(kPath), cut.catalogue);
        QCOMPARE(m.fs.file(kJournal), cut.journal);
        QVERIFY(noWrites(m.fs));
    }

    // Journals with a valid checksum that no command could have written:
    // never applied, to the catalogue of ten designs they lie beside or to
    // its reading for an export. (Each was crafted to destroy designs.)
    void aCraftedJournalIsNeverApplied_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("version");
        for (int version : {2, 1})
            for (const char* what : {"original size 0", "original size 2^40", "63 MiB entry over the records",
                                     "entry between two slots", "two header entries", "no header entry",
                                     "free mark past the end", "three entries", "header of another layout"})
                QTest::newRow(qPrintable(QString("%1 (version %2)").arg(what).arg(version))) << what << version;
    }
    void aCraftedJournalIsNeverApplied()
    {
        QFETCH(QString, what);
        QFETCH(int, version);
        const Bytes other = leftover::catalogueOf(tenDesigns());
        const int64_t size = int64_t(other.size());
        const std::pair<int64_t, size_t> header{0, 288}, slot1{768, 268}, slot9{500 + 9 * 268, 268};
        Bytes journal;
        if (what == "original size 0")
            journal = craftedJournal(version, 0, {header}, other);
        else if (what == "original size 2^40")
            journal = craftedJournal(version, int64_t(1) << 40, {header, slot1}, other);
        else if (what == "63 MiB entry over the records")
            journal = craftedJournal(version, size, {header, {500, size_t(63) << 20}}, other);
        else if (what == "entry between two slots")
            journal = craftedJournal(version, size, {header, {600, 268}}, other);
        else if (what == "two header entries")
            journal = craftedJournal(version, size, {header, header}, other);
        else if (what == "no header entry")
            journal = craftedJournal(version, size, {slot1}, other);
        else if (what == "free mark past the end")
            journal = craftedJournal(version, size, {header, {size + 8, 8}}, other);
        else if (what == "three entries")
            journal = craftedJournal(version, size, {header, slot1, slot9}, other);
        else if (what == "header of another layout") {
            Bytes changed = other;
            store::putI32(&changed[store::hdr::kDataSize], 100);
            journal = craftedJournal(version, size, {header, slot1}, changed);
        }
        QVERIFY(!journal.empty());

        for (bool readOnly : {true, false}) {
            MemoryTdata m(other);
            m.fs.put(kJournal, journal);
            QVERIFY(m.t.open(readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite).ok());
            QCOMPARE(m.fs.file(kPath), other);
            QCOMPARE(held(m.t), tenDesigns());
            QCOMPARE(m.t.journalReport().found, catalogue::JournalFinding::NotForThisFile);
            QCOMPARE(m.fs.exists(kJournal), readOnly); // set aside only where the catalogue is written
        }
    }

    // A crafted journal deletes a design: its old bytes say slot 1 is free
    // while the header it puts back counts the design there, or names
    // another head of the free chain than the slot Add would have taken, or
    // the header it wrote counts no design more.
    // Its new bytes are the catalogue's own, so every sector fits; that no
    // command starts from such a state tells it. Never applied.
    void aCraftedJournalNeverDeletesADesign_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("version");
        for (int version : {2, 1})
            for (const char* what :
                 {"a free slot under a header that counts its design", "a free slot the free chain does not name"})
                QTest::newRow(qPrintable(QString("%1 (version %2)").arg(what).arg(version))) << what << version;
        // (version 1 holds no new header to judge: the file's is judged)
        QTest::newRow("the chain's head taken without a Count one up (version 2)")
            << "the chain's head taken without a Count one up" << 2;
    }
    void aCraftedJournalNeverDeletesADesign()
    {
        QFETCH(QString, what);
        QFETCH(int, version);
        const Bytes other = leftover::catalogueOf(tenDesigns());
        store::StoreHeader old = store::decodeHeader(other.data());
        if (what == "a free slot the free chain does not name") {
            old.count -= 1;
            old.freeHead = 5;
        } else if (what == "the chain's head taken without a Count one up") {
            old.freeHead = 1;
        }
        const store::HeaderBlock oldHeader = store::encodeHeader(old);
        store::JournalContent content;
        content.version = version;
        content.originalSize = int64_t(other.size());
        content.entries.push_back({768, testutil::freed(slice(other, 768, 268), -1), slice(other, 768, 268)});
        content.entries.push_back({0, Bytes(oldHeader.begin(), oldHeader.end()), slice(other, 0, 288)});
        const Bytes journal = store::encodeJournal(content);

        MemoryTdata m(other);
        m.fs.put(kJournal, journal);
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.journalReport().found, catalogue::JournalFinding::NotForThisFile);
        QCOMPARE(m.fs.file(kPath), other);
        QCOMPARE(held(m.t), tenDesigns());
        QCOMPARE(m.fs.file(kNotForThisCatalogue), journal);
    }

    // A journal a command left on another catalogue of the same shape (ten
    // designs of the same names, so the header and its sizes agree): the
    // record it changed is another one here, neither its old bytes nor its
    // new ones, and only that tells that it was never written for this file.
    void aJournalOfAnotherCatalogueOfTheSameShapeIsNeverApplied()
    {
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 10, 7);
        const Bytes other = leftover::catalogueOf(tenDesigns());
        QCOMPARE(slice(cut.before, 0, 288), slice(other, 0, 288)); // the same header
        MemoryTdata m(other);
        m.fs.put(kJournal, cut.journal);
        QVERIFY(m.t.Open());
        QCOMPARE(m.t.journalReport().found, catalogue::JournalFinding::NotForThisFile);
        QCOMPARE(m.fs.file(kPath), other);
        QCOMPARE(held(m.t), tenDesigns());
    }

    // link/board2.TDA leads to real/board2.TDA. A store through the link is
    // cut short: its journal lies beside the real file, where an Open
    // through any path finds it. Two designs added through real/ then
    // survive an Open through link/.
    void theJournalLiesBesideTheFileNotThePath()
    {
        fake::MemoryFileSystem fs;
        fs.put("real/board2.TDA", leftover::catalogueOf(leftover::designs(2, 1)));
        fs.links["link/board2.TDA"] = "real/board2.TDA";
        {
            Tdata viaLink(fs, collation());
            setUp(viaLink);
            viaLink.setFilename("link\\board2");
            QVERIFY(viaLink.Open());
            fs.writeFault.arm(2, EIO, true); // the journal and the record written, then nothing
            QCOMPARE(viaLink.Add(record("Board nr 2", 2).data()), -1);
            fs.writeFault.disarm();
        } // the program ends
        QVERIFY(fs.exists("real/board2.TDA-journal"));
        QVERIFY(!fs.exists("link/board2.TDA-journal"));

        Tdata viaReal(fs, collation());
        setUp(viaReal);
        viaReal.setFilename("real\\board2");
        QVERIFY(viaReal.Open());
        QCOMPARE(viaReal.journalReport().action, JournalReport::RolledBack);
        QVERIFY(viaReal.Add(record("Board nr 2", 22).data()) >= 0);
        QVERIFY(viaReal.Add(record("Board nr 3", 33).data()) >= 0);
        QVERIFY(viaReal.Close());

        Tdata viaLink(fs, collation());
        setUp(viaLink);
        viaLink.setFilename("link\\board2");
        QVERIFY(viaLink.Open());
        QCOMPARE(viaLink.journalReport().found, catalogue::JournalFinding::None);
        QCOMPARE(viaLink.entries(), 4);
        QCOMPARE(getRecord(viaLink, viaLink.Find("Board nr 3")), record("Board nr 3", 33));
    }

    // The version before this one left the journal beside the path it was
    // given: beside the link. Designs were added since through real/, so it
    // no longer fits: they stay, and it is set aside.
    void aJournalLeftBesideALinkIsNotAppliedThroughIt()
    {
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 2, 1);
        fake::MemoryFileSystem fs;
        fs.put("real/board2.TDA", cut.before);
        fs.put("link/board2.TDA-journal", leftover::asVersion1(cut.journal));
        fs.links["link/board2.TDA"] = "real/board2.TDA";
        {
            Tdata viaReal(fs, collation());
            setUp(viaReal);
            viaReal.setFilename("real\\board2");
            QVERIFY(viaReal.Open());
            QVERIFY(viaReal.Add(record("Board nr 2", 22).data()) >= 0);
            QVERIFY(viaReal.Add(record("Board nr 3", 33).data()) >= 0);
        }
        const Bytes withFour = fs.file("real/board2.TDA");
        Tdata viaLink(fs, collation());
        setUp(viaLink);
        viaLink.setFilename("link\\board2");
        QVERIFY(viaLink.Open());
        QCOMPARE(viaLink.entries(), 4);
        QCOMPARE(fs.file("real/board2.TDA"), withFour);
        QVERIFY(!fs.exists("link/board2.TDA-journal"));
    }

    // A command of the version before this one, cut short on a catalogue
    // opened through a link, left its journal beside the link: Open through
    // that link rolls it back, and the next store's journal goes beside the
    // file itself.
    void aVersion1JournalBesideALinkIsRolledBack()
    {
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 3, 1);
        fake::MemoryFileSystem fs;
        fs.put("real/board2.TDA", cut.catalogue);
        fs.put("link/board2.TDA-journal", leftover::asVersion1(cut.journal));
        fs.links["link/board2.TDA"] = "real/board2.TDA";
        Tdata viaLink(fs, collation());
        setUp(viaLink);
        viaLink.setFilename("link\\board2");
        QVERIFY(viaLink.Open());
        QCOMPARE(viaLink.journalReport().action, JournalReport::RolledBack);
        QCOMPARE(fs.file("real/board2.TDA"), cut.before);
        QCOMPARE(held(viaLink), cut.stored);
        QVERIFY(!fs.exists("link/board2.TDA-journal"));
        fs.writeFault.arm(2, EIO, true); // the journal and the record written, then nothing
        QCOMPARE(viaLink.Add(record("Board nr 3", 3).data()), -1);
        QVERIFY(fs.exists("real/board2.TDA-journal"));
        QVERIFY(!fs.exists("link/board2.TDA-journal"));
    }

    // The catalogue has a second name in another folder (a hard link): a
    // journal beside one name is not found through the other, so the file
    // is only browsed, through either name, and says why; so is a copy
    // that opened it before the second name was made, from its next store.
    // Once the second name is gone, the catalogue stores again.
    void aCatalogueWithASecondNameIsOnlyBrowsed_data()
    {
        QTest::addColumn<QString>("through");
        QTest::addColumn<bool>("linkedAfterOpen");
        QTest::newRow("its first name") << "real" << false;
        QTest::newRow("its second name") << "other" << false;
        QTest::newRow("named again after Open") << "real" << true;
    }
    void aCatalogueWithASecondNameIsOnlyBrowsed()
    {
        QFETCH(QString, through);
        QFETCH(bool, linkedAfterOpen);
        fake::MemoryFileSystem fs;
        const Bytes three = leftover::catalogueOf(leftover::designs(3, 1));
        fs.put("real/board2.TDA", three);
        if (!linkedAfterOpen)
            fs.hardLink("real/board2.TDA", "other/board2.TDA");
        Tdata t(fs, collation());
        setUp(t);
        t.setFilename(through.toStdString() + "\\board2");
        QVERIFY(t.Open());
        if (linkedAfterOpen)
            fs.hardLink("real/board2.TDA", "other/board2.TDA");
        fs.log.clear();

        QCOMPARE(held(t), leftover::designs(3, 1));
        QCOMPARE(t.writeAccess().status, TdataResult::SecondName);
        QCOMPARE(t.insert(record("Board nr 3", 3).data()).status, TdataResult::SecondName);
        QCOMPARE(t.replace(0, record("Board nr 0", 4).data()).status, TdataResult::SecondName);
        QCOMPARE(t.remove(0).status, TdataResult::SecondName);
        QVERIFY(noWrites(fs));
        QCOMPARE(fs.file("real/board2.TDA"), three);
        const QString reason = DesignCatalogue::reason(t, t.writeAccess());
        QVERIFY2(reason.contains("hard link") && reason.contains("only be browsed") &&
                     reason.contains("remove the other name"),
                 qPrintable(reason));

        QCOMPARE(fs.remove("other/board2.TDA"), 0);
        QVERIFY(t.Close());
        t.setFilename("real\\board2");
        QVERIFY(t.Open());
        QVERIFY(t.writeAccess().ok());
        QVERIFY(t.Add(record("Board nr 3", 3).data()) >= 0);
    }

    // A FIFO or a folder at the journal's place: never opened (a FIFO
    // would keep the program waiting for a writer); set aside where the
    // catalogue is written, left where it is only read.
    void whatIsNoFileAtTheJournalsPlaceIsNeverOpened_data()
    {
        QTest::addColumn<catalogue::FileKind>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("FIFO") << catalogue::FileKind::Other << false;
        QTest::newRow("FIFO, read only") << catalogue::FileKind::Other << true;
        QTest::newRow("folder") << catalogue::FileKind::Directory << false;
        QTest::newRow("folder, read only") << catalogue::FileKind::Directory << true;
    }
    void whatIsNoFileAtTheJournalsPlaceIsNeverOpened()
    {
        QFETCH(catalogue::FileKind, kind);
        QFETCH(bool, readOnly);
        const Bytes other = leftover::catalogueOf(tenDesigns());
        MemoryTdata m(other);
        m.fs.specials[kJournal] = kind;
        QVERIFY(m.t.open(readOnly ? OpenMode::ReadOnly : OpenMode::ReadWrite).ok());
        QCOMPARE(m.fs.specialOpens, 0);
        QCOMPARE(held(m.t), tenDesigns());
        QCOMPARE(m.fs.file(kPath), other);
        QCOMPARE(m.t.journalReport().found, catalogue::JournalFinding::NotAFile);
        QCOMPARE(m.fs.specials.count(kJournal), size_t(readOnly));
        QCOMPARE(m.fs.specials.count(kJournal + ".not-a-file"), size_t(!readOnly));
    }

    // A FIFO where the catalogue should be: no catalogue, never waited on.
    void aFifoAtTheCataloguesPlaceIsNoCatalogue()
    {
        MemoryTdata m;
        m.fs.specials[kPath] = catalogue::FileKind::Other;
        QCOMPARE(m.t.open().status, TdataResult::NotACatalogue);
        QVERIFY(noWrites(m.fs));
    }

    // Bytes that are no journal of ours at its place: set aside as what
    // they are. A journal cut short while it was written (empty, its start
    // never written, or without its end) is removed: the catalogue was not
    // touched yet.
    void whatIsNoWholeJournalIsSetAsideOrRemoved_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<QString>("setAsideAs"); // empty: removed
        const Bytes genuine = leftover::interrupted(Command::Put, 3, 1).journal;
        Bytes zeroStart = genuine;
        std::fill(zeroStart.begin(), zeroStart.begin() + 512, 0);
        const std::string text = "wax the rails, new fins for Sunday\n";
        QTest::newRow("empty") << Bytes() << QString();
        QTest::newRow("its first sector never written") << zeroStart << QString();
        QTest::newRow("without its end") << Bytes(genuine.begin(), genuine.end() - 100) << QString();
        QTest::newRow("a note") << Bytes(text.begin(), text.end()) << ".not-a-journal";
    }
    void whatIsNoWholeJournalIsSetAsideOrRemoved()
    {
        QFETCH(Bytes, bytes);
        QFETCH(QString, setAsideAs);
        const Bytes other = leftover::catalogueOf(tenDesigns());
        MemoryTdata m(other);
        m.fs.put(kJournal, bytes);
        QVERIFY(m.t.Open());
        QCOMPARE(m.fs.file(kPath), other);
        QCOMPARE(held(m.t), tenDesigns());
        QVERIFY(!m.fs.exists(kJournal));
        if (!setAsideAs.isEmpty())
            QCOMPARE(m.fs.file(kJournal + setAsideAs.toStdString()), bytes);
        QCOMPARE(m.t.journalReport().action, setAsideAs.isEmpty() ? JournalReport::Removed : JournalReport::SetAside);
    }

    // A catalogue that can be read can always be browsed: a leftover
    // journal that cannot be dealt with (a read-only folder, a journal that
    // cannot be read) leaves the catalogue browsed only, the designs as
    // the rollback leaves them, and storing says which file and what to do.
    void aJournalThatCannotBeClearedLeavesTheCatalogueBrowsable_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("says");
        QTest::newRow("rolled back in a read-only folder") << "interrupted"
                                                           << "make the folder";
        QTest::newRow("cut short in a read-only folder") << "cut short"
                                                         << "make the folder";
        QTest::newRow("another file's, in a read-only folder") << "another file's"
                                                               << "make the folder";
        QTest::newRow("unreadable") << "unreadable"
                                    << "make it readable or move it away";
    }
    void aJournalThatCannotBeClearedLeavesTheCatalogueBrowsable()
    {
        QFETCH(QString, what);
        QFETCH(QString, says);
        const leftover::Interrupted cut = leftover::interrupted(Command::Put, 3, 1);
        Bytes journal = cut.journal;
        if (what == "cut short")
            journal.resize(journal.size() - 100);
        // A journal cut short, or one that cannot be read here, lies beside
        // a catalogue its command had not touched yet.
        const Bytes file = what == "another file's" ? leftover::catalogueOf(tenDesigns())
                           : what == "interrupted"  ? cut.catalogue
                                                    : cut.before;
        MemoryTdata m(file);
        m.fs.put(kJournal, journal);
        if (what == "unreadable")
            m.fs.unreadable.insert(kJournal);
        else
            m.fs.readOnlyDirectories.insert(".");

        QVERIFY(m.t.Open());
        QCOMPARE(held(m.t), what == "another file's" ? tenDesigns() : cut.stored);
        QCOMPARE(m.t.writeAccess().status, TdataResult::JournalInTheWay);
        QCOMPARE(m.t.journalReport().action, JournalReport::Failed);
        QCOMPARE(m.t.insert(record("Board nr 9", 9).data()).status, TdataResult::JournalInTheWay);
        const QString reason = DesignCatalogue::reason(m.t, m.t.writeAccess());
        QVERIFY2(reason.contains(QString::fromStdString(kJournal)) && reason.contains(says), qPrintable(reason));
        QVERIFY2(!reason.contains("Invalid argument"), qPrintable(reason));
        const QString notice = DesignCatalogue::notice(m.t);
        QVERIFY2(notice.contains("can only be browsed") && notice.contains(QString::fromStdString(kJournal)),
                 qPrintable(notice));
        QVERIFY(m.fs.exists(kJournal));
    }

    // An export only reads: no lock, no write, no file made, a leftover
    // journal left where it is and the designs read as its rollback will
    // leave them; a copy that starts meanwhile may store.
    void aReadOnlyOpenWritesNothing_data()
    {
        QTest::addColumn<Command>("command");
        QTest::newRow("add cut short") << Command::Add;
        QTest::newRow("put cut short") << Command::Put;
        QTest::newRow("delete cut short") << Command::Delete;
    }
    void aReadOnlyOpenWritesNothing()
    {
        QFETCH(Command, command);
        const leftover::Interrupted cut = leftover::interrupted(command, 3, 1);
        MemoryTdata m(cut.catalogue);
        m.fs.put(kJournal, cut.journal);
        QVERIFY(m.t.open(OpenMode::ReadOnly).ok());
        QCOMPARE(held(m.t), cut.stored);
        QCOMPARE(m.t.journalReport().action, JournalReport::ReadRolledBack);
        QCOMPARE(m.t.writeAccess().status, TdataResult::OpenedForReading);
        QVERIFY(noWrites(m.fs));
        QCOMPARE(m.fs.file(kPath), cut.catalogue);
        QCOMPARE(m.fs.file(kJournal), cut.journal);

        Tdata window(m.fs, collation());
        setUp(window);
        QVERIFY(window.Open());
        QVERIFY(window.writeAccess().ok());
        QCOMPARE(held(window), cut.stored);
    }

    // What the window would make anew, or a missing file: an export leaves
    // it as it is.
    void aReadOnlyOpenMakesNoFile_data()
    {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<bool>("exists");
        QTest::newRow("empty") << Bytes() << true;
        QTest::newRow("300 zero bytes") << Bytes(300, 0) << true;
        QTest::newRow("missing") << Bytes() << false;
    }
    void aReadOnlyOpenMakesNoFile()
    {
        QFETCH(Bytes, file);
        QFETCH(bool, exists);
        MemoryTdata m;
        if (exists)
            m.fs.put(kPath, file);
        QCOMPARE(m.t.open(OpenMode::ReadOnly).ok(), exists);
        QCOMPARE(m.t.entries(), 0);
        QVERIFY(noWrites(m.fs));
        QCOMPARE(m.fs.exists(kPath), exists);
        if (exists)
            QCOMPARE(m.fs.file(kPath), file);
    }

    // A running copy holds board2.TDA; a backup tool renames another file
    // over it, and a second copy takes the new file. The first copy's
    // stores are refused as Replaced, and nothing reaches either file.
    void aReplacedCatalogueTakesNoStores_data()
    {
        QTest::addColumn<bool>("removed"); // or replaced
        QTest::newRow("replaced") << false;
        QTest::newRow("removed") << true;
    }
    void aReplacedCatalogueTakesNoStores()
    {
        QFETCH(bool, removed);
        MemoryTdata m(leftover::catalogueOf(leftover::designs(3, 1)));
        QVERIFY(m.t.Open());
        const Bytes restored = leftover::catalogueOf(tenDesigns());
        if (removed) {
            QCOMPARE(m.fs.remove(kPath), 0);
        } else {
            m.fs.put("./restored.TDA", restored);
            m.fs.renameOver("./restored.TDA", kPath);
        }
        m.fs.log.clear();

        QCOMPARE(m.t.writeAccess().status, TdataResult::Replaced);
        QCOMPARE(m.t.insert(record("Board nr 3", 3).data()).status, TdataResult::Replaced);
        QCOMPARE(m.t.replace(0, record("Board nr 0", 4).data()).status, TdataResult::Replaced);
        QCOMPARE(m.t.remove(0).status, TdataResult::Replaced);
        QVERIFY(noWrites(m.fs));
        QVERIFY(!m.fs.exists(kJournal));
        const QString reason = DesignCatalogue::reason(m.t, m.t.writeAccess());
        QVERIFY2(reason.contains("replaced") && reason.contains("start the program again"), qPrintable(reason));
        if (removed)
            return;
        Tdata second(m.fs, collation());
        setUp(second);
        QVERIFY(second.Open());
        QVERIFY(second.writeAccess().ok());
        QCOMPARE(held(second), tenDesigns());
    }

    // A copy that browses because another copy held the catalogue takes it
    // over once that copy is gone, reading it as that copy left it: the
    // designs it added, and its last command, cut short, rolled back.
    void aBrowsingCopyTakesTheCatalogueOverOnceTheHolderIsGone()
    {
        fake::MemoryFileSystem fs;
        fs.put(kPath, leftover::catalogueOf(leftover::designs(2, 1)));
        Tdata browsing(fs, collation());
        setUp(browsing);
        {
            Tdata holder(fs, collation());
            setUp(holder);
            QVERIFY(holder.Open());
            QVERIFY(browsing.Open());
            QCOMPARE(browsing.writeAccess().status, TdataResult::HeldByAnotherCopy);
            QCOMPARE(browsing.claimWriteAccess().status, TdataResult::HeldByAnotherCopy);
            QCOMPARE(browsing.writeAccess().status, TdataResult::HeldByAnotherCopy);
            QVERIFY(browsing.Next() && browsing.Next()); // the cursor on Board nr 1
            QVERIFY(holder.Add(record("Board nr 0a", 22).data()) >= 0);
            fs.writeFault.arm(2, EIO, true); // the journal and the record written, then nothing
            QCOMPARE(holder.Add(record("Board nr 3", 33).data()), -1);
            fs.writeFault.disarm();
            QVERIFY(fs.exists(kJournal));
        } // the holder ends
        QVERIFY(browsing.claimWriteAccess().ok());
        QVERIFY(browsing.writeAccess().ok());
        QCOMPARE(browsing.journalReport().action, JournalReport::RolledBack);
        QVERIFY(!fs.exists(kJournal));
        QCOMPARE(browsing.entries(), 3);
        QCOMPARE(browsing.curr_index(), 2); // still on Board nr 1, now behind Board nr 0a
        QCOMPARE(browsing.Key(), std::string("Board nr 1"));
        QCOMPARE(browsing.Find("Board nr 3"), -1);
        QCOMPARE(getRecord(browsing, browsing.Find("Board nr 0a")), record("Board nr 0a", 22));
        QVERIFY(browsing.Add(record("Board nr 3", 3).data()) >= 0);
    }
};

QTEST_GUILESS_MAIN(TestJournalIdentity)
#include "test_journal_identity.moc"
