// SPDX-License-Identifier: GPL-3.0-or-later
// The three windows as the program builds them, driven with real input
// events on the offscreen platform.
#include "catalogue/Tdata.h"
#include "tests/support/ErrorBoxWatcher.h"
#include "tests/support/RedrawSpy.h"
#include "tests/support/WindowFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Drives the three windows through Qt's test framework, which calls init() before and cleanup()
// after each test function and data row. Functions ending in _data fill the table from which the
// function of the same name fetches its values. Most tests show the main window, place a
// RedrawSpy, send one input and then compare the number of redraws and the readouts. Where the spy
// is placed decides whether the first paint counts. The description dialog blocks while it runs,
// so its tests queue their input on a timer before calling exec().
QColor PixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// The right-click menu's entries as the user reads them, "-" for a separator.
QStringList MenuEntries(const TForm1& form)
{
    // The menu is looked up by object name on the form passed in, so this also serves a form that
    // a test built itself, outside the fixture.
    QStringList entries;
    for (const QAction* action : NamedChild<QMenu>(form, "CommandMenu")->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Counts the close events that reach a window.
class CloseCounter : public QObject {
public:
    // Close events seen so far, counted on arrival whether or not the window then accepts them.
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            ++closes;
        // False passes the event on, so the watched window still handles its own close.
        return false;
    }
};

// Runs `then` from the event loop once `window` has been shown.
class WhenShown : public QObject {
public:
    // The filter goes when this object is destroyed, so the object must live as long as the wait
    // for the window does.
    WhenShown(QWidget* window, std::function<void()> then) : then_(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // One show is enough: with the filter gone, a window hidden and shown again does not
            // run the call twice.
            watched->removeEventFilter(this);
            // A zero timer lets the code that is showing the window finish first. Called directly
            // from here, a function that closes another window would run in the middle of that
            // code. With this object as context, the call is dropped if the object is destroyed
            // before the timer fires.
            QTimer::singleShot(0, this, then_);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

// QObject has to stay the first base for moc. The fixture is a private base, so its windows and
// helpers are at hand here without becoming part of the test's interface.
class WindowsTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void windowFrames_data();
    void windowFrames();
    void layout_data();
    void layout();
    void tabOrder();
    void menuOpensFromKeyboard_data();
    void menuOpensFromKeyboard();
    void everyMenuCommandHasItsOwnShortcut();
    void menuIsWholeBeforeTheWindowsAttach();
    void firstPaintRedrawsAndShowsZoom();
    void sliderChangeRunsOneRedraw_data();
    void sliderChangeRunsOneRedraw();
    void sliderLeftWhereItIsRunsNothing_data();
    void sliderLeftWhereItIsRunsNothing();
    void refreshRedraws();
    void closedZoomStaysHiddenUntilNextRedraw();
    void repaintOrUncoverRunsNoRedraw_data();
    void repaintOrUncoverRunsNoRedraw();
    void resizeRedrawsOnNewSurface();
    void shownAgainRedraws();
    void porExchangesCalibrationTexts();
    void enterPressesOnlyAFocusedButton_data();
    void enterPressesOnlyAFocusedButton();
    void descriptionLayout_data();
    void descriptionLayout();
    void descriptionTabOrder();
    void descriptionDialogResult_data();
    void descriptionDialogResult();
    void descriptionDialogKeys_data();
    void descriptionDialogKeys();
    void closingMainWindowEndsProgram();
    void closedMainWindowRunsNoCommand_data();
    void closedMainWindowRunsNoCommand();

private:
    // Kept out of the slots, since QtTest would run a private slot without arguments as a test of
    // its own.
    void ShowMain();

    // Searches the main window's whole tree, so a control inside Panel1 or GroupBox1 is found by
    // name too. The description dialog has a Button1 and an Edit1 of its own, which is why its
    // tests search from Form3 instead. Gives null for an unknown name, so callers check the
    // result.
    QWidget* Find(const QString& name) const { return Form1->findChild<QWidget*>(name); }
};

// Runs before each data row as well, so slider positions, texts and saved designs are set up anew
// for each. The directory is entered before the windows are built.
void WindowsTest::init()
{
    enterWorkingDirectory();
    buildWindows();
}

// QtTest calls this after a failed test as well, so a test that returns early at a failed check
// needs no tidying of its own.
void WindowsTest::cleanup()
{
    closeAll();
}

// Tests that count redraws place their spy after this call and expect exact numbers, so they rely
// on the first paint's redraw having run by the time it returns.
void WindowsTest::ShowMain()
{
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

// Looks at the windows as built, before any is shown, so ShowMain() must not be called here.
void WindowsTest::startUpState()
{
    QVERIFY(Controls->por->isChecked());
    QCOMPARE(Controls->pw->text(), "203");
    QCOMPARE(Controls->ph->text(), "282");
    // Closing the main window, and no other, ends the program.
    QVERIFY(Form1->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(!Form2->testAttribute(Qt::WA_QuitOnClose) && !Form3->testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(!Form1->isVisible() && !Form2->isVisible() && !Form3->isVisible());

    // Building the windows and letting events through runs no redraw.
    QTest::qWait(50);
    // These texts are the ones the layout gives the boxes. A redraw would put figures such as 1200
    // and 280 in their place, so finding them unchanged shows that none has run.
    QCOMPARE(Controls->Edit1->text(), "Edit1");
    QCOMPARE(Controls->Edit2->text(), "Edit2");
    QCOMPARE(Controls->Edit3->text(), "Edit2");
    QVERIFY(!Session->Drawing.OutlineDrawn);
    QVERIFY(!Form2->isVisible());
}

void WindowsTest::windowFrames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("fontPixels");
    // The dialog's background is the palette's own window colour, which depends on the style in
    // use, so it is read here; the other two windows are expected to be plain white.
    const QColor face = QApplication::palette().color(QPalette::Window);
    // 608 pixels of the main window's layout, and the measurements area
    // below Panel1 with its two rows of figures.
    QTest::newRow("main window") << "Form1"
                                 << "Board outline designer" << QPoint(19, 65) << QSize(1048, 710) << QColor(Qt::white)
                                 << 12;
    QTest::newRow("zoom window") << "Form2"
                                 << "Form2" << QPoint(888, 6) << QSize(391, 945) << QColor(Qt::white) << 10;
    QTest::newRow("description dialog") << "Form3"
                                        << "Descripton" << QPoint(210, 234) << QSize(352, 116) << face << 10;
}

// The windows are not shown here, so the positions and sizes compared are those given when they
// were built, before a window system could move them or add a frame.
void WindowsTest::windowFrames()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QPoint, position);
    QFETCH(QSize, clientSize);
    QFETCH(QColor, background);
    QFETCH(int, fontPixels);
    QWidget* const windows[] = {Form1, Form2, Form3};
    QWidget* form = nullptr;
    for (QWidget* w : windows) {
        if (w->objectName() == window)
            form = w;
    }
    // A name in the table that matches none of the three windows leaves the pointer null and stops
    // the row here.
    QVERIFY(form);

    QVERIFY(form->isWindow());
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->pos(), position);
    QCOMPARE(form->size(), clientSize);
    QCOMPARE(form->palette().color(QPalette::Window), background);
    QCOMPARE(form->font().pixelSize(), fontPixels);
    QCOMPARE(form->font().family(), QString("DejaVu Sans"));
}

// One row for each control, named after it, so that a failure names the control. Bounds are
// relative to the parent in the second column: Button6 at (20, 79) is measured from the corner of
// GroupBox1, not of the window.
void WindowsTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds"); // a label's size follows its text: width and height -1
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("range"); // min, max, position of a slider or up-down

    // Text and range may be left out. They are then empty, which layout() takes to mean that the
    // control shows no text and has no range to compare.
    auto row = [](const char* name, const char* parent, QRect bounds, const QString& text = {}, QList<int> range = {}) {
        QTest::newRow(name) << QString(name) << QString(parent) << bounds << text << range;
    };
    row("ListBox1", "Form1", {10, 315, 346, 90});
    row("Edit1", "Form1", {945, 364, 80, 21}, "Edit1");
    row("Edit2", "Form1", {945, 394, 80, 21}, "Edit2");
    // Starts at 600 rather than at an end or at zero; this is the pan that
    // firstPaintRedrawsAndShowsZoom() counts on when it looks for the board's end at the zoom
    // window's left edge.
    row("TrackBar4", "Form1", {0, 414, 799, 25}, {}, {-200, 1000, 600});
    row("Edit3", "Form1", {945, 423, 80, 21}, "Edit2");
    row("Panel1", "Form1", {10, 453, 1023, 140});
    row("Label1", "Panel1", {10, 10, -1, -1}, "Radius :");
    row("TrackBar2", "Panel1", {89, 10, 188, 21}, {}, {-100, 200, 0});
    row("Label2", "Panel1", {10, 49, -1, -1}, "Bezier points :");
    row("TrackBar1", "Panel1", {89, 49, 188, 21}, {}, {0, 500, 0});
    row("Label3", "Panel1", {10, 89, -1, -1}, "Length :");
    row("TrackBar3", "Panel1", {89, 89, 188, 21}, {}, {0, 400, 100});
    row("Label4", "Panel1", {286, 10, -1, -1}, "Radius :");
    row("TrackBar6", "Panel1", {364, 10, 179, 21}, {}, {-60, 60, 0});
    row("Label5", "Panel1", {286, 49, -1, -1}, "Bezier points :");
    row("TrackBar5", "Panel1", {364, 49, 179, 21}, {}, {0, 100, 0});
    row("Label6", "Panel1", {286, 89, -1, -1}, "Width :");
    row("TrackBar7", "Panel1", {364, 89, 179, 21}, {}, {-100, 100, 0});
    row("Button2", "Panel1", {542, 10, 109, 31}, "Print outline");
    row("por", "Panel1", {542, 49, 99, 21}, "Print Portriat");
    row("Button1", "Panel1", {542, 79, 50, 31}, "Refresh");
    row("GroupBox1", "Panel1", {670, 10, 148, 119}, "Calibrate");
    row("UpDown1", "Panel1", {837, 10, 41, 90}, {}, {0, 100, 0});
    row("Button4", "Panel1", {886, 10, 51, 31}, "Save");
    row("Button3", "Panel1", {886, 69, 51, 31}, "Add");
    row("Button7", "Panel1", {945, 10, 51, 31}, "Desc");
    row("Button5", "Panel1", {945, 69, 51, 31}, "Delete");
    row("pw", "GroupBox1", {69, 10, 50, 21}, "203");
    row("Label9", "GroupBox1", {26, 20, -1, -1}, "Width");
    row("Label8", "GroupBox1", {119, 20, -1, -1}, "mm");
    row("ph", "GroupBox1", {69, 39, 50, 21}, "282");
    row("Label10", "GroupBox1", {22, 49, -1, -1}, "Height");
    row("Label7", "GroupBox1", {119, 49, -1, -1}, "mm");
    row("Button6", "GroupBox1", {20, 79, 99, 31}, "Calibrate Printer");
}

void WindowsTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(QList<int>, range);

    // Looking the control up by name and then checking its parent catches a control that was moved
    // to another panel but kept its name.
    QWidget* widget = Find(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // Each control in the table needs a name for assistive tools, including sliders and lists that
    // have no text of their own.
    QVERIFY(!widget->accessibleName().isEmpty());
    // A width of -1 marks a label, whose size depends on the font's measurements; for it only the
    // top left corner is compared.
    if (bounds.width() < 0)
        QCOMPARE(widget->pos(), bounds.topLeft());
    else
        QCOMPARE(widget->geometry(), bounds);

    // Stays empty for a control of none of the kinds below, such as a slider, the list or a panel,
    // and so matches a row without text. The check box is an abstract button and is read as one.
    QString shown;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        shown = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        shown = group->title();
    QCOMPARE(shown, text);

    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        QCOMPARE((QList<int>{slider->minimum(), slider->maximum(), slider->value()}), range);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickInterval(), 1);
        QCOMPARE(slider->tickPosition(), name == "TrackBar4" ? QSlider::TicksBothSides : QSlider::TicksBelow);
    } else if (name == "UpDown1") {
        // The up-down is not a QSlider, so its range is read through its own class from the
        // controls.
        const UpDown* upDown = Controls->UpDown1;
        QCOMPARE((QList<int>{upDown->minimum(), upDown->maximum(), upDown->position()}), range);
    } else {
        // A range given for a control that has none would otherwise go unchecked without notice.
        QVERIFY(range.isEmpty());
    }
}

