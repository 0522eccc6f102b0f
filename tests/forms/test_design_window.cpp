// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a user meets it: undo and redo, the caption naming the
// design and marking changes, the question at closing, read-only readouts,
// what screen readers are told, and a picture without stale drawing. Real
// input events on the offscreen platform.
#include "tests/commands/CatalogueFixture.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/CloseQuestion.h"
#include "tests/support/WindowFixture.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Drives the designer's main window with real key and mouse events and checks what it then shows,
// stores and announces. A catalogue of two designs is written before a test; Start builds and
// shows the windows, Act turns script strings such as "TrackBar3 Right*3" into input, and the
// slots compare sliders, caption, menu texts and the catalogue as read from disk. Data functions
// supply the scripts and the expected end states. The windows and the working directory are kept
// by the fixture base, so Start must run before a test touches Form1, Controls or Session.
const QString Program = QStringLiteral("Board outline designer");

// Two designs in the catalogue at start: Board nr 0 (length 200, width 10)
// and Board nr 1 (length 300, width -10).
QByteArray TwoDesigns()
{
    // The third slider position is the length and the seventh the width. The order counts too: the
    // first Up after a start shows Board nr 0, the second Board nr 1.
    return CatalogueHeader(268, 2, 2) + DesignSlot("Board nr 0", Sliders{0, 0, 200, 600, 0, 0, 10}) +
           DesignSlot("Board nr 1", Sliders{0, 0, 300, 600, 0, 0, -10});
}

} // namespace

// init and cleanup run around each data row, not just around each slot, so a row meets a new
// catalogue and no windows. Helpers that hold QVERIFY or QCOMPARE must return void, since these
// macros return from the function they stand in.
class DesignWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void undoAndRedo_data();
    void undoAndRedo();
    void aDragIsOneStep();
    void closing_data();
    void closing();
    void logoutClosesWithoutAsking();
    void logoutTakesBackAQuestionShown();
    void readoutsAreReadOnly();
    void slidersTellTheirValue_data();
    void slidersTellTheirValue();
    void readoutsTellTheirValue();
    void pictureAsAfterAFreshStart_data();
    void pictureAsAfterAFreshStart();

private:
    // Kept apart from init because closing() has to alter the catalogue on disk before the windows
    // open it.
    void Start();
    // Runs one action of a script (see undoAndRedo_data).
    void Act(const QString& action);
    QAction* Command(const QString& command) const;
    // Gives both texts in the form of the "menu" column, for example "Undo Length | Redo"; a bare
    // "Undo" or "Redo" stands for nothing to undo or redo.
    QString Menu() const { return Command("Undo")->text() + " | " + Command("Redo")->text(); }
    QList<int> LengthAndWidth() const { return {Controls->TrackBar3->value(), Controls->TrackBar7->value()}; }
    // Each stored design as "name:length", read by a second catalogue.
    QStringList Catalogue() const;
};

void DesignWindowTest::init()
{
    // The working directory comes first, as it supplies the path the catalogue is written to.
    enterWorkingDirectory();
    WriteCatalogue(workingDirectory_->catalogue(), TwoDesigns());
}

void DesignWindowTest::cleanup()
{
    closeAll();
}

