// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue commands when the catalogue refuses them, over the
// in-memory file system with the window's controls in memory: a refused or
// failed Add leaves the design shown as it was, Delete of a design not
// stored says so, names and descriptions the catalogue cannot spell, a
// catalogue replaced under the window, a browsing copy that takes the
// catalogue over, a record that cannot be read, and a journal set aside
// told once.
#include "commands/CatalogueCommands.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignHistory.h"
#include "tests/catalogue/Leftovers.h"
#include "tests/support/MemoryView.h"

#include <QtTest>

#include <cerrno>
#include <cstring>

using testutil::Bytes;

namespace {

// The window as it starts on a catalogue in memory: its catalogue
// commands, the undo history, the controls.
struct Window {
    fake::MemoryFileSystem& fs;
    Tdata data{fs, testutil::collation()};
    BoardRecord current;
    MemoryView controls;
    CatalogueCommands commands{data, current, controls};
    DesignHistory history{commands, current, controls};

    explicit Window(fake::MemoryFileSystem& fileSystem) : fs(fileSystem)
    {
        controls.sliderMoved = [this](int trackBar, int32_t position) { history.sliderMoved(trackBar, position); };
        controls.endsApartShown = [this](bool apart) { history.endsApartShown(apart); };
        DesignCatalogue::setUp(data);
        commands.startUp();
        history.start();
    }
    ~Window() { commands.shutDown(); }

    // Browses to the design `name`, as the arrows do.
    bool browseTo(const QString& name)
    {
        while (current.Name() != name)
            if (!commands.browse(0))
                return false;
        history.start();
        return true;
    }
    std::optional<BoardRecord> stored(const QString& name) { return DesignCatalogue::find(data, name); }
};

// Designs "Board nr 0" .. "Board nr <count - 1>" in a catalogue file.
Bytes designsFile(int count)
{
    std::map<std::string, Bytes> designs;
    for (int i = 0; i < count; ++i) {
        BoardRecord r;
        r.SetName(QStringLiteral("Board nr %1").arg(i));
        r.SetPositions(Sliders{10 * i, 0, 100, 600, 0, 0, 0});
        designs[r.Key()] = Bytes(r.data(), r.data() + BoardRecord::Size);
    }
    return leftover::catalogueOf(designs);
}

// A catalogue holding designs of these names.
Bytes namedFile(const QStringList& names)
{
    std::map<std::string, Bytes> designs;
    for (const QString& name : names) {
        BoardRecord r;
        r.SetName(name);
        designs[r.Key()] = Bytes(r.data(), r.data() + BoardRecord::Size);
    }
    return leftover::catalogueOf(designs);
}

} // namespace

class TestRefusedCommands : public QObject {
    Q_OBJECT

private slots:
    // Add refused, in a copy that only browses or on a failing disk: the
    // design shown keeps its name, its record and the caption; Delete
    // then deletes (or is refused for) that design, saying so, and Save
    // updates it rather than storing a new one.
    void aFailedAddLeavesTheDesignAsItWas_data()
    {
        QTest::addColumn<bool>("held"); // or the disk fails
        QTest::newRow("held by another copy") << true;
        QTest::newRow("failing disk") << false;
    }
    void aFailedAddLeavesTheDesignAsItWas()
    {
        QFETCH(bool, held);
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, designsFile(3));
        auto holder = std::make_unique<Tdata>(fs, testutil::collation());
        testutil::setUp(*holder);
        if (held)
            QVERIFY(holder->Open());
        Window w(fs);
        QVERIFY(w.browseTo("Board nr 1"));
        w.controls.setSliderPosition(7, 40);
        const BoardRecord before = w.current;
        const QString caption = w.history.caption("Board");
        QCOMPARE(caption, QString("Board - Board nr 1*"));

        if (!held)
            w.fs.writeFault.arm(0, ENOSPC, true);
        QVERIFY(!w.history.add());
        QVERIFY(w.current == before);
        QCOMPARE(w.history.caption("Board"), caption);
        QCOMPARE(w.controls.notStored.size(), 1);
        QVERIFY2(w.controls.notStored[0].startsWith("The design \"Board nr 1\" was not stored in"),
                 qPrintable(w.controls.notStored[0]));

        w.history.deleteDesign();
        QCOMPARE(w.controls.notStored.size(), 2);
        QVERIFY2(w.controls.notStored[1].startsWith("The design \"Board nr 1\" was not deleted from"),
                 qPrintable(w.controls.notStored[1]));
        QVERIFY(w.stored("Board nr 1"));