// Walks the whole ring: the expected list holds 29 names and starts and ends with Button1, so 28
// presses of Tab must lead back to the start. A control added to the window without a place in the
// list makes the walk differ from there on.
void WindowsTest::tabOrder()
{
    ShowMain();
    // The up-down control is entered at its upper arrow.
    const QStringList expected{"Button1", "TrackBar1", "TrackBar2", "TrackBar3", "TrackBar5", "TrackBar6", "TrackBar7",
                               "Button2", "Button3", "up", "down", "Button4", "Button5", "por", "Button7", "pw", "ph",
                               "Button6", "Edit1", "Edit2", "TrackBar4", "Edit3", "ListBox1",
                               // the measurements area below Panel1
                               "TrueLength", "TrueWidth", "TrueWidth12In", "TrueCornerWidth", "TrueWaist", "Button1"};
    QWidget* window = Form1;
    Controls->Button1->setFocus(Qt::OtherFocusReason);
    QStringList visited{window->focusWidget()->objectName()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        // Each Tab goes to the control that holds the focus at that moment, as from a real
        // keyboard, so the path follows the focus and not the list.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        visited << window->focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

// The edit boxes have rows of their own because a QLineEdit brings its own context menu; for them
// too the window's command menu has to open.
void WindowsTest::menuOpensFromKeyboard_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeyCombination>("key");
    QTest::newRow("Menu key on a slider") << "TrackBar3" << QKeyCombination(Qt::Key_Menu);
    QTest::newRow("Shift+F10 on a slider") << "TrackBar3" << QKeyCombination(Qt::SHIFT | Qt::Key_F10);
    QTest::newRow("Shift+F10 on a readout") << "Edit1" << QKeyCombination(Qt::SHIFT | Qt::Key_F10);
    QTest::newRow("Menu key on a calibration box") << "pw" << QKeyCombination(Qt::Key_Menu);
}

// The right-click menu, and every command in it, is in reach of the
// keyboard: it opens from the focused control, and Escape closes it.
void WindowsTest::menuOpensFromKeyboard()
{
    QFETCH(QString, focus);
    QFETCH(QKeyCombination, key);
    ShowMain();
    Form1->activateWindow(); // the shortcuts are the window's
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    QWidget* control = Find(focus);
    QVERIFY(control);
    control->setFocus(Qt::TabFocusReason);
    QMenu* menu = Controls->CommandMenu;
    QVERIFY(!menu->isVisible());
    // The row's combination is split into key and modifiers, as keyClick() takes them apart:
    // Shift+F10 is sent as F10 with Shift held.
    QTest::keyClick(control, key.key(), key.keyboardModifiers());
    // Polls while letting events through, since the menu need not be up when the key press
    // returns. The check that it is hidden beforehand makes this a real change.
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

// Each command of the menu runs from its own shortcut whether the menu is
// shown or not: the shortcut is the window's, and no two commands share one.
void WindowsTest::everyMenuCommandHasItsOwnShortcut()
{
    // Maps each shortcut met so far to its command's text, so that a clash can name both commands.
    QHash<QKeySequence, QString> owner;
    for (const QAction* action : Controls->CommandMenu->actions()) {
        if (action->isSeparator())
            continue;
        QVERIFY2(!action->shortcuts().isEmpty(), qPrintable(action->text()));
        // An action that sits only in a popup menu has no window to listen for its shortcut. Being
        // added to the main window as well is what lets the key work while the menu is hidden.
        QVERIFY2(Form1->actions().contains(action), qPrintable(action->text()));
        QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
        for (const QKeySequence& shortcut : action->shortcuts()) {
            // Qt treats a key sequence shared by two enabled actions in the same window as
            // ambiguous and triggers neither, so one duplicate would silence both commands.
            QVERIFY2(!owner.contains(shortcut),
                     qPrintable(action->text() + " and " + owner.value(shortcut) + " share " + shortcut.toString()));
            owner.insert(shortcut, action->text());
        }
    }
}

// The menu is built whole with the window, in its one order: handing in
// the zoom window and the description dialog wires it and adds nothing.
void WindowsTest::menuIsWholeBeforeTheWindowsAttach()
{
    // The fixture's set goes first; from here on the test uses only the session and windows it
    // builds itself.
    windows_.reset();
    TestSettings settings;
    // Locals are destroyed in reverse order, so the session declared here outlives the form built
    // on it, and the settings outlive both.
    DesignSession session(DesignCatalogue::defaultPath());
    TForm1 form(session);
    // Read before the other two windows are handed in, so the comparison after attachWindows()
    // shows whether that call added, removed or moved an entry.
    const QStringList built = MenuEntries(form);
    TForm2 zoom;
    TForm3 description;
    form.attachWindows(zoom, description);

    QCOMPARE(MenuEntries(form), built);
    const QStringList shown = {"Undo",
                               "Redo",
                               "-",
                               "Export outline...",
                               "Print preview...",
                               "Half-length template",
                               "Nose and tail apart",
                               "Edit as stations",
                               "Construction lines",
                               "Skip empty sheets",
                               "Calibration strip...",
                               "-",
                               "Inches",
                               "Export offsets...",
                               "-",
                               "New from measurements...",
                               "Resize...",
                               "-",
                               "Designs...",
                               "Add as...",
                               "Rename...",
                               "Compare with...",
                               "Stop comparing"};
    QCOMPARE(built, shown);
}

void WindowsTest::firstPaintRedrawsAndShowsZoom()
{
    // The spy is placed before the window is shown, so this run counts the first paint's own
    // redraw, which other tests leave out.
    RedrawSpy spy(*Form1);
    ShowMain();

    QCOMPARE(spy.runs(), 1);
    // With the sliders at their starting places: TrackBar3 at 100 gives 1000 + 2 x 100 = 1200, and
    // TrackBar7 at 0 gives 280.
    QCOMPARE(spy.last().edit1, "1200");
    QCOMPARE(spy.last().edit2, "280");
    QCOMPARE(spy.last().edit3, "280");
    QVERIFY(Form2->isVisible());
    QVERIFY(Session->Drawing.OutlineDrawn);

    // The drawing is on the window's own surface: the red centre line, the
    // blue chord, the width measuring line and the end line.
    const QImage main = Form1->picture();
    QCOMPARE(main.size(), QSize(1048, 710));
    QCOMPARE(PixelAt(main, 200, 130), QColor(Qt::red));
    QCOMPARE(PixelAt(main, 200, 200), QColor(Qt::blue));
    QCOMPARE(PixelAt(main, 350, 160), QColor(Qt::black));
    QCOMPARE(PixelAt(main, 650, 160), QColor(Qt::black));
    // Level with the end line at x = 650 but 50 pixels beyond it, so white here shows that the
    // drawing stops at the board's end.
    QCOMPARE(PixelAt(main, 700, 160), QColor(Qt::white));

    const QImage zoom = Form2->picture();
    QCOMPARE(zoom.size(), QSize(391, 945));
    // Panned by 600 %, the board's right end stands on the left edge.
    QCOMPARE(PixelAt(zoom, 0, 400), QColor(Qt::black));
}

void WindowsTest::sliderChangeRunsOneRedraw_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    // Expected readouts; a null string is a curved case left unchecked.
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<QString>("edit3");
    // A Bezier point changes the curve and not the overall figures, so the readouts stay at 1200
    // and 280 although one redraw runs.
    QTest::newRow("TrackBar1 right") << "TrackBar1" << int(Qt::Key_Right) << 1 << "1200"
                                     << "280"
                                     << "280";
    QTest::newRow("TrackBar2 end") << "TrackBar2" << int(Qt::Key_End) << 200 << "1200" << QString() << "280";
    // The length readout follows the slider as 1000 + 2 x position: 0 gives 1000 here, and 400
    // gives 1800 in the next row.
    QTest::newRow("TrackBar3 home") << "TrackBar3" << int(Qt::Key_Home) << 0 << "1000"
                                    << "280"
                                    << "280";
    QTest::newRow("TrackBar3 end") << "TrackBar3" << int(Qt::Key_End) << 400 << "1800"
                                   << "280"
                                   << "280";
    // Panning moves the view and not the board, so the figures stay as they were. This is also the
    // row that moves TrackBar4, from 600 to -200, and so puts the ZoomPan check at the test's end
    // to use.
    QTest::newRow("TrackBar4 home") << "TrackBar4" << int(Qt::Key_Home) << -200 << "1200"
                                    << "280"
                                    << "280";
    QTest::newRow("TrackBar5 right") << "TrackBar5" << int(Qt::Key_Right) << 1 << "1200"
                                     << "280"
                                     << "280";
    QTest::newRow("TrackBar6 end") << "TrackBar6" << int(Qt::Key_End) << 60 << QString() << "280"
                                   << "280";
    QTest::newRow("TrackBar7 end") << "TrackBar7" << int(Qt::Key_End) << 100 << "1200"
                                   << "680"
                                   << "680";
    // The width follows 280 + 4 x position, so 100 gives 680 and -100 gives -120. The third
    // readout keeps the sign, while the second shows 120.
    QTest::newRow("TrackBar7 home") << "TrackBar7" << int(Qt::Key_Home) << -100 << "1200"
                                    << "120"
                                    << "-120";
}

void WindowsTest::sliderChangeRunsOneRedraw()
{
    QFETCH(QString, slider);
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    QFETCH(QString, edit3);
    ShowMain();
    // Placed after the window is up, so the one run expected below belongs to the key press alone.
    RedrawSpy spy(*Form1);

    auto* widget = qobject_cast<QSlider*>(Find(slider));
    QVERIFY(widget);
    QTest::keyClick(widget, Qt::Key(key));
    QCOMPARE(widget->value(), position);

    // Read straight after the key press with no wait in between, so the redraw has to run as part
    // of the slider's change; one put off to the event loop would be counted as 0.
    QCOMPARE(spy.runs(), 1);
    const Readouts shown = spy.last();
    // Null and empty differ here: a null QString means the row leaves this readout unchecked,
    // while an empty one would be compared.
    if (!edit1.isNull())
        QCOMPARE(shown.edit1, edit1);
    if (!edit2.isNull())
        QCOMPARE(shown.edit2, edit2);
    QCOMPARE(shown.edit3, edit3);
    QCOMPARE(windows_->View().sliderPositions().ZoomPan, Controls->TrackBar4->value());
}

void WindowsTest::sliderLeftWhereItIsRunsNothing_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key"); // 0: set the position in code instead
    QTest::addColumn<int>("set");
    QTest::newRow("set to its position") << "TrackBar7" << 0 << 0 << 0;
    // TrackBar3 ends at 400, so 450 is cut back to 400, where it already stands, and counts as no
    // change.
    QTest::newRow("set past the end it stands at") << "TrackBar3" << 400 << 0 << 450;
    QTest::newRow("end key at the end") << "TrackBar4" << 1000 << int(Qt::Key_End) << 0;
    QTest::newRow("left key at the start") << "TrackBar1" << 0 << int(Qt::Key_Left) << 0;
}