void DesignWindowTest::Start()
{
    // The order matters: the form must be on screen before it can become active, and it must be
    // active before focus and shortcuts work as they do for a user.
    buildWindows();
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

QAction* DesignWindowTest::Command(const QString& command) const
{
    // Matches the beginning of the text because the rest changes with the history: "Undo" finds
    // "Undo Length" as well as the bare "Undo". The result is null when nothing matches.
    for (QAction* action : Controls->CommandMenu->actions())
        if (action->text().startsWith(command))
            return action;
    return nullptr;
}

QStringList DesignWindowTest::Catalogue() const
{
    // A reader of its own shows what has reached the file, not what the window holds in memory. It
    // can be used while the window still has the catalogue open, as the Cancel row of closing()
    // does.
    Tdata reader;
    SetUpCatalogue(reader);
    if (!reader.Open())
        return {"not open"};
    QStringList designs;
    BoardRecord r;
    // Get fills r and ends the loop at the first index it refuses. The design with length 200
    // becomes "Board nr 0:200"; width and description are left out, so a test on those has to look
    // elsewhere.
    for (int32_t i = 0; reader.Get(i, r.data()); ++i)
        designs << QStringLiteral("%1:%2").arg(r.Name()).arg(r.Positions().LengthExtra);
    reader.Close();
    return designs;
}

void DesignWindowTest::Act(const QString& action)
{
    // The verb is the first word and the rest is everything after the first space, so "Desc a
    // line" types "a line" with its inner space. An action of one word leaves the rest empty.
    const QString verb = action.section(' ', 0, 0);
    const QString rest = action.section(' ', 1);
    if (verb.startsWith("TrackBar")) {
        // "TrackBar3 Right*3": the slider takes the focus, the key is pressed
        // that many times.
        auto* slider = Form1->findChild<QSlider*>(verb);
        QVERIFY2(slider, qPrintable(verb));
        // Taking the focus is part of what is tested: presses on one slider merge into one step
        // until the focus moves to another slider.
        slider->setFocus(Qt::TabFocusReason);
        const QMap<QString, Qt::Key> keys{{"Right", Qt::Key_Right}, {"Left", Qt::Key_Left},
                                          {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                          {"PgUp", Qt::Key_PageUp}, {"PgDown", Qt::Key_PageDown}};
        // "Right*3" gives 3 presses, while "Home", having no star, gives 1.
        const int times = rest.contains('*') ? rest.section('*', 1).toInt() : 1;
        for (int i = 0; i < times; ++i)
            QTest::keyClick(slider, keys.value(rest.section('*', 0, 0)));
    } else if (verb == "Ctrl+Z" || verb == "Ctrl+Shift+Z" || verb == "Ctrl+Y") {
        // Redo has two shortcuts. Y is chosen by the last letter, so Ctrl+Z and Ctrl+Shift+Z share
        // the Z key and differ in the modifiers alone.
        const Qt::KeyboardModifiers mods =
            verb == "Ctrl+Shift+Z" ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        // Pressed on the widget that has the focus, as a user's key would be, or on the form
        // itself when nothing has it.
        QTest::keyClick(Form1->focusWidget() ? Form1->focusWidget() : Form1, verb.endsWith('Y') ? Qt::Key_Y : Qt::Key_Z,
                        mods);
    } else if (verb == "Menu") {
        // "Menu Undo" finds the command by its first word, whatever the step it names at that
        // moment.
        QAction* command = Command(rest);
        QVERIFY2(command, qPrintable(rest));
        command->trigger();
    } else if (verb == "Up" || verb == "Down") {
        // The arrows are child buttons named "up" and "down", hence the lower case.
        QTest::mouseClick(Controls->UpDown1->findChild<QToolButton*>(verb.toLower()), Qt::LeftButton);
    } else if (verb == "Desc") {
        // Typed into the first line, where the cursor is, and Enter.
        QTimer::singleShot(0, [this, rest] {
            // Runs from the dialog's own event loop: the click on Button7 below does not return
            // while the dialog is open, so the typing has to be queued before it.
            QTest::keyClicks(Form3->focusWidget(), rest);
            QTest::keyClick(Form3->focusWidget(), Qt::Key_Return);
        });
        QTimer rescue; // ends the dialog rather than hang
        rescue.setSingleShot(true);
        // Hiding a dialog ends its event loop, which lets the click return. The timer is local, so
        // it is gone with this branch and cannot hide a later dialog.
        QObject::connect(&rescue, &QTimer::timeout, [this] { Form3->hide(); });
        rescue.start(3000);
        QTest::mouseClick(Controls->Button7, Qt::LeftButton);
        // Keys reach the main window once it is active again.
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    } else {
        // What is left are plain buttons. A verb missing from the map is reported by name instead
        // of clicking a null widget.
        const QMap<QString, QWidget*> buttons{{"Add", Controls->Button3},
                                              {"Save", Controls->Button4},
                                              {"Delete", Controls->Button5},
                                              {"Refresh", Controls->Button1}};
        QVERIFY2(buttons.contains(verb), qPrintable(verb));
        QTest::mouseClick(buttons[verb], Qt::LeftButton);
    }
}

// Each row gives a script and the state expected after it. A start without a script has length
// 100, width 0 and no design name; the asterisk marks a design that differs from what is stored or
// from the start.
void DesignWindowTest::undoAndRedo_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<int>>("lengthAndWidth"); // TrackBar3 and TrackBar7
    QTest::addColumn<QStringList>("catalogue");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menu"); // the texts of Undo and Redo
    const QStringList two{"Board nr 0:200", "Board nr 1:300"};
    const QString named = Program + " - Board nr 0";

    QTest::newRow("nothing done") << QStringList{} << QList<int>{100, 0} << two << Program << "Undo | Redo";
    // Three presses take the length from 100 to 103, and one Ctrl+Z takes it back to 100, which
    // also clears the asterisk.
    QTest::newRow("arrow keys on one slider, one step")
        << QStringList{"TrackBar3 Right*3", "Ctrl+Z"} << QList<int>{100, 0} << two << Program << "Undo | Redo Length";
    QTest::newRow("redone by Ctrl+Shift+Z")
        << QStringList{"TrackBar3 Right*3", "Ctrl+Z", "Ctrl+Shift+Z"} << QList<int>{103, 0} << two << Program + "*"
        << "Undo Length | Redo";
    QTest::newRow("redone by Ctrl+Y") << QStringList{"TrackBar7 Left*2", "Ctrl+Z", "Ctrl+Y"} << QList<int>{100, -2}
                                      << two << Program + "*"
                                      << "Undo Width | Redo";
    // Length 102, width 1 and length 103 make three steps, as the focus left TrackBar3 in between.
    // Two undos give back length 102 and width 0, with the first length step still to be undone.
    QTest::newRow("the focus moved: two steps")
        << QStringList{"TrackBar3 Right*2", "TrackBar7 Right", "TrackBar3 Right", "Ctrl+Z", "Ctrl+Z"}
        << QList<int>{102, 0} << two << Program + "*"
        << "Undo Length | Redo Width";
    QTest::newRow("from the menu") << QStringList{"TrackBar7 End", "Menu Undo", "Menu Redo", "Menu Undo"}
                                   << QList<int>{100, 0} << two << Program << "Undo | Redo Width";
    // Browsing is a step in the history but not a change to the design, so the caption has the
    // name and no asterisk.
    QTest::newRow("browsing") << QStringList{"Up"} << QList<int>{200, 10} << two << named
                              << "Undo Browse to Board nr 0 | Redo";
    // The length of 99 set before browsing comes back, and with it the missing name and the
    // asterisk.
    QTest::newRow("browsing undone") << QStringList{"TrackBar3 Left", "Up", "Ctrl+Z"} << QList<int>{99, 0} << two
                                     << Program + "*"
                                     << "Undo Length | Redo Browse to Board nr 0";
    QTest::newRow("browsing undone and redone")
        << QStringList{"Up", "Up", "Ctrl+Z", "Ctrl+Z", "Ctrl+Y"} << QList<int>{200, 10} << two << named
        << "Undo Browse to Board nr 0 | Redo Browse to Board nr 1";
    // The place in the catalogue goes back with the undo: after Board nr 1 is undone to Board nr
    // 0, Up shows Board nr 1 again. The new step also drops what could be redone.
    QTest::newRow("browsing goes on from the design undone to")
        << QStringList{"Up", "Up", "Ctrl+Z", "Up"} << QList<int>{300, -10} << two << Program + " - Board nr 1"
        << "Undo Browse to Board nr 1 | Redo";
    // Add is not a step, so Ctrl+Z undoes the length, 201 to 200. The caption keeps the new name,
    // with an asterisk because Board nr 2 is stored with 201.
    QTest::newRow("undo after Add keeps the stored design")
        << QStringList{"Up", "TrackBar3 Right", "Add", "Ctrl+Z"} << QList<int>{200, 10}
        << (two + QStringList{"Board nr 2:201"}) << Program + " - Board nr 2*"
        << "Undo Browse to Board nr 0 | Redo Length";
    // End takes the length to 400 and Save stores it. The undo brings the slider back to 200 while
    // the file keeps 400, hence the asterisk.
    QTest::newRow("undo after Save keeps the stored design")
        << QStringList{"Up", "TrackBar3 End", "Save", "Ctrl+Z"} << QList<int>{200, 10}
        << QStringList{"Board nr 0:400", "Board nr 1:300"} << named + "*"
        << "Undo Browse to Board nr 0 | Redo Length";
    // Delete, unlike Add and Save, is a step. The sliders keep the deleted design's positions, and
    // the asterisk tells that they are no longer stored.
    QTest::newRow("Delete") << QStringList{"Up", "Delete"} << QList<int>{200, 10} << QStringList{"Board nr 1:300"}
                            << named + "*"
                            << "Undo Delete Board nr 0 | Redo";
    // The design returns to its former place, ahead of Board nr 1, and not to the end of the
    // catalogue.
    QTest::newRow("Delete undone") << QStringList{"Up", "Delete", "Ctrl+Z"} << QList<int>{200, 10} << two << named
                                   << "Undo Browse to Board nr 0 | Redo Delete Board nr 0";
    QTest::newRow("Delete undone and redone") << QStringList{"Up", "Delete", "Ctrl+Z", "Ctrl+Shift+Z"}
                                              << QList<int>{200, 10} << QStringList{"Board nr 1:300"} << named + "*"
                                              << "Undo Delete Board nr 0 | Redo";
    // The sliders stood at 205 when the design stored with 200 was deleted. The undo writes 200
    // back to the catalogue and leaves 205 on the slider, so the change is still marked.
    QTest::newRow("a changed design deleted and put back as stored")
        << QStringList{"Up", "TrackBar3 Right*5", "Delete", "Ctrl+Z"} << QList<int>{205, 10} << two << named + "*"
        << "Undo Length | Redo Delete Board nr 0";
    QTest::newRow("description") << QStringList{"Desc a line"} << QList<int>{100, 0} << two << Program + "*"
                                 << "Undo Description | Redo";
    QTest::newRow("description undone") << QStringList{"Desc a line", "Ctrl+Z"} << QList<int>{100, 0} << two << Program
                                        << "Undo | Redo Description";
    // Five steps are made: width, browse, length, description and delete. The script has six
    // undos, so the last one finds nothing left and must change nothing.
    QTest::newRow("all the way back") << QStringList{"TrackBar7 Right", "Up",     "TrackBar3 Right", "Desc x",
                                                     "Delete",          "Ctrl+Z", "Ctrl+Z",          "Ctrl+Z",
                                                     "Ctrl+Z",          "Ctrl+Z", "Ctrl+Z"}
                                      << QList<int>{100, 0} << two << Program << "Undo | Redo Width";
}

void DesignWindowTest::undoAndRedo()
{
    QFETCH(QStringList, script);
    QFETCH(QList<int>, lengthAndWidth);
    QFETCH(QStringList, catalogue);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    Start();
    for (const QString& action : script)
        Act(action);

    // The sliders are compared first, since the drawing and the readout checked further down are
    // worked out from the same two numbers.
    QCOMPARE(LengthAndWidth(), lengthAndWidth);
    QCOMPARE(Catalogue(), catalogue);
    QCOMPARE(Form1->windowTitle(), caption);
    QCOMPARE(Menu(), menu);
    // What is drawn and measured follows the sliders.
    QCOMPARE(Controls->Edit3->text(), QString::number((70 + lengthAndWidth[1]) * 4));
    // The point's X is 550 plus the length position, 653 at position 103. The readout above is (70
    // + width) * 4, so width -2 shows 272.
    QCOMPARE(Session->Drawing.OutlinePoints[3].X, 550 + lengthAndWidth[0]);
    // A disabled command's shortcut does nothing.
    QCOMPARE(Command("Undo")->isEnabled(), menu.section(" | ", 0, 0) != "Undo");
    // A command is expected to be enabled exactly when its text names a step, as in "Redo Width".
    QCOMPARE(Command("Redo")->isEnabled(), menu.section(" | ", 1) != "Redo");
}

void DesignWindowTest::aDragIsOneStep()
{
    Start();
    // A slider gives no direct access to its handle's place, so the style is asked for it with an
    // option filled from the slider's present state. A wrong minimum, maximum or position here
    // would make the press miss the handle.
    QSlider* slider = Controls->TrackBar3;
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    const QPoint handle =
        slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();

    // Two drags, each through several positions.
    QList<int> afterDrag{slider->value()};
    for (int drag = 0; drag < 2; ++drag) {
        // The second drag starts 40 pixels further on, where the first one left the handle.
        const QPoint from = handle + QPoint(drag * 40, 0);
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        // Four moves in steps of 10 pixels, so the slider passes through positions between press
        // and release that must not become steps of their own.
        for (int dx = 10; dx <= 40; dx += 10)
            QTest::mouseMove(slider, from + QPoint(dx, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(40, 0));
        afterDrag << slider->value();
        // More than one unit per drag is required; with a single unit there would be nothing to
        // merge and the count below would prove little.
        QVERIFY(afterDrag[drag + 1] > afterDrag[drag] + 1);
    }
    QCOMPARE(Controls->History->steps().count(), 2);
    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier);
    // afterDrag holds the value at the start, after the first drag and after the second, so the
    // two undos walk it backwards.
    QCOMPARE(slider->value(), afterDrag[1]);
    QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(slider->value(), afterDrag[0]);
}

// In rows that expect no question the answer is Cancel, so a question asked by mistake would keep
// the window open and fail the row.
void DesignWindowTest::closing_data()
{
    QTest::addColumn<bool>("catalogueOpens");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("asked"); // the store button of the question, empty for none
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("catalogue"); // afterwards
    const QStringList two{"Board nr 0:200", "Board nr 1:300"};
    const int cancel = QMessageBox::Cancel, discard = QMessageBox::Discard, save = QMessageBox::Save;

    QTest::newRow("untouched") << true << QStringList{} << cancel << "" << true << two;
    // Position 100 goes to 102 and back. What counts is whether the design differs now, not
    // whether keys were pressed.
    QTest::newRow("changed and back") << true << QStringList{"TrackBar3 Right*2", "TrackBar3 Left*2"} << cancel << ""
                                      << true << two;
    // TrackBar4 pans the zoom window, which is no change to the design.
    QTest::newRow("only panned") << true << QStringList{"TrackBar4 Home"} << cancel << "" << true << two;
    QTest::newRow("browsed") << true << QStringList{"Up", "Up"} << cancel << "" << true << two;
    QTest::newRow("stored") << true << QStringList{"TrackBar3 Right", "Add"} << cancel << "" << true
                            << two + QStringList{"Board nr 2:101"};
    // A design without a name is offered "Add"; one shown from the catalogue and then changed is
    // offered "Save", as in the rows further down.
    QTest::newRow("changed, Discard") << true << QStringList{"TrackBar3 Right"} << discard << "Add" << true << two;
    QTest::newRow("changed, Add") << true << QStringList{"TrackBar3 Right"} << save << "Add" << true
                                  << two + QStringList{"Board nr 2:101"};
    QTest::newRow("changed, Cancel") << true << QStringList{"TrackBar3 Right"} << cancel << "Add" << false << two;
    QTest::newRow("browsed, changed, Save") << true << QStringList{"Up", "TrackBar3 End"} << save << "Save" << true
                                            << QStringList{"Board nr 0:400", "Board nr 1:300"};
    QTest::newRow("description changed") << true << QStringList{"Up", "Desc more"} << discard << "Save" << true << two;
    // The name is still in the caption after Delete, but the stored design is gone, so the
    // question offers "Add".
    QTest::newRow("deleted") << true << QStringList{"Up", "Delete"} << discard << "Add" << true
                             << QStringList{"Board nr 1:300"};
    // A failed store must not lose the design: the window stays open although the user chose to
    // store it.
    QTest::newRow("no catalogue, Add: not stored, kept open")
        << false << QStringList{"TrackBar3 Right"} << save << "Add" << false << QStringList{"not open"};
}

void DesignWindowTest::closing()
{
    QFETCH(bool, catalogueOpens);
    QFETCH(QStringList, script);
    QFETCH(int, answer);
    QFETCH(QString, asked);
    QFETCH(bool, closed);
    QFETCH(QStringList, catalogue);
    if (!catalogueOpens) {
        // A directory called board2.TDA is made once the file is gone, so that the windows find no
        // catalogue they can open. This has to happen before Start builds them.
        QFile::remove(workingDirectory_->catalogue());
        QDir(workingDirectory_->path()).mkdir("board2.TDA");
    }
    Start();
    for (const QString& action : script)
        Act(action);

    // Must exist before close(), which does not return while a question waits for its answer.
    CloseQuestion user{QMessageBox::StandardButton(answer)};
    Form1->close();

    QCOMPARE(user.asked, asked.isEmpty() ? 0 : 1);
    QCOMPARE(user.storeButton, asked);
    QCOMPARE(Form1->isVisible(), !closed);
    // The catalogue is let go when the window closes, and is still held when the user cancels.
    QCOMPARE(Session->data2.isOpen(), catalogueOpens && !closed); // FormClose ran
    // value(0) gives an empty text when no error was shown, so the check fails in the ordinary way
    // instead of reading past the end of the list.
    if (!catalogueOpens)
        QVERIFY(user.errors.value(0).contains("not stored"));
    else
        QVERIFY(user.errors.isEmpty());
    if (!closed)
        QVERIFY(Form1->windowTitle().endsWith('*'));
    QCOMPARE(Catalogue(), catalogue);
}

void DesignWindowTest::logoutClosesWithoutAsking()
{
    Start();
    Act("TrackBar3 Right");
    // Would answer Cancel and keep the window open if a question came up, so the checks below
    // would notice it.
    CloseQuestion user{QMessageBox::Cancel};
    Form1->closeWithoutAsking();
    QCOMPARE(user.asked, 0);
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Session->data2.isOpen());
    QCOMPARE(Catalogue(), (QStringList{"Board nr 0:200", "Board nr 1:300"}));
}