        holder.reset();
        w.fs.writeFault.disarm();
        QVERIFY(w.history.save());
        QCOMPARE(w.data.Count(), 3);
        QCOMPARE(w.stored("Board nr 1")->Positions().WidthExtra, 40);
        QCOMPARE(w.history.caption("Board"), QString("Board - Board nr 1"));
    }

    // Delete of a design that the catalogue does not hold says so, naming
    // it; the catalogue is left as it was.
    void deleteOfADesignNotStoredSaysSo_data()
    {
        QTest::addColumn<QString>("shown"); // "": the design at start
        QTest::addColumn<QString>("says");
        QTest::newRow("never stored")
            << ""
            << "The design shown is not stored in ./board2.TDA, so there is nothing to delete.";
        QTest::newRow("deleted before")
            << "Board nr 1"
            << "The design \"Board nr 1\" is not stored in ./board2.TDA, so there is nothing to delete.";
    }
    void deleteOfADesignNotStoredSaysSo()
    {
        QFETCH(QString, shown);
        QFETCH(QString, says);
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, designsFile(3));
        Window w(fs);
        if (!shown.isEmpty()) {
            QVERIFY(w.browseTo(shown));
            w.history.deleteDesign();
            QVERIFY(w.controls.notStored.isEmpty());
        }
        const Bytes before = fs.file(testutil::kPath);
        w.history.deleteDesign();
        QCOMPARE(w.controls.notStored, QStringList{says});
        QCOMPARE(fs.file(testutil::kPath), before);
        QCOMPARE(w.current.Name(), shown);
    }

    // A name with characters that Windows-1252 cannot spell matches no
    // design, not even the one stored with '?' where they would go.
    void aNameTheCatalogueCannotSpellMatchesNoDesign_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("two CJK characters") << "??" << QString::fromUtf8("日本") << false;
        QTest::newRow("a snowman in a name") << "Board ?" << QString::fromUtf8("Board ☃") << false;
        QTest::newRow("Latin-1 letters") << QString::fromUtf8("Cañón") << QString::fromUtf8("cañón") << true;
        QTest::newRow("a Windows-1252 letter") << QString::fromUtf8("Œuvre") << QString::fromUtf8("Œuvre") << true;
        QTest::newRow("a question mark") << "Board ?"
                                         << "Board ?" << true;
    }
    void aNameTheCatalogueCannotSpellMatchesNoDesign()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, namedFile({stored, "Board nr 1"}));
        Tdata data(fs, testutil::collation());
        DesignCatalogue::setUp(data);
        QVERIFY(DesignCatalogue::open(data, OpenMode::ReadWrite).isEmpty());
        const std::optional<BoardRecord> design = DesignCatalogue::find(data, asked);
        QCOMPARE(bool(design), found);
        if (found)
            QCOMPARE(design->Name(), stored);
    }

    // Characters the catalogue cannot store are named before anything is
    // taken; the dialog opens again with what was typed, and what is then
    // typed, or Close, decides.
    void theDescriptionNamesTheCharactersItCannotStore_data()
    {
        QTest::addColumn<bool>("thenOk");
        QTest::newRow("mended, then Ok") << true;
        QTest::newRow("then Close") << false;
    }
    void theDescriptionNamesTheCharactersItCannotStore()
    {
        QFETCH(bool, thenOk);
        fake::MemoryFileSystem fs;
        Window w(fs);
        w.current.SetDescription(0, "old line");
        const std::array<QString, 4> refused{QString::fromUtf8("Fish 日本"), "", QString::fromUtf8("Ÿ ok"),
                                             QString::fromUtf8("☃ and 日")};
        w.controls.typedFirst = {refused};
        w.controls.typed = {"Fish", "", "", ""};
        w.controls.answerOk = thenOk;

        w.history.describe();
        QCOMPARE(w.controls.dialogOpenings, 2);
        QCOMPARE(w.controls.offered, refused); // opened again with what was typed
        QCOMPARE(w.controls.notStored.size(), 1);
        QCOMPARE(w.controls.notStored[0],
                 QString::fromUtf8("The description was not changed: the catalogue cannot store \"日\" (U+65E5), "
                                   "\"本\" (U+672C), \"☃\" (U+2603). Change or remove them and press Ok again, or "
                                   "press Close to keep the description as it was."));
        QCOMPARE(w.current.Description(0), thenOk ? QString("Fish") : QString("old line"));
        QCOMPARE(w.current.Description(3), QString());
    }

    // Another file renamed over the catalogue while the window runs: Add
    // and Save store nothing, say that the catalogue was replaced, and the
    // design shown keeps its name.
    void aReplacedCatalogueTakesNoStores()
    {
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, designsFile(3));
        Window w(fs);
        QVERIFY(w.browseTo("Board nr 2"));
        fs.put("./restored.TDA", designsFile(5));
        fs.renameOver("./restored.TDA", testutil::kPath);
        const Bytes restored = fs.file(testutil::kPath);
        QVERIFY(!w.history.add());
        QVERIFY(!w.history.save());
        QCOMPARE(w.current.Name(), QString("Board nr 2"));
        QCOMPARE(w.controls.notStored.size(), 2);
        for (const QString& message : w.controls.notStored)
            QVERIFY2(message.contains("./board2.TDA: the file was replaced") &&
                         message.contains("start the program again"),
                     qPrintable(message));
        QCOMPARE(fs.file(testutil::kPath), restored);
    }

    // A window that browses because another copy held the catalogue takes
    // it over at its next store, once that copy is gone: it reads the
    // catalogue as that copy left it, and numbers the new design after it.
    void aBrowsingWindowTakesTheCatalogueOverAtItsNextStore()
    {
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, designsFile(1));
        auto holder = std::make_unique<Window>(fs);
        Window browsing(fs);
        QCOMPARE(browsing.data.writeAccess().status, TdataResult::HeldByAnotherCopy);
        QVERIFY(holder->history.add());
        QVERIFY(holder->history.add());
        QVERIFY(!browsing.history.add()); // still held
        holder.reset();
        QVERIFY(browsing.history.add());
        QCOMPARE(browsing.current.Name(), QString("Board nr 3"));
        QCOMPARE(browsing.data.Count(), 4);
        QCOMPARE(browsing.controls.notStored.size(), 1);
        QVERIFY(browsing.controls.notices.isEmpty());
    }

    // A record the disk fails to give back, as the arrows browse to it or
    // Delete keeps it for undo: the error box tells the file's error in its
    // own words (code, the system's reason, the file), and Delete deletes
    // nothing it could not keep.
    void aRecordThatCannotBeReadIsToldAsTheFilesError_data()
    {
        QTest::addColumn<bool>("deleting"); // or browsing
        QTest::newRow("browsing") << false;
        QTest::newRow("deleting") << true;
    }
    void aRecordThatCannotBeReadIsToldAsTheFilesError()
    {
        QFETCH(bool, deleting);
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, designsFile(3));
        Window w(fs);
        QVERIFY(w.browseTo("Board nr 1"));
        w.fs.readFault.arm(0, EIO);
        QString raised;
        try {
            if (deleting)
                w.history.deleteDesign();
            else
                w.commands.browse(0);
        } catch (const std::exception& error) {
            raised = QString::fromLocal8Bit(error.what());
        }
        QCOMPARE(raised, QStringLiteral("I/O error %1 (%2) on ./board2.TDA").arg(EIO).arg(strerror(EIO)));
        QCOMPARE(w.controls.notStored, QStringList());
        QCOMPARE(w.data.Count(), 3);
        QVERIFY(w.stored("Board nr 1"));
        QCOMPARE(w.current.Name(), QStringLiteral("Board nr 1")); // the design shown stays whole
    }

    // A journal that does not fit the catalogue is set aside at start-up,
    // and the user is told once, in words that name it.
    void aJournalSetAsideIsToldOnce()
    {
        fake::MemoryFileSystem fs;
        fs.put(testutil::kPath, designsFile(10));
        fs.put(leftover::kJournal, leftover::interrupted(leftover::Command::Add, 3, 1).journal);
        {
            Window w(fs);
            QCOMPARE(w.controls.notices.size(), 1);
            const QString& notice = w.controls.notices[0];
            QVERIFY2(notice.contains("The rollback journal ./board2.TDA-journal was not written for the catalogue "
                                     "./board2.TDA") &&
                         notice.contains("renamed to ./board2.TDA-journal.not-for-this-catalogue"),
                     qPrintable(notice));
            QCOMPARE(w.data.Count(), 10);
        }
        Window again(fs);
        QVERIFY(again.controls.notices.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRefusedCommands)
#include "test_refused_commands.moc"
