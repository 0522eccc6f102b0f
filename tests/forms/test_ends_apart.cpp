// SPDX-License-Identifier: GPL-3.0-or-later
// "Nose and tail apart" in the main window as a user meets it: the command
// from its shortcut and its menu, the tail's sliders below Panel1 moved by
// keys, undo, and a design stored with its ends apart shown and copied.
#include "tests/commands/CatalogueFixture.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

const TailEnd StoredTail{true, 30, -20, 10, -12};

// Board nr 0 with its ends together, Board nr 1 with a wider, squarer tail.
QByteArray TwoDesigns()
{
    Sliders apart{100, 53, 379, 600, 30, 41, 15};
    apart.Tail = StoredTail;
    BoardRecord record;
    record.SetName("Board nr 1");
    record.SetPositions(apart);
    return CatalogueHeader(268, 2, 2) + DesignSlot("Board nr 0", Sliders{0, 0, 200, 600, 0, 0, 10}) +
           QByteArray(reinterpret_cast<const char*>(record.data()), BoardRecord::Size);
}

} // namespace

class EndsApartWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>();
        WriteCatalogue(workingDirectory_->catalogue(), TwoDesigns());
        windows_ = std::make_unique<Windows>();
        Form1 = &windows_->Form1;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    void cleanup()
    {
        windows_.reset();
        workingDirectory_.reset();
    }

    // Ctrl+T sets the ends apart without moving anything and shows the
    // tail's sliders below Panel1, never over it; Ctrl+Z puts it back.
    void theCommandShowsThePanelAndMovesNothing()
    {
        QAction* command = Command();
        QVERIFY(command->isCheckable());
        QVERIFY(windows_->Controls.CommandMenu->actions().contains(command));
        QCOMPARE(command->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QFrame* panel = NamedChild<QFrame>(*Form1, "TailPanel");
        QVERIFY(!panel->isVisible());
        Key(Qt::Key_Right, "TrackBar7", 4);
        const Outline before = Drawn();
        const QString length = windows_->Controls.Edit1->text();

        QTest::keyClick(Form1, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(command->isChecked());
        QVERIFY(panel->isVisible());
        const QRect panel1 = windows_->Controls.Panel1->geometry();
        QVERIFY(panel->geometry().top() > panel1.bottom());
        QVERIFY(Form1->rect().contains(panel->geometry()));
        QCOMPARE(Slider("TailWidthBar")->value(), 4);
        QCOMPARE(Slider("TailWidthBar")->minimum(), -100);
        QCOMPARE(Slider("TailRadiusBar")->maximum(), 60);
        QCOMPARE(Slider("TailBezierBar")->maximum(), 100);
        QCOMPARE(Slider("WidePointBar")->minimum(), -100);
        QVERIFY(Drawn() == before);
        QCOMPARE(windows_->Controls.Edit1->text(), length);
        QVERIFY(windows_->Controls.HalfLengthCommand->text().contains("whole length"));
        QCOMPARE(windows_->Controls.History->steps().undoText(), QString("Nose and tail apart"));

        QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!command->isChecked());
        QVERIFY(!panel->isVisible());
        QCOMPARE(windows_->Controls.HalfLengthCommand->text(), QString("Half-length template"));
        QCOMPARE(windows_->Controls.History->steps().undoText(), QString("Width"));
    }

    // Keys on the tail's sliders move the tail's points and the sides'
    // control points, each a step of its own, named to screen readers.
    void theTailsSlidersMoveTheTail()
    {
        Command()->trigger();
        Key(Qt::Key_Right, "TailWidthBar", 5);
        Key(Qt::Key_PageUp, "WidePointBar", 2);
        Key(Qt::Key_Right, "TailRadiusBar", 3);
        const Outline p = Drawn();
        const Outline nose = ComputeOutline(Sliders{});
        QCOMPARE(p[0].Y, 205); // the tail's corners 5 units further apart
        QCOMPARE(p[9].Y, 55);
        QCOMPARE(p[3], nose[3]); // the nose as it was
        QCOMPARE(p[6], nose[6]);
        QCOMPARE(p[1].X, nose[1].X + 4); // PageUp twice: 4 units to the nose
        QCOMPARE(p[7].X, nose[7].X + 4);
        QCOMPARE(p[10].X, 47);
        QVERIFY(Slider("TailWidthBar")->accessibleName().startsWith("Tail width"));
        QVERIFY(Slider("WidePointBar")->accessibleName().startsWith("Wide point"));
        QVERIFY(Form1->windowTitle().endsWith('*'));

        QTest::keyClick(Form1->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Drawn()[10].X, 50);
        QTest::keyClick(Form1->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Drawn()[1].X, nose[1].X);
        QTest::keyClick(Form1->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Drawn()[0].Y, 200);
        QTest::keyClick(Form1->focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!Command()->isChecked());
        QCOMPARE(Form1->windowTitle(), QString("Board outline designer"));
    }

    // Browsing to a design stored apart shows it apart, one stored together
    // together; Add copies the tail with the rest.
    void browsingAndAddKeepEachDesignsEnds()
    {
        QFrame* panel = NamedChild<QFrame>(*Form1, "TailPanel");
        Browse("up");
        QCOMPARE(Form1->windowTitle(), QString("Board outline designer - Board nr 0"));
        QVERIFY(!panel->isVisible());
        Browse("up");
        QCOMPARE(Form1->windowTitle(), QString("Board outline designer - Board nr 1"));
        QVERIFY(panel->isVisible());
        QVERIFY(Command()->isChecked());
        QCOMPARE(Slider("TailWidthBar")->value(), 30);
        QCOMPARE(Slider("TailRadiusBar")->value(), -20);
        QCOMPARE(Slider("TailBezierBar")->value(), 10);
        QCOMPARE(Slider("WidePointBar")->value(), -12);
        Sliders expected{100, 53, 379, 600, 30, 41, 15};
        expected.Tail = StoredTail;
        QVERIFY(Drawn() == ComputeOutline(expected));

        QTest::mouseClick(windows_->Controls.Button3, Qt::LeftButton); // Add
        QCOMPARE(Form1->windowTitle(), QString("Board outline designer - Board nr 2"));
        Tdata reader;
        SetUpCatalogue(reader);
        QVERIFY(reader.Open());
        BoardRecord copy;
        QVERIFY(reader.Get(reader.Find("Board nr 2"), copy.data()));
        reader.Close();
        QCOMPARE(copy.Positions().Tail, StoredTail);

        QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier); // the browse to Board nr 1
        QVERIFY(!panel->isVisible());
    }

private:
    QAction* Command() const { return NamedChild<QAction>(*Form1, "EndsApartCommand"); }
    QSlider* Slider(const char* name) const { return NamedChild<QSlider>(*Form1, name); }
    Outline Drawn() const { return windows_->Session.Drawing.OutlinePoints; }
    void Key(Qt::Key key, const char* slider, int times)
    {
        QSlider* s = Slider(slider);
        s->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < times; ++i)
            QTest::keyClick(s, key);
    }
    void Browse(const char* arrow)
    {
        QTest::mouseClick(windows_->Controls.UpDown1->findChild<QToolButton*>(arrow), Qt::LeftButton);
    }

    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Windows> windows_;
    TForm1* Form1 = nullptr;
};

QTEST_MAIN(EndsApartWindowTest)
#include "test_ends_apart.moc"