void WindowsTest::sliderLeftWhereItIsRunsNothing()
{
    QFETCH(QString, slider);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, set);
    ShowMain();
    auto* widget = qobject_cast<QSlider*>(Find(slider));
    QVERIFY(widget);
    // Moved to its start before the spy is placed, so a redraw caused by this move is not counted.
    widget->setValue(start);
    RedrawSpy spy(*Form1);

    if (key)
        QTest::keyClick(widget, Qt::Key(key));
    else
        widget->setValue(set);

    QCOMPARE(widget->value(), start);
    QCOMPARE(spy.runs(), 0);
}

// The counterpart to a slider left where it is: the button redraws although nothing has changed,
// and the figures stay the same.
void WindowsTest::refreshRedraws()
{
    ShowMain();
    RedrawSpy spy(*Form1);
    QTest::mouseClick(Controls->Button1, Qt::LeftButton);
    QCOMPARE(spy.runs(), 1);
    QCOMPARE(spy.last().edit1, "1200");
}

void WindowsTest::closedZoomStaysHiddenUntilNextRedraw()
{
    ShowMain();
    QVERIFY(Form2->isVisible());
    RedrawSpy spy(*Form1);

    Form2->close();
    // Gives a redraw that closing the window might have queued time to run and show itself in the
    // checks below.
    QTest::qWait(50);
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible());
    QCOMPARE(spy.runs(), 0);

    // Moves the width from 0 to 1. Any change that redraws would do, as the redraw is what brings
    // the zoom window back.
    QTest::keyClick(Controls->TrackBar7, Qt::Key_Right);
    QCOMPARE(spy.runs(), 1);
    QVERIFY(Form2->isVisible());
}