void DesignWindowTest::logoutTakesBackAQuestionShown()
{
    Start();
    Act("TrackBar3 Right");
    bool questionShown = false;
    QTimer logout;
    logout.setInterval(10);
    // close() below blocks in the question's event loop, so the logout has to come from a timer
    // that looks for the question every 10 ms. The flag is set before the call so that later ticks
    // do not repeat it.
    QObject::connect(&logout, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && !questionShown) {
            questionShown = true;
            Form1->closeWithoutAsking();
        }
    });
    logout.start();
    CloseQuestion rescue{QMessageBox::Cancel}; // answers only if the question stayed

    Form1->close();

    QVERIFY(questionShown);
    // Zero shows that the question was taken back by the logout and not by an answer.
    QCOMPARE(rescue.asked, 0);
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Session->data2.isOpen());
    QCOMPARE(Catalogue(), (QStringList{"Board nr 0:200", "Board nr 1:300"}));
}

void DesignWindowTest::readoutsAreReadOnly()
{
    Start();
    for (QLineEdit* readout : {Controls->Edit1, Controls->Edit2, Controls->Edit3}) {
        const QString shown = readout->text();
        readout->setFocus(Qt::TabFocusReason);
        // Both typing and deleting are tried, and the text must be the same after the two
        // together.
        QTest::keyClicks(readout, "42");
        QTest::keyClick(readout, Qt::Key_Backspace);
        QCOMPARE(readout->text(), shown);
        // Its text can still be selected and copied.
        QTest::keyClick(readout, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(readout, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    }
    // Length position 100 stands for 1000 + 2 * 100 = 1200 mm. The fixed text also shows that the
    // loop did not merely compare empty readouts.
    QCOMPARE(Controls->Edit1->text(), QString("1200"));
}

// The name gives millimetres and the position slider units. Most sliders count 2 mm a unit, so -2
// is said as -4 mm; the length adds 1000 mm, and the width is (70 + 100) * 4 = 680 mm at its end.
void DesignWindowTest::slidersTellTheirValue_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says"); // part of the description
    QTest::newRow("TrackBar1") << "TrackBar1"
                               << "Right*3" << 3 << "Side Bezier points 6 mm"
                               << "towards the ends";
    QTest::newRow("TrackBar2") << "TrackBar2"
                               << "Left*2" << -2 << "Side radius -4 mm"
                               << "long sides";
    QTest::newRow("TrackBar3") << "TrackBar3"
                               << "Home" << 0 << "Length 1000 mm"
                               << "Length 1000 mm, corner to corner";
    QTest::newRow("TrackBar4") << "TrackBar4"
                               << "Home" << -200 << "Zoom pan -400 mm"
                               << "pans the zoom window";
    QTest::newRow("TrackBar5") << "TrackBar5"
                               << "End" << 100 << "End Bezier points 200 mm"
                               << "towards its corners";
    QTest::newRow("TrackBar6") << "TrackBar6"
                               << "End" << 60 << "End radius 120 mm"
                               << "ends";
    QTest::newRow("TrackBar7") << "TrackBar7"
                               << "End" << 100 << "Width 680 mm"
                               << "Width 680 mm, corner to corner";
}

void DesignWindowTest::slidersTellTheirValue()
{
    QFETCH(QString, slider);
    QFETCH(QString, key);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, says);
    Start();
    auto* widget = Form1->findChild<QSlider*>(slider);
    // Asked for before the slider moves and used again afterwards, so the checks cover a reader
    // that already knows the slider.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(reader);
    QCOMPARE(reader->role(), QAccessible::Slider);
    QVERIFY(reader->text(QAccessible::Name).endsWith(" mm"));
    QCOMPARE(reader->text(QAccessible::Description), widget->toolTip());

    Act(slider + ' ' + key);

    QCOMPARE(widget->value(), position);
    QCOMPARE(reader->text(QAccessible::Name), name);
    QVERIFY2(reader->text(QAccessible::Description).contains(says), qPrintable(reader->text(QAccessible::Description)));
    QVERIFY(reader->text(QAccessible::Description).startsWith(name));
    QCOMPARE(widget->toolTip(), reader->text(QAccessible::Description));
    // The value interface reports the slider's own position, -2 for the radius row, while the name
    // reports -4 mm.
    QCOMPARE(reader->valueInterface()->currentValue().toInt(), position);
}

