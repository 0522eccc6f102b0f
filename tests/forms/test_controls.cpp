// SPDX-License-Identifier: GPL-3.0-or-later
// The controls with rules of their own and the error guard, on a bare
// window, and the sliders as the main window lays them out: the event rules
// that the windows rely on.
#include "platform/HandlerGuard.h"
#include "platform/UpDown.h"
#include "tests/support/ErrorBoxWatcher.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

namespace {

// Handlers as a window has them, each taking its sender; they record what
// reached them.
class Handlers : public QObject {
public:
    // Raised by counting() and failing(), so one counter serves the slider, check box and error
    // tests.
    int calls = 0;
    // Stays null until counting() or arrow() runs, so the tests compare it only in rows that
    // expect at least one event.
    QObject* sender = nullptr;
    // The buttons in the order reported, kept as int so that the list compares directly with the
    // QList<int> column of the data rows.
    QList<int> arrows;
    bool standardError = true; // what failing() throws

    void counting(QObject* from)
    {
        ++calls;
        sender = from;
    }
    void arrow(QObject* from, TUDBtnType button)
    {
        sender = from;
        arrows << button;
    }
    void failing(QObject*)
    {
        // Counted before the throw: the count then shows that the handler was reached, although it
        // never returns normally.
        ++calls;
        if (standardError)
            throw std::runtime_error("Disk full");
        // An int does not derive from std::exception, so a catch for that type alone would let it
        // through.
        throw 42;
    }
};

// A slider as the main window lays it out (its TrackBar7, on a catalogue in
// a fresh directory), given the range -10 to 10.
struct LayoutSlider {
    // The order of these members matters: they are constructed top to bottom and destroyed in
    // reverse, so the directory is there before the windows and outlasts them, and slider can be
    // read from windows.
    WorkingDirectory directory;
    Windows windows;
    QSlider* slider = windows.Controls.TrackBar7;

    LayoutSlider() { slider->setRange(-10, 10); }
};

} // namespace

// Qt Test runs the private slots. A slot ending in _data fills a table, and the slot of the same
// name without the ending runs once per row, building its widgets and Handlers anew, so no count
// or position carries over between rows.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void trackBarSetInCode_data();
    void trackBarSetInCode();
    void trackBarKeys_data();
    void trackBarKeys();
    void upDownArrows_data();
    void upDownArrows();
    void upDownSpaceOnFocusedArrow_data();
    void upDownSpaceOnFocusedArrow();
    void checkBoxClick_data();
    void checkBoxClick();
    void handlerErrorShowsBoxAndGoesOn_data();
    void handlerErrorShowsBoxAndGoesOn();
};

void ControlsTest::trackBarSetInCode_data()
{
    QTest::addColumn<int>("start");
    // The value asked for, which may lie outside the range; "position" is where the slider must
    // end up.
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    // Range -10..10 throughout.
    QTest::newRow("real change") << 0 << 5 << 5 << 1;
    // QSlider emits valueChanged only when the value really differs, hence no call.
    QTest::newRow("same position") << 3 << 3 << 3 << 0;
    // 99 is cut to 10, and 10 differs from the start 0, so the handler still runs once.
    QTest::newRow("clamped above") << 0 << 99 << 10 << 1;
    QTest::newRow("clamped below") << 0 << -99 << -10 << 1;
    // 50 is cut to 10, where the slider already stands: the comparison is made after clamping, so
    // nothing is emitted.
    QTest::newRow("clamped to where it is") << 10 << 50 << 10 << 0;
}

void ControlsTest::trackBarSetInCode()
{
    QFETCH(int, start);
    QFETCH(int, set);
    QFETCH(int, position);
    QFETCH(int, changes);
    LayoutSlider layout;
    QSlider* trackBar = layout.slider;
    // Set before the handler is connected; otherwise a start other than 0 could be counted as a
    // change.
    trackBar->setValue(start);
    Handlers handlers;
    HandlerGuard::connect(trackBar, &QSlider::valueChanged, &handlers, &Handlers::counting);

    trackBar->setValue(set);

    QCOMPARE(trackBar->value(), position);
    QCOMPARE(handlers.calls, changes);
    if (changes)
        QCOMPARE(handlers.sender, trackBar);
}