void WindowsTest::repaintOrUncoverRunsNoRedraw_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("hover over a button") << "hover";
    QTest::newRow("a button repaints") << "button";
    QTest::newRow("a slider repaints") << "slider";
    QTest::newRow("the window's widget repaints") << "window";
    QTest::newRow("typing in an edit box") << "typing";
    QTest::newRow("part of the window uncovered") << "uncover";
}

void WindowsTest::repaintOrUncoverRunsNoRedraw()
{
    QFETCH(QString, action);
    ShowMain();
    // A redraw shows the zoom window again, so keeping it closed gives a second sign, beside the
    // spy, that none ran.
    Form2->close();
    RedrawSpy spy(*Form1);

    if (action == "hover") {
        // Two points on the button and then one on the bare window, so that entering, moving
        // within and leaving the button are all covered.
        QTest::mouseMove(Controls->Button1, QPoint(5, 5));
        QTest::mouseMove(Controls->Button1, QPoint(20, 15));
        QTest::mouseMove(Form1, QPoint(700, 300));
    } else if (action == "button") {
        Controls->Button1->repaint();
    } else if (action == "slider") {
        Controls->TrackBar4->repaint();
    } else if (action == "window") {
        // repaint() paints at once and update() queues a paint for the event loop, so both ways to
        // a paint event are tried; the wait below lets the queued one arrive.
        Form1->repaint();
        Form1->update();
    } else if (action == "typing") {
        QTest::keyClicks(Controls->pw, "7");
    } else if (action == "uncover") {
        // What the window system sends when a window above this one goes.
        QExposeEvent expose(QRegion(888, 0, 160, 608));
        QCoreApplication::sendEvent(Form1->windowHandle(), &expose);
    }
    QTest::qWait(50);

    QCOMPARE(spy.runs(), 0);
    QVERIFY(!Form2->isVisible());
}

