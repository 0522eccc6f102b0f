// SPDX-License-Identifier: GPL-3.0-or-later
// "Add as..." and "Rename...": a name the user types, refused with the
// reason while the catalogue cannot take it (taken, too long, characters
// the catalogue cannot spell), stored once it can; Rename as one step that
// undo takes back; over the in-memory file system with the window's
// controls in memory.
#include "commands/CatalogueCommands.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignHistory.h"
#include "platform/Ansi.h"
#include "tests/catalogue/Leftovers.h"
#include "tests/support/MemoryView.h"

#include <QtTest>

using testutil::Bytes;

namespace {

// The window on a catalogue holding "Fish" (TrackBar1 at 11) and "Gun"
// (at 22).
struct Window {
    // The order of these members matters: each one built from others holds on to members declared
    // above it, and destruction runs in reverse, so history goes before commands, and commands
    // before data and fs.
    fake::MemoryFileSystem fs;
    Tdata data{fs, testutil::collation()};
    BoardRecord current;
    MemoryView controls;
    CatalogueCommands commands{data, current, controls};
    DesignHistory history{commands, current, controls};

    // The catalogue file has to be in the file system before startUp(), and history.start() comes
    // last so that the history begins from the state startUp() leaves. The callbacks capture this,
    // so a Window must stay where it was built and not be copied.
    Window()
    {
        std::map<std::string, Bytes> designs;
        for (const auto& [name, bezier] : {std::pair{"Fish", 11}, std::pair{"Gun", 22}}) {
            BoardRecord r;
            r.SetName(name);
            // The first value is SideBezier, the one that tells the two designs apart: 11 for
            // "Fish", 22 for "Gun".
            r.SetPositions(Sliders{bezier, 0, 100, 600, 0, 0, 0});
            r.SetDescription(0, QStringLiteral("the %1").arg(name));
            // The bytes are copied out under the record's own key, because r ends with each pass
            // of the loop.
            designs[r.Key()] = Bytes(r.data(), r.data() + BoardRecord::Size);
        }
        fs.put(testutil::kPath, leftover::catalogueOf(designs));
        controls.sliderMoved = [this](int trackBar, int32_t position) { history.sliderMoved(trackBar, position); };
        controls.endsApartShown = [this](bool apart) { history.endsApartShown(apart); };
        DesignCatalogue::setUp(data);
        commands.startUp();
        history.start();
    }
    // Runs before any member is destroyed, so commands can still use data and the controls.
    ~Window() { commands.shutDown(); }

    // Reads the names from the key index, in index order, so a test sees what the catalogue holds
    // and not what the window shows.
    QStringList names()
    {
        QStringList all;
        for (int32_t e = 0; e < data.entries(); ++e)
            all << ansi::toQString(data.keyIndex().keyAt(e));
        return all;
    }
};

// Rows shared by addAs and rename. Each entry of typed answers one opening of the dialog, and a
// list that runs out stands for closing it. "Gun" then "Gun 2" therefore means one refusal and one
// stored name, while "GUN" alone means one refusal and nothing stored.
void nameRows()
{
    QTest::addColumn<QStringList>("typed");   // at each opening of the dialog
    QTest::addColumn<QString>("stored");      // the name taken, or empty
    QTest::addColumn<QStringList>("reasons"); // a part of each refusal's message
    QTest::newRow("a new name") << QStringList{"Longboard"} << "Longboard" << QStringList{};
    // Outer spaces are dropped before the name is judged, which is also why the row of three
    // spaces counts as empty.
    QTest::newRow("spaces around it") << QStringList{"  Egg  "} << "Egg" << QStringList{};
    // Exactly at the limit of 20; the "too long" row has 21, one past it.
    QTest::newRow("twenty characters") << QStringList{"Twenty characters ok"} << "Twenty characters ok"
                                       << QStringList{};
    // "Œ" and "€" exist in Windows-1252 but not in Latin-1, so a conversion through Latin-1 would
    // fail this row.
    QTest::newRow("Windows-1252 letters") << QStringList{"Œuvre façon €"} << "Œuvre façon €" << QStringList{};
    QTest::newRow("taken, then another") << QStringList{"Gun", "Gun 2"} << "Gun 2"
                                         << QStringList{"A design named \"Gun\" is already stored"};
    // The message quotes the stored spelling "Gun", not the "GUN" that was typed.
    QTest::newRow("taken in another letter case")
        << QStringList{"GUN"} << "" << QStringList{"A design named \"Gun\" is already stored"};
    QTest::newRow("too long") << QStringList{"Twenty-one characters"} << ""
                              << QStringList{"has 21 characters; a name has at most 20"};
    // The refusal lists each character that has no place in the code page, in the order typed; "ó"
    // is absent because Windows-1252 has it.
    QTest::newRow("characters it cannot spell")
        << QStringList{"Łódź ☃", "Lodz"} << "Lodz"
        << QStringList{"cannot store \"Ł\" (U+0141), \"ź\" (U+017A), \"☃\" (U+2603) in a name"};
    QTest::newRow("a tab") << QStringList{"Fish\tTwin"} << "" << QStringList{"cannot hold a tab"};
    QTest::newRow("empty") << QStringList{"   "} << "" << QStringList{"needs a name of 1 to 20 characters"};
    QTest::newRow("closed") << QStringList{} << "" << QStringList{};
}

// The sizes are compared first so that the indexing below stays in range. A failed check here
// returns only from this helper; the calling test carries on, already marked as failed.
void checkReasons(const MemoryView& controls, const QStringList& reasons)
{
    QCOMPARE(controls.notStored.size(), reasons.size());
    for (int i = 0; i < reasons.size(); ++i)
        QVERIFY2(controls.notStored[i].contains(reasons[i]), qPrintable(controls.notStored[i]));
}

} // namespace