void ControlsTest::trackBarKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("left at the minimum") << -10 << int(Qt::Key_Left) << -10 << 0;
    QTest::newRow("end") << 0 << int(Qt::Key_End) << 10 << 1;
    QTest::newRow("end at the maximum") << 10 << int(Qt::Key_End) << 10 << 0;
    // From 0 to 2 means a page step of 2. LayoutSlider sets only the range and QSlider's own
    // default is 10, so this row checks the step that the window's layout gives.
    QTest::newRow("page up") << 0 << int(Qt::Key_PageUp) << 2 << 1;
}

void ControlsTest::trackBarKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(int, changes);
    LayoutSlider layout;
    QSlider* trackBar = layout.slider;
    trackBar->setValue(start);
    Handlers handlers;
    HandlerGuard::connect(trackBar, &QSlider::valueChanged, &handlers, &Handlers::counting);

    // The key goes straight to the slider, as a press and a release, so the test need not give it
    // the focus first.
    QTest::keyClick(trackBar, Qt::Key(key));

    QCOMPARE(trackBar->value(), position);
    QCOMPARE(handlers.calls, changes);
}

void ControlsTest::upDownArrows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("arrows");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("reported");
    QTest::addColumn<bool>("stopsAtEnds");
    QTest::newRow("up from 0") << 0 << QStringList{"up"} << 1 << QList<int>{btNext} << true;
    // Stopped at its end, the control neither moves nor reports the press.
    QTest::newRow("down at 0") << 0 << QStringList{"down"} << 0 << QList<int>{} << true;
    QTest::newRow("up at 100") << 100 << QStringList{"up"} << 100 << QList<int>{} << true;
    QTest::newRow("down twice") << 50 << QStringList{"down", "down"} << 48 << QList<int>{btPrev, btPrev} << true;
    // The first press goes from 99 to 100 and is reported; the second finds the control at its end
    // and is not.
    QTest::newRow("up past the end") << 99 << QStringList{"up", "up"} << 100 << QList<int>{btNext} << true;
    // The first down is dropped at 0, up goes to 1 and the last down returns to 0: three presses,
    // two reports.
    QTest::newRow("down then up") << 0 << QStringList{"down", "up", "down"} << 0 << QList<int>{btNext, btPrev} << true;
    // Not stopping at its ends, the control reports every press and keeps
    // its position in range.
    QTest::newRow("go on: down at 0") << 0 << QStringList{"down", "down"} << 0 << QList<int>{btPrev, btPrev} << false;
    QTest::newRow("go on: up at 100") << 100 << QStringList{"up"} << 100 << QList<int>{btNext} << false;
    // 99 goes to 100, the second up is reported but stays at 100, and down gives 99. Were the
    // position to run on to 101, the result would be 100.
    QTest::newRow("go on: up past the end")
        << 99 << QStringList{"up", "up", "down"} << 99 << QList<int>{btNext, btNext, btPrev} << false;
}

void ControlsTest::upDownArrows()
{
    QFETCH(int, start);
    QFETCH(QStringList, arrows);
    QFETCH(int, position);
    QFETCH(QList<int>, reported);
    QFETCH(bool, stopsAtEnds);
    QWidget window;
    window.resize(300, 200);
    auto* upDown = new UpDown(&window);
    upDown->setGeometry(10, 10, 41, 90);
    upDown->setRange(0, 100);
    upDown->setPosition(start);
    upDown->setStopsAtEnds(stopsAtEnds);
    Handlers handlers;
    HandlerGuard::connect(upDown, &UpDown::clicked, &handlers, &Handlers::arrow);
    window.show();

    for (const QString& arrow : arrows) {
        // The arrows are found by object name, so the strings in the rows must match the names
        // UpDown gives its buttons.
        auto* button = upDown->findChild<QToolButton*>(arrow);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // A mouse press must not move the keyboard focus to the arrow, though Tab does reach it,
        // as the next test shows.
        QVERIFY(!button->hasFocus());
    }

    QCOMPARE(upDown->position(), position);
    QCOMPARE(handlers.arrows, reported);
    if (!reported.isEmpty())
        QCOMPARE(handlers.sender, upDown);
}

void ControlsTest::upDownSpaceOnFocusedArrow_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("up from 0") << 0 << "up" << 1 << QList<int>{btNext};
    QTest::newRow("down from 5") << 5 << "down" << 4 << QList<int>{btPrev};
    // This test never calls setStopsAtEnds(), so the row also holds the control to stopping at its
    // ends by default.
    QTest::newRow("down at 0") << 0 << "down" << 0 << QList<int>{};
}