void WindowsTest::resizeRedrawsOnNewSurface()
{
    ShowMain();
    RedrawSpy spy(*Form1);
    Form1->resize(900, 560);
    // At least one and not exactly one, because a single resize may reach the window as more than
    // one event.
    QTRY_VERIFY(spy.runs() >= 1);
    const QImage main = Form1->picture();
    QCOMPARE(main.size(), QSize(900, 560));
    // The same point is blue at the full size of 1048 x 710, so the drawing keeps its scale and
    // place and is not fitted to the smaller window.
    QCOMPARE(PixelAt(main, 200, 200), QColor(Qt::blue));
    QCOMPARE(spy.last().edit1, "1200");
}

void WindowsTest::shownAgainRedraws()
{
    ShowMain();
    Form2->close();
    RedrawSpy spy(*Form1);
    Form1->hide();
    QTest::qWait(20);
    QCOMPARE(spy.runs(), 0);

    ShowMain();
    // Waits for the count to reach one, as the paint may follow the window's exposure; the earlier
    // check has shown that hiding alone redraws nothing.
    QTRY_COMPARE(spy.runs(), 1);
    QVERIFY(Form2->isVisible());
}

void WindowsTest::porExchangesCalibrationTexts()
{
    ShowMain();
    QCheckBox* box = Controls->por;
    // Clicks near the left end, at mid height of the 21 pixel control, to land on the box itself;
    // the space key then covers the keyboard's way of switching it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(!Controls->por->isChecked());
    // Each switch swaps the two texts, so 203 and 282 become 282 and 203, and the second switch
    // below restores them.
    QCOMPARE(Controls->pw->text(), "282");
    QCOMPARE(Controls->ph->text(), "203");

    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(Controls->por->isChecked());
    QCOMPARE(Controls->pw->text(), "203");
    QCOMPARE(Controls->ph->text(), "282");
}