void DesignWindowTest::readoutsTellTheirValue()
{
    Start();
    // Width position 5 gives (70 + 5) * 4 = 300 mm across, and the length stays at its 1200 mm.
    Act("TrackBar7 Right*5");
    const QString expected[][2] = {{"Length 1200 mm", "overall"},
                                   {"Width 300 mm", "across the middle"},
                                   {"Corner width 300 mm", "between the corners"}};
    const QLineEdit* readouts[] = {Controls->Edit1, Controls->Edit2, Controls->Edit3};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(const_cast<QLineEdit*>(readouts[i]));
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        // A line edit has the role of editable text even when it is read-only, so the state is
        // what tells a screen reader that it cannot be changed.
        QVERIFY(reader->state().readOnly);
        QCOMPARE(reader->text(QAccessible::Name), expected[i][0]);
        // The value is the last word but one of the name: "Corner width 300 mm" gives "300".
        QCOMPARE(reader->text(QAccessible::Value), expected[i][0].section(' ', -2, -2));
        QVERIFY(reader->text(QAccessible::Description).contains(expected[i][1]));
        QCOMPARE(readouts[i]->toolTip(), reader->text(QAccessible::Description));
    }
}

// The scripts make the outline shrink, bend, move or jump, where parts of an earlier drawing could
// be left behind.
void DesignWindowTest::pictureAsAfterAFreshStart_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::newRow("shorter, two at a time") << QStringList{"TrackBar3 PgDown*15"};
    QTest::newRow("longest, then shortest") << QStringList{"TrackBar3 End", "TrackBar3 Home"};
    QTest::newRow("shorter, Refresh, longer") << QStringList{"TrackBar3 Home", "Refresh", "TrackBar3 PgUp*10"};
    QTest::newRow("narrower and curved") << QStringList{"TrackBar7 Home", "TrackBar2 End", "TrackBar6 Left*20",
                                                        "TrackBar1 PgUp*40", "TrackBar3 Home"};
    QTest::newRow("browsing") << QStringList{"Up", "Up", "Down"};
    QTest::newRow("undone") << QStringList{"TrackBar3 End", "TrackBar7 Home", "Ctrl+Z", "Ctrl+Z", "TrackBar3 Left*5"};
    QTest::newRow("panned") << QStringList{"TrackBar3 End", "TrackBar4 Home", "TrackBar3 Home"};
}

