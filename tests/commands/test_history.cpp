// SPDX-License-Identifier: GPL-3.0-or-later
// The design window's undo history over the real catalogue commands and
// catalogue file, with the window's controls in memory.
#include "CatalogueFixture.h"
#include "commands/CatalogueCommands.h"
#include "commands/ClosingQuestion.h"
#include "commands/DesignHistory.h"
#include "tests/design/FiveBoards.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/MemoryView.h"

#include <QtTest>

Q_DECLARE_METATYPE(Sliders)

namespace {

// A station outline with `nearest` as the sliders it shows.
Sliders StationShape(const QString& board, const Sliders& nearest)
{
    Sliders design = nearest;
    for (const NamedBoard& b : FiveBoards())
        if (b.name.startsWith(board))
            design.Stations = DesignOf(b.figures);
    return design;
}

// What the design shown is, the pan aside.
Sliders ShapeOf(Sliders s)
{
    s.ZoomPan = Sliders{}.ZoomPan;
    return Normalized(s);
}

struct Session {
    WorkingDirectory dir;
    Tdata data;
    BoardRecord current;
    MemoryView controls;
    CatalogueCommands commands{data, current, controls};
    DesignHistory history{commands, current, controls};

    Session()
    {
        controls.sliderMoved = [this](int trackBar, int32_t position) { history.sliderMoved(trackBar, position); };
        controls.endsApartShown = [this](bool apart) { history.endsApartShown(apart); };
        controls.stationsShown = [this](const std::optional<StationDesign>& stations) {
            history.stationsShown(stations);
        };
        SetUpCatalogue(data);
        commands.startUp();
        history.start();
    }
    // The user moves TrackBar<n>.
    void move(int trackBar, int32_t position) { controls.setSliderPosition(trackBar, position); }
    int32_t at(int trackBar) const { return TrackBarOrder(controls.sliders)[trackBar - 1]; }
    QStringList steps() const
    {
        QStringList texts;
        for (int i = 0; i < history.steps().count(); ++i)
            texts << history.steps().text(i);
        return texts;
    }
    std::optional<BoardRecord> stored(const QString& name)
    {
        BoardRecord naming;
        naming.SetName(name);
        BoardRecord r;
        if (!data.Get(data.Find(naming.Key()), r.data()))
            return std::nullopt;
        return r;
    }
};

} // namespace

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    // A script of slider moves ("3:120": TrackBar3 to 120) and "|" for the
    // end of a run (a drag let go, the focus moved).
    void runsOfOneSliderAreOneStep_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("afterOneUndo"); // TrackBar3 and TrackBar7
        QTest::newRow("arrow keys on one slider")
            << QStringList{"3:101", "3:102", "3:103"} << QStringList{"Length"} << QList<int>{100, 0};
        QTest::newRow("two runs of one slider")
            << QStringList{"3:101", "3:102", "|", "3:103"} << QStringList{"Length", "Length"} << QList<int>{102, 0};
        QTest::newRow("another slider between")
            << QStringList{"3:101", "7:5", "3:102"} << QStringList{"Length", "Width", "Length"} << QList<int>{101, 5};
        QTest::newRow("a run back to where it began")
            << QStringList{"3:101", "3:100"} << QStringList{} << QList<int>{100, 0};
        QTest::newRow("back to the start, then on") << QStringList{"7:-3", "|", "3:110", "3:100", "3:90"}
                                                    << QStringList{"Width", "Length"} << QList<int>{100, -3};
        QTest::newRow("the pan is no step") << QStringList{"4:300", "4:200"} << QStringList{} << QList<int>{100, 0};
    }
    void runsOfOneSliderAreOneStep()
    {
        QFETCH(QStringList, script);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, afterOneUndo);
        Session s;
        for (const QString& act : script) {
            if (act == "|") {
                s.history.endRun();
                continue;
            }
            s.move(act.section(':', 0, 0).toInt(), act.section(':', 1).toInt());
        }
        QCOMPARE(s.steps(), steps);
        s.history.undo();
        QCOMPARE((QList<int>{s.at(3), s.at(7)}), afterOneUndo);
    }

    void modifiedMeansNotAsStored()
    {
        Session s;
        QVERIFY(!s.history.isModified());
        QCOMPARE(s.history.caption("P"), QString("P"));
        s.move(4, 0); // panning changes the view only
        QVERIFY(!s.history.isModified());
        s.move(7, 10);
        QCOMPARE(s.history.caption("P"), QString("P*"));
        s.move(7, 0);
        QVERIFY(!s.history.isModified()); // as at start again

        s.move(3, 150);
        QVERIFY(s.history.add());
        QCOMPARE(s.history.caption("P"), QString("P - Board nr 0"));
        QVERIFY(s.history.isStored());
        s.history.undo(); // Add is not undone, the length is
        QCOMPARE(s.at(3), 100);
        QCOMPARE(s.history.caption("P"), QString("P - Board nr 0*"));
        QCOMPARE(s.data.Count(), 1);
        s.history.redo();
        QVERIFY(!s.history.isModified());

        s.controls.typed = {"a line", "", "", ""};
        s.history.describe();
        QVERIFY(s.history.isModified());
        QVERIFY(s.history.save());
        QVERIFY(!s.history.isModified());
        s.history.undo(); // the description
        QCOMPARE(s.current.Description(0), QString());
        QCOMPARE(s.controls.shown[0], QString());
        QVERIFY(s.history.isModified());

        // Deleted, it is stored no more; undone, it is again.
        s.history.redo();
        s.history.deleteDesign();
        QVERIFY(!s.history.isStored());
        QVERIFY(s.history.isModified());
        s.history.undo();
        QVERIFY(s.history.isStored());
        QVERIFY(!s.history.isModified());
    }

    void undoOfDeletePutsTheStoredRecordBack()
    {
        Session s;
        s.move(1, 33);
        s.history.add(); // Board nr 0
        s.move(7, 12);   // not saved: the catalogue keeps 0
        const BoardRecord before = *s.stored("Board nr 0");
        s.history.deleteDesign();
        QVERIFY(!s.stored("Board nr 0"));
        QCOMPARE(s.history.steps().undoText(), QString("Delete Board nr 0"));

        s.history.undo();
        const std::optional<BoardRecord> back = s.stored("Board nr 0");
        QVERIFY(back);
        QVERIFY(*back == before); // byte for byte, as it was stored
        QCOMPARE(s.at(7), 12);    // the sliders stay
        QCOMPARE(s.history.steps().redoText(), QString("Delete Board nr 0"));

        s.history.redo();
        QVERIFY(!s.stored("Board nr 0"));
        QCOMPARE(s.data.Count(), 0);
        QVERIFY(s.controls.notStored.isEmpty());
    }

    void redoOfDeleteDeletesWhatIsStoredThen()
    {
        Session s;
        s.move(3, 150);
        s.history.add(); // Board nr 0 at 150
        s.history.deleteDesign();
        s.history.undo(); // back at 150
        s.history.undo(); // the length: 100, not stored
        s.history.save(); // Board nr 0 at 100
        QCOMPARE(s.stored("Board nr 0")->Positions().LengthExtra, 100);
        s.history.redo(); // the length: 150 again
        s.history.redo(); // Delete
        QVERIFY(!s.stored("Board nr 0"));
        s.history.undo(); // puts back what the last delete took: 100
        QCOMPARE(s.stored("Board nr 0")->Positions().LengthExtra, 100);
        QVERIFY(s.controls.notStored.isEmpty());
    }

    void undoOfDeleteRefusedWhenTheNameIsTaken()
    {
        Session s;
        s.history.add(); // Board nr 0
        s.move(7, 20);
        s.history.add(); // Board nr 1 at 20
        s.history.deleteDesign();
        s.move(7, 30);
        s.history.endRun();
        s.history.add(); // the count is 1 again: Board nr 1 at 30
        QCOMPARE(s.current.Name(), QString("Board nr 1"));
        s.history.undo(); // the width, 30 back to 20
        s.history.undo(); // Delete: the name is taken
        QCOMPARE(s.controls.notStored.size(), 1);
        QVERIFY(s.controls.notStored[0].contains("Board nr 1"));
        QVERIFY(s.controls.notStored[0].contains("another design in the catalogue has that name now"));
        QCOMPARE(s.stored("Board nr 1")->Positions().WidthExtra, 30); // not overwritten
        QCOMPARE(s.steps(), (QStringList{"Width", "Width"}));         // the refused step is gone
        QCOMPARE(s.history.steps().index(), 1);
    }

    void browsingIsUndoneWithTheDesignItLeft()
    {
        Session s;
        s.move(3, 200);
        s.controls.typed = {"first", "", "", ""};
        s.history.describe();
        s.history.add(); // Board nr 0
        s.move(7, -20);
        s.controls.typed = {"second", "", "", ""};
        s.history.describe();
        s.history.add(); // Board nr 1
        s.move(5, 40);   // changed, not stored
        s.commands.shutDown();
        s.commands.startUp(); // the cursor before the first design
        s.history.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 0"));
        QCOMPARE((QList<int>{s.at(3), s.at(5), s.at(7)}), (QList<int>{200, 0, 0}));
        QVERIFY(!s.history.isModified());
        QCOMPARE(s.history.steps().undoText(), QString("Browse to Board nr 0"));

        s.history.undo();
        QCOMPARE(s.current.Name(), QString("Board nr 1"));
        QCOMPARE((QList<int>{s.at(3), s.at(5), s.at(7)}), (QList<int>{200, 40, -20}));
        QCOMPARE(s.controls.shown[0], QString("second"));
        QVERIFY(s.history.isModified());

        s.history.redo();
        QCOMPARE(s.current.Name(), QString("Board nr 0"));
        QCOMPARE(s.controls.shown[0], QString("first"));
        QVERIFY(!s.history.isModified());
    }

    // What closing asks, decided from the history alone: nothing while no
    // change would be lost; else to store the design first, under a new
    // name ("Add") when the catalogue holds none under its name.
    void closingQuestion_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("text"); // empty: nothing asked
        QTest::addColumn<QString>("informative");
        QTest::addColumn<bool>("storesAsNew");
        const QString addFirst = "Add it to the catalogue before closing?";
        const QString saveFirst = "Save the changes before closing?";
        QTest::newRow("untouched") << QStringList{} << QString() << QString() << false;
        QTest::newRow("moved and back") << QStringList{"move", "move back"} << QString() << QString() << false;
        QTest::newRow("only panned") << QStringList{"pan"} << QString() << QString() << false;
        QTest::newRow("moved, never stored")
            << QStringList{"move"} << "This design is not stored in the catalogue." << addFirst << true;
        QTest::newRow("described, never stored")
            << QStringList{"describe"} << "This design is not stored in the catalogue." << addFirst << true;
        QTest::newRow("stored") << QStringList{"move", "add"} << QString() << QString() << false;
        QTest::newRow("stored, then moved")
            << QStringList{"add", "move"} << "\"Board nr 0\" has changes that are not stored." << saveFirst << false;
        QTest::newRow("stored, then deleted")
            << QStringList{"add", "delete"} << "\"Board nr 0\" is not stored in the catalogue." << addFirst << true;
    }
    void closingQuestion()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, text);
        QFETCH(QString, informative);
        QFETCH(bool, storesAsNew);
        Session s;
        s.controls.typed = {"a line", "", "", ""};
        for (const QString& act : script) {
            if (act == "move")
                s.move(3, 120);
            else if (act == "move back")
                s.move(3, 100);
            else if (act == "pan")
                s.move(4, 300);
            else if (act == "describe")
                s.history.describe();
            else if (act == "add")
                QVERIFY(s.history.add());
            else if (act == "delete")
                s.history.deleteDesign();
        }

        const ClosingQuestion asked = ClosingQuestion::of(s.history, s.current.Name());

        QCOMPARE(asked.ask, !text.isEmpty());
        QCOMPARE(asked.text, text);
        QCOMPARE(asked.informativeText, informative);
        QCOMPARE(asked.storesAsNew, storesAsNew);
    }

    // Set apart, the tail starts where the nose is and nothing moves; the
    // tail's sliders are steps of their own; one undo of the command puts
    // the ends together as they were.
    void endsApartIsOneStepAndTheTailsSlidersAreSteps()
    {
        Session s;
        s.move(7, 12);
        s.move(6, -8);
        s.move(5, 30);
        const Sliders together = s.controls.sliders;
        s.history.setEndsApart(true);
        QCOMPARE(s.controls.sliders.Tail, (TailEnd{true, 12, -8, 30, 0}));
        QVERIFY(ComputeOutline(s.controls.sliders) == ComputeOutline(together));
        QCOMPARE(s.steps().mid(3), QStringList{"Nose and tail apart"});

        s.move(TailWidthSlider, 25);
        s.move(TailWidthSlider, 26);
        s.history.endRun();
        s.move(WidePointSlider, -40);
        QCOMPARE(s.steps().mid(4), (QStringList{"Tail width", "Wide point"}));
        QVERIFY(s.history.isModified());

        s.history.undo();
        QCOMPARE(s.controls.sliders.Tail.WidePoint, 0);
        s.history.undo();
        QCOMPARE(s.controls.sliders.Tail.WidthExtra, 12);
        s.history.undo();
        QVERIFY(!s.controls.sliders.Tail.Apart);
        QCOMPARE(Normalized(s.controls.sliders), together);
        s.history.redo();
        QCOMPARE(s.controls.sliders.Tail, (TailEnd{true, 12, -8, 30, 0}));

        // Setting it as it already is adds no step.
        const int count = s.history.steps().count();
        s.history.setEndsApart(true);
        QCOMPARE(s.history.steps().count(), count);
    }

    // Put together, the tail's controls keep where they were, hidden; one
    // undo shows them apart again as they were, one redo together.
    void endsTogetherIsOneStepThatKeepsTheTail()
    {
        Session s;
        s.move(7, 12);
        const Sliders together = s.controls.sliders;
        s.history.setEndsApart(true);
        s.move(TailWidthSlider, 30);
        s.move(WidePointSlider, 20);
        const TailEnd apart = s.controls.sliders.Tail;
        s.history.setEndsApart(false);
        QCOMPARE(s.steps().last(), QString("Nose and tail together"));
        QVERIFY(!s.controls.sliders.Tail.Apart);
        QVERIFY(ComputeOutline(s.controls.sliders) == ComputeOutline(together));

        s.history.undo();
        QCOMPARE(s.controls.sliders.Tail, apart);
        QCOMPARE(s.history.steps().undoText(), QString("Wide point"));
        s.history.redo();
        QVERIFY(!s.controls.sliders.Tail.Apart);
        QCOMPARE(s.history.steps().undoText(), QString("Nose and tail together"));
    }

    // Stored apart, the ends come back apart when browsing to the design,
    // and a design stored together puts them together again; undoing the
    // browse shows the tail as it was.
    void browsingShowsEachDesignsEnds()
    {
        Session s;
        QVERIFY(s.history.add()); // Board nr 0: ends together
        s.history.setEndsApart(true);
        s.move(TailWidthSlider, 40);
        s.move(TailBezierSlider, 0);
        s.move(TailRadiusSlider, -30);
        QVERIFY(s.history.add()); // Board nr 1: ends apart
        const TailEnd tail{true, 40, -30, 0, 0};
        QCOMPARE(s.stored("Board nr 1")->Positions().Tail, tail);
        QVERIFY(!s.stored("Board nr 0")->Positions().Tail.Apart);

        s.commands.shutDown();
        s.commands.startUp(); // the cursor before the first design
        s.history.browse(0);
        QCOMPARE(s.current.Name(), QString("Board nr 0"));
        QVERIFY(!s.controls.sliders.Tail.Apart);
        QVERIFY(!s.history.isModified());
        s.history.browse(0); // to Board nr 1
        QCOMPARE(s.controls.sliders.Tail, tail);
        QVERIFY(!s.history.isModified());
        s.history.undo();
        QVERIFY(!s.controls.sliders.Tail.Apart);
        s.history.redo();
        QCOMPARE(s.controls.sliders.Tail, tail);

        // Add after browsing copies the tail with the rest.
        QVERIFY(s.history.add());
        QCOMPARE(s.current.Name(), QString("Board nr 2"));
        QCOMPARE(s.stored("Board nr 2")->Positions(), s.stored("Board nr 1")->Positions());

        // Put together and saved, the design reads as together again.
        s.history.setEndsApart(false);
        QVERIFY(s.history.isModified());
        QVERIFY(s.history.save());
        QVERIFY(!s.stored("Board nr 2")->Positions().Tail.Apart);
    }

    // One step shows another shape, station outline or sliders, in place of
    // the one shown, under the design's name and description, at its pan;
    // undone, the shape before is back as it was, and the design counts as
    // changed exactly while the two differ from what is stored.
    void showDesignIsOneStep_data()
    {
        QTest::addColumn<Sliders>("from");
        QTest::addColumn<Sliders>("to");
        QTest::addColumn<bool>("stored");
        QTest::newRow("sliders to stations") << Sliders{} << StationShape("paddleboard", Shortboard()) << false;
        QTest::newRow("stored sliders to stations")
            << ShortboardWithSquareTail() << StationShape("street deck", InwardSides()) << true;
        QTest::newRow("stations to stations, sliders alike")
            << StationShape("fish", Shortboard()) << StationShape("shortboard", Shortboard()) << true;
        QTest::newRow("stations to sliders") << StationShape("longboard", Sliders{}) << Sliders{} << true;
    }
    void showDesignIsOneStep()
    {
        QFETCH(Sliders, from);
        QFETCH(Sliders, to);
        QFETCH(bool, stored);
        Session s;
        s.controls.sliders = from;
        s.controls.sliders.ZoomPan = 250;
        s.history.start();
        s.controls.typed = {"kept", "", "", ""};
        s.history.describe();
        if (stored)
            QVERIFY(s.history.add());
        const QString name = s.current.Name();
        const int stepsBefore = s.history.steps().count();
        QVERIFY(s.history.isModified() != stored);

        s.history.showDesign(from, "Edit as stations"); // the shape shown: no step
        QCOMPARE(s.history.steps().count(), stepsBefore);

        s.history.showDesign(to, "Edit as stations");
        QCOMPARE(s.history.steps().count(), stepsBefore + 1);
        QCOMPARE(s.history.steps().undoText(), QString("Edit as stations"));
        QCOMPARE(ShapeOf(s.controls.sliders), ShapeOf(to));
        QCOMPARE(s.controls.sliders.ZoomPan, 250);
        QCOMPARE(s.current.Name(), name);
        QCOMPARE(s.current.Description(0), QString("kept"));
        QCOMPARE(s.controls.shown[0], QString("kept"));
        QVERIFY(s.history.isModified());

        s.history.undo();
        QCOMPARE(ShapeOf(s.controls.sliders), ShapeOf(from));
        QCOMPARE(s.history.isModified(), !stored);
        s.history.redo();
        QCOMPARE(ShapeOf(s.controls.sliders), ShapeOf(to));
        QVERIFY(s.history.isModified());

        // Stored as it is shown, then the shape before it is a change.
        QVERIFY(stored ? s.history.save() : s.history.add());
        QVERIFY(!s.history.isModified());
        s.history.undo();
        QCOMPARE(ShapeOf(s.controls.sliders), ShapeOf(from));
        QVERIFY(s.history.isModified());
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "test_history.moc"