class DesignNamesTest : public QObject {
    Q_OBJECT

private slots:
    void addAs_data() { nameRows(); }
    void addAs()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, reasons);
        Window w;
        // Set directly on the controls, without a slider callback; finding 300 in the stored
        // record shows that addAs reads the sliders when it stores.
        w.controls.sliders.SideBezier = 300;
        w.controls.namesTyped = typed;
        QCOMPARE(w.history.addAs(), !stored.isEmpty());
        QVERIFY(w.controls.nameRules.contains("1 to 20 characters"));
        QVERIFY(w.controls.nameRules.contains("Windows-1252"));
        checkReasons(w.controls, reasons);
        if (stored.isEmpty()) {
            QCOMPARE(w.names(), (QStringList{"Fish", "Gun"}));
            // No design has been browsed to, so the current record had no name, and a refusal must
            // not leave one behind.
            QCOMPARE(w.current.Name(), QString());
            return;
        }
        QCOMPARE(w.current.Name(), stored);
        QCOMPARE(w.names().size(), 3);
        // Looked up in the catalogue again, so the checks below do not rest on the current record
        // alone.
        const std::optional<BoardRecord> back = DesignCatalogue::find(w.data, stored);
        QVERIFY(back);
        QCOMPARE(back->Name(), stored);
        QCOMPARE(back->Positions().SideBezier, 300);
        QVERIFY(!w.history.isModified());
    }

    void rename_data()
    {
        nameRows();
        // Only rename has this row: "FISH" clashes with nothing but the design being renamed,
        // whereas addAs would find the name taken.
        QTest::newRow("letter case only") << QStringList{"FISH"} << "FISH" << QStringList{};
    }
    void rename()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, reasons);
        Window w;
        QVERIFY(w.commands.browse(0)); // "Fish"
        // browse() was called on commands, past the history, so the history starts afresh here
        // with "Fish" as its base and no steps; the canUndo() check below relies on that.
        w.history.start();
        w.controls.sliders.SideBezier = 99; // not stored: Rename leaves it so
        w.controls.namesTyped = typed;
        w.history.rename();
        // value(0) gives an empty string when the dialog never opened, so the comparison fails
        // instead of reading out of range.
        QCOMPARE(w.controls.namesOffered.value(0), QString("Fish"));
        // Refused, the dialog opens again with what was typed.
        for (int i = 1; i < w.controls.namesOffered.size(); ++i)
            QCOMPARE(w.controls.namesOffered[i], typed[i - 1]);
        checkReasons(w.controls, reasons);
        if (stored.isEmpty()) {
            QCOMPARE(w.names(), (QStringList{"Fish", "Gun"}));
            QCOMPARE(w.current.Name(), QString("Fish"));
            QVERIFY(!w.history.steps().canUndo());
            return;
        }
        QCOMPARE(w.current.Name(), stored);
        // contains() minds letter case here, so this also holds when "Fish" became "FISH".
        QVERIFY(!w.names().contains("Fish"));
        QCOMPARE(w.names().size(), 2);
        const std::optional<BoardRecord> renamed = DesignCatalogue::find(w.data, stored);
        QVERIFY(renamed);
        // The stored record keeps 11 although the slider stands at 99: only the name was written,
        // and the unsaved move is still on the controls.
        QCOMPARE(renamed->Positions().SideBezier, 11);
        QCOMPARE(renamed->Description(0), QString("the Fish"));
        QCOMPARE(w.controls.sliders.SideBezier, 99);

        // One undo restores the old name in both the catalogue and the current record.
        w.history.undo();
        QCOMPARE(w.names(), (QStringList{"Fish", "Gun"}));
        QCOMPARE(w.current.Name(), QString("Fish"));
        w.history.redo();
        QCOMPARE(w.current.Name(), stored);
        QVERIFY(DesignCatalogue::find(w.data, stored));
    }

    void renameADesignNotStoredSaysSo()
    {
        Window w;
        w.controls.namesTyped = {"Anything"};
        w.history.rename();
        // The dialog must not open at all, even though a name is waiting to be typed.
        QVERIFY(w.controls.namesOffered.isEmpty());
        QCOMPARE(w.controls.notStored.size(), 1);
        QVERIFY2(w.controls.notStored[0].contains("so it has no name to change"), qPrintable(w.controls.notStored[0]));
        QCOMPARE(w.names(), (QStringList{"Fish", "Gun"}));
    }

    // Add keeps its own names.
    void addStillNumbers()
    {
        Window w;
        QVERIFY(w.history.add());
        // The number is the count of designs before the add: "Fish" and "Gun" make 2.
        QCOMPARE(w.current.Name(), QString("Board nr 2"));
    }
};

QTEST_GUILESS_MAIN(DesignNamesTest)
#include "test_design_names.moc"