// Expects exactly one effect from a focused button and none elsewhere: Refresh redraws and stores
// nothing, Save stores one design and redraws nothing.
void WindowsTest::enterPressesOnlyAFocusedButton_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("redraws");
    QTest::addColumn<int>("designs"); // in the catalogue afterwards
    QTest::newRow("Refresh") << "Button1" << 1 << 0;
    QTest::newRow("Save") << "Button4" << 0 << 1;
    QTest::newRow("an edit box") << "pw" << 0 << 0;
    QTest::newRow("a slider") << "TrackBar7" << 0 << 0;
}

void WindowsTest::enterPressesOnlyAFocusedButton()
{
    QFETCH(QString, focused);
    QFETCH(int, redraws);
    QFETCH(int, designs);
    ShowMain();
    QWidget* widget = Find(focused);
    QVERIFY(widget);
    widget->setFocus(Qt::TabFocusReason);
    RedrawSpy spy(*Form1);

    QTest::keyClick(widget, Qt::Key_Return);

    QCOMPARE(spy.runs(), redraws);
    QCOMPARE(Session->data2.Count(), designs);
    // Enter must not be taken for a command to close the window either.
    QVERIFY(Form1->isVisible());
}

void WindowsTest::descriptionLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds"); // a label's size follows its text: width and height -1
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength"); // of an edit box, else 0
    QTest::newRow("Label1") << "Label1" << QRect(8, 8, -1, -1) << "Description:" << 0;
    QTest::newRow("Button1") << "Button1" << QRect(288, 8, 57, 25) << "Ok" << 0;
    QTest::newRow("Button2") << "Button2" << QRect(288, 40, 57, 25) << "Close" << 0;
    QTest::newRow("Edit1") << "Edit1" << QRect(80, 8, 193, 21) << "" << 40;
    QTest::newRow("Edit2") << "Edit2" << QRect(80, 32, 193, 21) << "" << 40;
    QTest::newRow("Edit3") << "Edit3" << QRect(80, 56, 193, 21) << "" << 40;
    QTest::newRow("Edit4") << "Edit4" << QRect(80, 80, 193, 21) << "" << 40;
}

void WindowsTest::descriptionLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(int, maxLength);

    auto* widget = Form3->findChild<QWidget*>(name);
    QVERIFY(widget);
    // The controls sit directly on the dialog, so the bounds in the table are in the dialog's own
    // coordinates.
    QCOMPARE(widget->parentWidget(), Form3);
    QVERIFY(!widget->accessibleName().isEmpty());
    if (bounds.width() < 0)
        QCOMPARE(widget->pos(), bounds.topLeft());
    else
        QCOMPARE(widget->geometry(), bounds);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->maxLength(), maxLength);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), text);
    } else {
        QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
    }
}

void WindowsTest::descriptionTabOrder()
{
    const QStringList expected{"Button1", "Button2", "Edit1", "Edit2", "Edit3", "Edit4", "Button1"};
    QStringList visited;
    // exec() does not return until the dialog ends, so the steps are queued first and run inside
    // its event loop. If the dialog is not up by then, the list stays empty and the comparison at
    // the end fails.
    QTimer::singleShot(0, [&] {
        if (!Form3->isVisible())
            return;
        Form3->Button1->setFocus(Qt::OtherFocusReason);
        visited << Form3->focusWidget()->objectName();
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(Form3->focusWidget(), Qt::Key_Tab);
            visited << Form3->focusWidget()->objectName();
        }
        // Ends exec() once the walk is done; seven names take six presses of Tab, the last one
        // leading back to Button1.
        Form3->reject();
    });
    QTimer rescue; // ends the wait rather than hang
    rescue.setSingleShot(true);
    // Hiding a dialog ends its exec(). The timer is a local, so it is gone when the test returns
    // and cannot fire into a later one.
    QObject::connect(&rescue, &QTimer::timeout, [this] { Form3->hide(); });
    rescue.start(3000);

    Form3->exec();

    QCOMPARE(visited, expected);
}

void WindowsTest::descriptionDialogResult_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "Button1" << int(QDialog::Accepted);
    QTest::newRow("Close") << "Button2" << int(QDialog::Rejected);
    // Not a control's name: the test closes the dialog itself for this row, which a QDialog treats
    // as a rejection.
    QTest::newRow("frame") << "frame" << int(QDialog::Rejected);
}