void ControlsTest::upDownSpaceOnFocusedArrow()
{
    QFETCH(int, start);
    QFETCH(QString, arrow);
    QFETCH(int, position);
    QFETCH(QList<int>, reported);
    QWidget window;
    window.resize(300, 200);
    // Created before the UpDown because Qt's tab order follows creation order; Tab from here then
    // leads to the arrows.
    auto* before = new QPushButton("Before", &window);
    before->setGeometry(60, 10, 80, 30);
    auto* upDown = new UpDown(&window);
    upDown->setGeometry(10, 10, 41, 90);
    upDown->setRange(0, 100);
    upDown->setPosition(start);
    Handlers handlers;
    HandlerGuard::connect(upDown, &UpDown::clicked, &handlers, &Handlers::arrow);
    window.show();
    // Until the window is active QApplication::focusWidget() can be null, and the focus checks
    // below would fail.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Tab brings the focus from the button to the upper arrow, then on to
    // the lower one.
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), upDown->upArrow());
    if (arrow == "down")
        QTest::keyClick(upDown->upArrow(), Qt::Key_Tab);
    QToolButton* focused = arrow == "up" ? upDown->upArrow() : upDown->downArrow();
    QCOMPARE(QApplication::focusWidget(), focused);
    // Ties upArrow() and downArrow() to the object names by which upDownArrows() finds the same
    // buttons.
    QCOMPARE(focused->objectName(), arrow);

    QTest::keyClick(focused, Qt::Key_Space);

    QCOMPARE(upDown->position(), position);
    QCOMPARE(handlers.arrows, reported);
}

void ControlsTest::checkBoxClick_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("clicks");
    // toggled is emitted only on a change of state, so setting a checked box to checked counts no
    // click.
    QTest::newRow("set to the state it has") << true << "set checked" << true << 0;
    QTest::newRow("set unchecked") << true << "set unchecked" << false << 1;
    QTest::newRow("set checked") << false << "set checked" << true << 1;
    QTest::newRow("user click") << true << "mouse" << false << 1;
    QTest::newRow("space key") << false << "space" << true << 1;
}

// The check box's click event is its toggled signal.
void ControlsTest::checkBoxClick()
{
    QFETCH(bool, start);
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(int, clicks);
    QWidget window;
    window.resize(300, 200);
    auto* checkBox = new QCheckBox("Check", &window);
    checkBox->setGeometry(10, 10, 120, 21);
    // Done before connecting, so the starting state is not counted as a click.
    checkBox->setChecked(start);
    Handlers handlers;
    HandlerGuard::connect(checkBox, &QCheckBox::toggled, &handlers, &Handlers::counting);
    window.show();

    // The mouse position is given because a QCheckBox takes clicks only on its indicator and
    // label; the default, the middle of this 120 pixel wide box, could miss them.
    if (action == "mouse")
        QTest::mouseClick(checkBox, Qt::LeftButton, {}, QPoint(8, 10));
    else if (action == "space")
        QTest::keyClick(checkBox, Qt::Key_Space);
    else
        checkBox->setChecked(action == "set checked");

    QCOMPARE(checkBox->isChecked(), checked);
    QCOMPARE(handlers.calls, clicks);
}

void ControlsTest::handlerErrorShowsBoxAndGoesOn_data()
{
    QTest::addColumn<bool>("standardError");
    // For a standard exception the box shows its what() text; for anything else there is no text
    // to take, so a fixed one is expected.
    QTest::addColumn<QString>("message");
    QTest::newRow("std::exception") << true << "Disk full";
    QTest::newRow("anything else") << false << "Unknown error";
}

void ControlsTest::handlerErrorShowsBoxAndGoesOn()
{
    QFETCH(bool, standardError);
    QFETCH(QString, message);
    QWidget window;
    window.resize(300, 200);
    auto* button = new QPushButton("Button", &window);
    button->setGeometry(10, 50, 80, 30);
    Handlers handlers;
    handlers.standardError = standardError;
    HandlerGuard::connect(button, &QPushButton::clicked, &handlers, &Handlers::failing);
    window.show();

    // The second round shows that the connection survives an error.
    for (int round = 1; round <= 2; ++round) {
        // A new watcher per round, so that the box seen in round 1 cannot satisfy the checks of
        // round 2.
        ErrorBoxWatcher watcher;
        // Armed before the click because the handler throws while mouseClick() is still running.
        watcher.arm();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(watcher.shown);
        QCOMPARE(watcher.text, message);
        QCOMPARE(watcher.icon, QMessageBox::Critical);
        // The program went on: the same control still reaches its handler.
        QCOMPARE(handlers.calls, round);
    }
    QVERIFY(window.isVisible());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