void DesignWindowTest::pictureAsAfterAFreshStart()
{
    QFETCH(QStringList, script);
    Start();
    for (const QString& action : script)
        Act(action);
    // Read before the second set of windows is built, as are the two pictures, so that nothing
    // done below can touch them.
    const Sliders last = windows_->View().sliderPositions();
    const QImage main = Form1->picture();
    const QImage zoom = Form2->picture();

    // A new start with the sliders at those positions before the window
    // is shown; the first window lets the catalogue go, or the new one
    // would start as a second copy, which says so below the sliders.
    windows_->Session.data2.Close();
    Windows fresh;
    // The positions are put in the order of the sliders' numbers, so TrackBar1 takes index 0 and
    // TrackBar7 index 6.
    const std::array<int32_t, 7> positions = TrackBarOrder(last);
    for (int trackBar = 1; trackBar <= 7; ++trackBar) {
        auto* slider = fresh.Form1.findChild<QSlider*>(QStringLiteral("TrackBar%1").arg(trackBar));
        // Without signals the new windows do not react to seven separate moves; what they show
        // comes from a single start at the final positions.
        const QSignalBlocker quiet(slider);
        slider->setValue(positions[trackBar - 1]);
    }
    fresh.Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh.Form1));

    // The images are compared whole, so a single leftover pixel fails the row.
    QCOMPARE(main, fresh.Form1.picture());
    QCOMPARE(zoom, fresh.Form2.picture());
    QCOMPARE(Controls->Edit1->text(), fresh.Controls.Edit1->text());
}

// The test class is declared in a source file, so the generated .moc has to be included here,
// after the class.
QTEST_MAIN(DesignWindowTest)
#include "test_design_window.moc"