void WindowsTest::descriptionDialogResult()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    QCOMPARE(Form3->windowTitle(), "Descripton");
    // Tells a real rejection from the rescue timer's. Hiding the dialog also makes exec() return
    // Rejected, so without this flag the Close and frame rows could pass with no input sent.
    bool acted = false;
    QTimer::singleShot(0, [&] {
        if (!Form3->isVisible())
            return;
        acted = true;
        if (action == "frame")
            Form3->close();
        else
            QTest::mouseClick(Form3->findChild<QWidget*>(action), Qt::LeftButton);
    });
    // Should the dialog not end, this ends the wait instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [this] { Form3->hide(); });
    rescue.start(3000);

    const int returned = Form3->exec();

    QVERIFY(acted);
    QCOMPARE(returned, result);
    QCOMPARE(Form3->result(), result);
    QVERIFY(!Form3->isVisible());
}

void WindowsTest::descriptionDialogKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter is Ok") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Enter of the keypad is Ok") << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("Escape is Close") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

// The dialog opens with the cursor in the first line, wherever it was
// left; Enter there means "Ok", Escape "Close".
void WindowsTest::descriptionDialogKeys()
{
    QFETCH(int, key);
    QFETCH(int, result);
    Form3->Edit3->setFocus(); // where the last use left it
    // Text is put in beforehand to show where typing goes: "old typed" results only if the cursor
    // stands at the end with nothing selected. With the old text selected, " typed" would replace
    // it.
    Form3->Edit1->setText("old");
    QString focused;
    QTimer::singleShot(0, [&] {
        if (!Form3->isVisible())
            return;
        // Noted before any key is sent, since the last key ends the dialog.
        focused = Form3->focusWidget()->objectName();
        QTest::keyClicks(Form3->focusWidget(), " typed");
        QTest::keyClick(Form3->focusWidget(), Qt::Key(key));
    });
    QTimer rescue; // ends the wait rather than hang
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [this] { Form3->hide(); });
    rescue.start(3000);

    const int returned = Form3->exec();

    QCOMPARE(focused, QString("Edit1"));
    // Expected in the Escape row as well: rejecting the dialog leaves the typed text in the box.
    QCOMPARE(Form3->Edit1->text(), QString("old typed"));
    QCOMPARE(returned, result);
    QVERIFY(!Form3->isVisible());
}

void WindowsTest::closingMainWindowEndsProgram()
{
    CloseCounter counter;
    Form1->installEventFilter(&counter);
    // Makes the check at the end mean something: the catalogue has to be open now to be seen
    // closed afterwards.
    QVERIFY(Session->data2.isOpen());
    // The user closes the main window once the first paint's redraw has
    // shown the zoom window, however long that takes.
    bool zoomShownAtClose = false;
    WhenShown closeMain(Form2, [&] {
        zoomShownAtClose = Form2->isVisible();
        Form1->close();
    });
    // Should the program not end, this ends the wait instead of hanging.
    bool stuck = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        // Set before quitting, because exec() returns in either case and only this flag tells a
        // forced end from the program's own.
        stuck = true;
        QCoreApplication::quit();
    });
    rescue.start(60000);

    // Shown directly and not through ShowMain(), whose wait lets events through: the close could
    // then happen before exec() starts, and the request to quit would be lost.
    Form1->show();
    QApplication::exec();

    QVERIFY(!stuck);
    QVERIFY(zoomShownAtClose);
    // Exactly one close event may reach the window, so neither the user's close nor the program's
    // ending sends it another.
    QCOMPARE(counter.closes, 1);
    // FormClose ran: it closed the catalogue.
    QVERIFY(!Session->data2.isOpen());
}

// Two buttons whose effects differ: Refresh would show up as a redraw, Save as an error box.
void WindowsTest::closedMainWindowRunsNoCommand_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("Refresh") << "Button1";
    QTest::newRow("Save") << "Button4"; // would report the closed catalogue in an error box
}

// A key press that was queued behind the close reaches the closed window.
void WindowsTest::closedMainWindowRunsNoCommand()
{
    QFETCH(QString, focused);
    ShowMain();
    QWidget* button = Find(focused);
    QVERIFY(button);
    // The focus is set while the window is still open, as it would be when the user pressed the
    // key.
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(Form1->close());
    // Placed after the close, so only what the key press sets off is counted.
    RedrawSpy spy(*Form1);
    ErrorBoxWatcher box;
    // Armed before the key is sent, so a box raised by the press is noticed and its text can
    // appear in the failure message.
    box.arm();

    QTest::keyClick(button, Qt::Key_Return);
    // Lets work that the key press may have queued run before the two checks.
    QCoreApplication::processEvents();

    QCOMPARE(spy.runs(), 0);
    QVERIFY2(!box.shown, qPrintable(box.text));
}

// Supplies main() with a QApplication and runs the slots above. The moc output is included after
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(WindowsTest)
#include "test_windows.moc"
