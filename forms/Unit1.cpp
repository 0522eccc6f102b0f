// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit1.h"

#include "commands/ClosingQuestion.h"
#include "commands/DesignSession.h"
#include "commands/ExportCommands.h"
#include "commands/OutlineWarning.h"
#include "commands/PrintCommands.h"
#include "commands/UnitsChoice.h"
#include "design/ControlTexts.h"
#include "forms/ExportDialog.h"
#include "forms/LayoutFont.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/AccessibleRole.h"
#include "platform/HandlerGuard.h"
#include "platform/UserError.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// Where "Skip empty sheets" is kept between runs.
const char* const SkipEmptySheetsKey = "print/skipEmptySheets";

// The height of one line of the description list.
constexpr int ListItemHeight = 16;

// The main window's client height as laid out; the measurements area below
// Panel1 then adds its own.
constexpr int ClientHeight = 608;

// Between the controls the window adds below Panel1, and below the last.
constexpr int AdditionsGap = 7;

// The caption, before the design's name.
const char* const ProgramCaption = "Board outline designer";

// A control of the layout: its objectName is its layout name, and screen
// readers call it by `accessibleName`.
template <class Control>
Control* addControl(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    return control;
}

// A label sizes itself to its text and lies beneath the controls beside it,
// as a label drawn on its parent would.
QLabel* addLabel(QWidget* parent, const char* name, QPoint topLeft, const QString& caption)
{
    auto* label = addControl<QLabel>(parent, name, caption);
    label->setText(caption);
    label->move(topLeft);
    label->adjustSize();
    label->lower();
    return label;
}

// The hint is kept with the button and told to screen readers; hints never
// pop up in this window.
QPushButton* addButton(QWidget* parent, const char* name, const QRect& bounds, const QString& caption,
                       const QString& hint = {})
{
    auto* button = addControl<QPushButton>(parent, name, caption);
    button->setText(caption);
    button->setGeometry(bounds);
    button->setAccessibleDescription(hint);
    // Enter presses the focused button, which is drawn as the default one
    // while it has the focus.
    button->setAutoDefault(true);
    return button;
}

// What a slider or readout tells screen readers, also shown as its tooltip.
void describe(QWidget* control, const ControlTexts::Text& text)
{
    control->setAccessibleName(text.name);
    control->setAccessibleDescription(text.description);
    control->setToolTip(text.description);
}

// A readout's label lies to its left, ending where the readout begins, and
// hands the focus to it.
void addReadoutLabel(QLineEdit* readout, const char* name, const QString& caption)
{
    auto* label = addControl<QLabel>(readout->parentWidget(), name, caption);
    label->setText(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QRect bounds = readout->geometry();
    constexpr int Width = 110, Gap = 5;
    label->setGeometry(bounds.left() - Gap - Width, bounds.top(), Width, bounds.height());
    label->setBuddy(readout);
}

QLineEdit* addEdit(QWidget* parent, const char* name, const QRect& bounds, const QString& text,
                   const QString& accessibleName)
{
    auto* edit = addControl<QLineEdit>(parent, name, accessibleName);
    edit->setText(text);
    edit->setGeometry(bounds);
    return edit;
}

// The width at which `edit` shows all of `text` at its font: the text, the
// 2 pixels Qt's line edit keeps clear at either side, and its frame.
int widthToShow(const QLineEdit& edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QMargins margins = edit.textMargins();
    const int inner = QFontMetrics(edit.font()).horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right();
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, 21), &edit).width();
}

// TrackBar<number>: a horizontal slider with a tick mark at every unit
// below it, moved one unit by the arrow keys and two by Page Up and Down,
// with the range of its positions. Its change event, valueChanged, comes
// only with a real change of position, whether the user or code moves it.
// Screen readers are told its name with its value once the window is built.
QSlider* addSlider(QWidget* parent, const char* name, const QRect& bounds, int number, int position)
{
    auto* slider = addControl<QSlider>(parent, name, {});
    slider->setOrientation(Qt::Horizontal);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    // Opaque, so that drawing on the window beneath never shows through.
    slider->setAutoFillBackground(true);
    slider->setGeometry(bounds);
    const SliderRange range = ControlRange(number);
    slider->setRange(range.minimum, range.maximum);
    slider->setValue(position);
    return slider;
}

} // namespace

TForm1::TForm1(DesignSession& session, QWidget* parent)
    : PictureWindow(parent), session_(session),
      Settings(KeptSettings::userFile(QStringLiteral("board")), session.catalogueFiles()),
      Commands(session.data2, session.CurrentBoard, *this), History(Commands, session.CurrentBoard, *this, this)
{
    layOut();
    layOutMeasurements();
    addCommands();
    addTemplateCommands();
    addMeasureCommands();
    recallCalibration();
    openMenuFromKeyboard();
    describeControls();
    HandlerGuard::run([this] { FormCreate(this); });
    Printer.SetKeptFiles(PrintCommands::keptFiles(session_));
    // The desktop's logout asks every program to save its data first.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { keepForRecovery(); });
    // Once the window is up, as the notices are.
    QTimer::singleShot(0, this, [this] { HandlerGuard::run([this] { offerRecovery(); }); });
}

void TForm1::attachWindows(TForm2& zoomWindow, TForm3& descriptionDialog)
{
    const bool wired = zoomWindow_ || descriptionDialog_;
    zoomWindow_ = &zoomWindow;
    descriptionDialog_ = &descriptionDialog;
    if (!wired)
        wire();
}

void TForm1::layOut()
{
    setObjectName("Form1");
    setWindowTitle(ProgramCaption);
    setAccessibleRole(this, QAccessible::Window);
    move(19, 65);
    resize(1048, ClientHeight);
    // At 14 px "Calibrate Printer", "Refresh" and the labels are cut.
    setFont(LayoutFont(12));

    ListBox1 = addControl<QListWidget>(this, "ListBox1", "Description");
    ListBox1->setGeometry(10, 315, 346, 90);
    ListBox1->setUniformItemSizes(true);
    // The readouts are named with their value once the window is built.
    Edit1 = addEdit(this, "Edit1", {945, 364, 80, 21}, "Edit1", {});
    Edit2 = addEdit(this, "Edit2", {945, 394, 80, 21}, "Edit2", {});
    TrackBar4 = addSlider(this, "TrackBar4", {0, 414, 799, 25}, 4, 600);
    TrackBar4->setTickPosition(QSlider::TicksBothSides);
    Edit3 = addEdit(this, "Edit3", {945, 423, 80, 21}, "Edit2", {});
    // The redraw writes them; the user can select and copy, not type.
    for (QLineEdit* readout : {Edit1, Edit2, Edit3})
        readout->setReadOnly(true);
    // What each readout measures and its unit, on screen beside it.
    addReadoutLabel(Edit1, "ReadoutLabel1", "Length mm");
    addReadoutLabel(Edit2, "ReadoutLabel2", "Width mm");
    addReadoutLabel(Edit3, "ReadoutLabel3", "Corner width mm");

    Panel1 = addControl<QFrame>(this, "Panel1", "Shape");
    setAccessibleRole(Panel1, QAccessible::Grouping);
    Panel1->setGeometry(10, 453, 1023, 140);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    // Its own colour, not the window's white: the panel covers the drawing.
    QPalette panelColours = Panel1->palette();
    panelColours.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    Panel1->setPalette(panelColours);
    Panel1->setAutoFillBackground(true);

    Label1 = addLabel(Panel1, "Label1", {10, 10}, "Radius :");
    TrackBar2 = addSlider(Panel1, "TrackBar2", {89, 10, 188, 21}, 2, 0);
    Label2 = addLabel(Panel1, "Label2", {10, 49}, "Bezier points :");
    TrackBar1 = addSlider(Panel1, "TrackBar1", {89, 49, 188, 21}, 1, 0);
    Label3 = addLabel(Panel1, "Label3", {10, 89}, "Length :");
    TrackBar3 = addSlider(Panel1, "TrackBar3", {89, 89, 188, 21}, 3, 100);
    Label4 = addLabel(Panel1, "Label4", {286, 10}, "Radius :");
    TrackBar6 = addSlider(Panel1, "TrackBar6", {364, 10, 179, 21}, 6, 0);
    Label5 = addLabel(Panel1, "Label5", {286, 49}, "Bezier points :");
    TrackBar5 = addSlider(Panel1, "TrackBar5", {364, 49, 179, 21}, 5, 0);
    Label6 = addLabel(Panel1, "Label6", {286, 89}, "Width :");
    TrackBar7 = addSlider(Panel1, "TrackBar7", {364, 89, 179, 21}, 7, 0);
    Button2 = addButton(Panel1, "Button2", {542, 10, 109, 31}, "Print outline");
    por = addControl<QCheckBox>(Panel1, "por", "Print Portriat");
    por->setText("Print Portriat");
    por->setGeometry(542, 49, 99, 21);
    por->setChecked(true);
    Button1 = addButton(Panel1, "Button1", {542, 79, 50, 31}, "Refresh");
    // The first button in the tab order is drawn as the default throughout;
    // Enter presses it when it has the focus.
    Button1->setAutoDefault(false);
    Button1->setDefault(true);

    GroupBox1 = addControl<QGroupBox>(Panel1, "GroupBox1", "Calibrate");
    GroupBox1->setTitle("Calibrate");
    GroupBox1->setGeometry(670, 10, 148, 119);
    GroupBox1->setFocusPolicy(Qt::NoFocus);
    pw = addEdit(GroupBox1, "pw", {69, 10, 50, 21}, "203", "Printable width (mm)");
    Label9 = addLabel(GroupBox1, "Label9", {26, 20}, "Width");
    Label8 = addLabel(GroupBox1, "Label8", {119, 20}, "mm");
    ph = addEdit(GroupBox1, "ph", {69, 39, 50, 21}, "282", "Printable height (mm)");
    Label10 = addLabel(GroupBox1, "Label10", {22, 49}, "Height");
    Label7 = addLabel(GroupBox1, "Label7", {119, 49}, "mm");
    Button6 = addButton(GroupBox1, "Button6", {20, 79, 99, 31}, "Calibrate Printer");

    UpDown1 = addControl<UpDown>(Panel1, "UpDown1", "Browse designs");
    setAccessibleRole(UpDown1, QAccessible::Grouping);
    UpDown1->setGeometry(837, 10, 41, 90);
    UpDown1->setRange(0, 100);
    UpDown1->setPosition(0);
    // The catalogue's cursor knows where the designs end; the control's own
    // range would leave every design past the 100th out of reach.
    UpDown1->setStopsAtEnds(false);
    Button4 = addButton(Panel1, "Button4", {886, 10, 51, 31}, "Save", "save again");
    Button3 = addButton(Panel1, "Button3", {886, 69, 51, 31}, "Add", "Save as new board");
    Button7 = addButton(Panel1, "Button7", {945, 10, 51, 31}, "Desc", "Description");
    Button5 = addButton(Panel1, "Button5", {945, 69, 51, 31}, "Delete");

    // The window's tab order: into the panel, where the group box comes
    // last, then the controls below the drawing.
    QWidget* const tabOrder[] = {// Panel1
                                 Button1, TrackBar1, TrackBar2, TrackBar3, TrackBar5, TrackBar6, TrackBar7, Button2,
                                 Button3, UpDown1->upArrow(), UpDown1->downArrow(), Button4, Button5, por, Button7,
                                 // GroupBox1
                                 pw, ph, Button6,
                                 // the window
                                 Edit1, Edit2, TrackBar4, Edit3, ListBox1};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm1::layOutMeasurements()
{
    // Left of x = 850, where the zoom window, at its place on the screen,
    // begins to cover the main window.
    constexpr int AreaWidth = 840, Inset = 8, RowHeight = 26, LineHeight = 22;
    MeasurementsArea = addControl<QFrame>(this, "MeasurementsArea", "Measurements");
    MeasurementsArea->setGeometry(10, 601, AreaWidth, 0);
    MeasurementsArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    MeasurementsArea->setPalette(Panel1->palette());
    MeasurementsArea->setAutoFillBackground(true);
    const char* const names[] = {"TrueLength", "TrueWidth", "TrueWidth12In", "TrueCornerWidth", "TrueWaist"};
    const std::array<FigureText, FigureCount> texts = FigureTexts({}, Units::Millimetres);
    const std::array<FigureText, FigureCount> longest[] = {FigureTexts(LongestFigures(), Units::Millimetres),
                                                           FigureTexts(LongestFigures(), Units::Inches)};
    // Each caption and its field, as wide as the longest figure it can show
    // in either units, in a row; one that would reach past the area's right
    // edge begins the next row.
    int left = Inset, top = 6;
    for (int i = 0; i < FigureCount; ++i) {
        QLabel* caption = addLabel(MeasurementsArea, "", {}, texts[i].caption + ':');
        caption->setObjectName(QStringLiteral("%1Label").arg(names[i]));
        QLineEdit* edit = addEdit(MeasurementsArea, names[i], {}, {}, {});
        edit->setReadOnly(true);
        caption->setBuddy(edit);
        TrueFigureEdits[i] = edit;
        const int fieldWidth =
            std::max(widthToShow(*edit, longest[0][i].value), widthToShow(*edit, longest[1][i].value));
        const int width = caption->width() + 6 + fieldWidth;
        if (left > Inset && left + width > AreaWidth - Inset) {
            left = Inset;
            top += RowHeight;
        }
        caption->move(left, top + 3);
        edit->setGeometry(left + caption->width() + 6, top, fieldWidth, 21);
        left += width + 16;
    }
    top += RowHeight;
    OutlineWarningLabel = addLabel(MeasurementsArea, "OutlineWarningLabel", {Inset, top}, {});
    OutlineWarningLabel->setAccessibleName("Outline warning");
    OutlineWarningLabel->setFixedWidth(AreaWidth - 2 * Inset);
    QPalette warning = OutlineWarningLabel->palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    OutlineWarningLabel->setPalette(warning);
    // Where the board is widest, while its ends differ.
    WidePointLabel = addLabel(MeasurementsArea, "WidePointLabel", {Inset, top + LineHeight}, {});
    WidePointLabel->setAccessibleName("Wide point");
    WidePointLabel->setFixedWidth(AreaWidth - 2 * Inset);
    // Why designs cannot be stored, and what to do: a row of its own below
    // the others, that the area grows by while it shows.
    const int areaHeight = top + 2 * LineHeight;
    StandingLabel = addLabel(MeasurementsArea, "StandingLabel", {Inset, areaHeight}, {});
    StandingLabel->setAccessibleName("Catalogue");
    StandingLabel->setFixedWidth(AreaWidth - 2 * Inset);
    StandingLabel->setWordWrap(true);
    StandingLabel->setPalette(warning);
    StandingLabel->hide();
    MeasurementsArea->resize(AreaWidth, areaHeight);
    resize(width(), MeasurementsArea->geometry().bottom() + 1 + AdditionsGap);
    setTabOrder(ListBox1, TrueFigureEdits[0]);
    for (int i = 1; i < FigureCount; ++i)
        setTabOrder(TrueFigureEdits[i - 1], TrueFigureEdits[i]);
}

void TForm1::addCommands()
{
    CommandMenu = new QMenu(this);
    CommandMenu->setObjectName("CommandMenu");
    UndoCommand = addCommand("UndoCommand", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoCommand = addCommand("RedoCommand", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    RedoCommand->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    CommandMenu->addSeparator();
    // "Export outline..." (Ctrl+E): the design at true size as an SVG, DXF
    // or one-sheet PDF file.
    ExportCommand = addCommand("ExportCommand", "Export outline...", QKeySequence(Qt::CTRL | Qt::Key_E));
    ExportDialog1 = new ExportDialog(this);
    PreviewCommand = addCommand("PreviewCommand", "Print preview...", QKeySequence(QStringLiteral("Ctrl+Shift+P")));
    // The outline print and its preview give only the sheets up to the
    // outline's mid-length; kept until the program ends.
    HalfLengthCommand =
        addCommand("HalfLengthCommand", "Half-length template", QKeySequence(QStringLiteral("Ctrl+Shift+H")));
    HalfLengthCommand->setCheckable(true);
    addEndsApart();
}

void TForm1::addEndsApart()
{
    EndsApartCommand = addCommand("EndsApartCommand", "Nose and tail apart", QKeySequence(Qt::CTRL | Qt::Key_T));
    EndsApartCommand->setCheckable(true);

    TailPanel = addControl<QFrame>(this, "TailPanel", "Tail");
    TailPanel->setGeometry(Panel1->x(), 0, Panel1->width(), 84); // placed by stackAdditions()
    TailPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    TailPanel->setPalette(Panel1->palette());
    TailPanel->setAutoFillBackground(true);
    // The nose's sliders lie at 364 in Panel1; the tail's take the same
    // widths and order: radius, Bezier points, width.
    addLabel(TailPanel, "TailRadiusLabel", {10, 10}, "Tail radius :");
    TailRadiusBar = addSlider(TailPanel, "TailRadiusBar", {130, 10, 179, 21}, TailRadiusSlider, 0);
    addLabel(TailPanel, "TailBezierLabel", {10, 49}, "Tail Bezier points :");
    TailBezierBar = addSlider(TailPanel, "TailBezierBar", {130, 49, 179, 21}, TailBezierSlider, 0);
    addLabel(TailPanel, "TailWidthLabel", {330, 10}, "Tail width :");
    TailWidthBar = addSlider(TailPanel, "TailWidthBar", {430, 10, 179, 21}, TailWidthSlider, 0);
    addLabel(TailPanel, "WidePointLabel", {330, 49}, "Wide point :");
    WidePointBar = addSlider(TailPanel, "WidePointBar", {430, 49, 179, 21}, WidePointSlider, 0);
    addLabel(TailPanel, "TailNote", {640, 10},
             "Tail: the left end; nose: the right end (above).\n"
             "Wide point: + towards the nose, - towards the tail.\n"
             "The half-length template prints the whole length.");
    TailPanel->hide();
    // After everything before it in the window's tab order.
    setTabOrder(TrueFigureEdits.back(), TailRadiusBar);
    setTabOrder(TailRadiusBar, TailBezierBar);
    setTabOrder(TailBezierBar, TailWidthBar);
    setTabOrder(TailWidthBar, WidePointBar);
}

// What the window adds below Panel1 lies in one column: the measurements
// area always, then the tail's panel while the ends are apart, then the
// comparison's differences while comparing. The window grows downward to
// hold what shows, and gives the room back.
void TForm1::stackAdditions()
{
    int top = MeasurementsArea->geometry().bottom() + 1 + AdditionsGap;
    for (QWidget* added : {static_cast<QWidget*>(TailPanel), static_cast<QWidget*>(CompareLabel)}) {
        if (!added || !added->isVisibleTo(this)) // FormCreate runs before the window is wired
            continue;
        added->move(added->x(), top);
        top = added->geometry().bottom() + 1 + AdditionsGap;
    }
    resize(width(), top);
}

void TForm1::addTemplateCommands()
{
    // Unchecked, the sheets carry only the outline, the centre line, the
    // labels and the marks: a clean template to cut along.
    ConstructionLinesCommand =
        addCommand("ConstructionLinesCommand", "Construction lines", QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    ConstructionLinesCommand->setCheckable(true);
    ConstructionLinesCommand->setChecked(session_.PrintConstructionLines);
    // Checked, the first row leaves out its sheets with nothing to cut too.
    SkipEmptySheetsCommand =
        addCommand("SkipEmptySheetsCommand", "Skip empty sheets", QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    SkipEmptySheetsCommand->setCheckable(true);
    session_.PrintSkipEmptySheets = Settings.settings().value(SkipEmptySheetsKey, false).toBool();
    SkipEmptySheetsCommand->setChecked(session_.PrintSkipEmptySheets);
    CalibrationStripCommand =
        addCommand("CalibrationStripCommand", "Calibration strip...", QKeySequence(QStringLiteral("Ctrl+Shift+C")));
}

void TForm1::addMeasureCommands()
{
    CommandMenu->addSeparator();
    // Every measurement the program adds in feet and inches; the readouts
    // stay in millimetres. Kept from one run to the next.
    InchesCommand = addCommand("InchesCommand", "Inches", QKeySequence(Qt::CTRL | Qt::Key_I));
    InchesCommand->setCheckable(true);
    session_.ShownUnits = UnitsChoice::load(Settings.settings());
    InchesCommand->setChecked(session_.ShownUnits == Units::Inches);
    // "Export offsets..." (Ctrl+Shift+E): the half-widths at stations along
    // the board as a CSV table.
    OffsetsCommand = addCommand("OffsetsCommand", "Export offsets...", QKeySequence(QStringLiteral("Ctrl+Shift+E")));
}

// The Menu key and Shift+F10 open the right-click menu at the focused
// control, as elsewhere on the desktop, so that every command is in reach of
// the keyboard.
void TForm1::openMenuFromKeyboard()
{
    auto* openMenu = new QAction(this);
    openMenu->setObjectName("OpenMenuCommand");
    openMenu->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    openMenu->setShortcutContext(Qt::WindowShortcut);
    addAction(openMenu);
    connect(openMenu, &QAction::triggered, this, [this] {
        const QWidget* at = focusWidget() ? focusWidget() : this;
        if (!CommandMenu->isEmpty())
            CommandMenu->popup(at->mapToGlobal(at->rect().center()));
    });
}

QAction* TForm1::addCommand(const char* name, const QString& text, const QKeySequence& shortcut)
{
    QAction* action = CommandMenu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action); // the shortcut works without the menu
    return action;
}

void TForm1::wireCommand(QAction* action, void (TForm1::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { HandlerGuard::run([&] { (this->*handler)(); }); });
}

// Events reach the handlers only now, every control at its default:
// building the window runs no redraw.
void TForm1::wire()
{
    HandlerGuard::connect(this, &PictureWindow::exposed, this, &TForm1::Button1Click);
    HandlerGuard::connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    for (QSlider* slider : shapeSliders())
        HandlerGuard::connect(slider, &QSlider::valueChanged, this, &TForm1::Button1Click);
    HandlerGuard::connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    HandlerGuard::connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    HandlerGuard::connect(Button4, &QPushButton::clicked, this, &TForm1::Button3Click);
    HandlerGuard::connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    HandlerGuard::connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);
    HandlerGuard::connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    HandlerGuard::connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    HandlerGuard::connect(por, &QCheckBox::toggled, this, &TForm1::porClick);

    wireCommand(UndoCommand, &TForm1::undoStep);
    wireCommand(RedoCommand, &TForm1::redoStep);
    wireCommand(ExportCommand, &TForm1::exportOutline);
    wireCommand(PreviewCommand, &TForm1::printPreview);
    wireCommand(HalfLengthCommand, &TForm1::halfLengthClick);
    wireCommand(ConstructionLinesCommand, &TForm1::constructionLinesClick);
    wireCommand(SkipEmptySheetsCommand, &TForm1::skipEmptySheetsClick);
    wireCommand(CalibrationStripCommand, &TForm1::calibrationStrip);
    addDesignCommands();
    wireCommand(InchesCommand, &TForm1::inchesClick);
    wireCommand(OffsetsCommand, &TForm1::exportOffsets);
    wireCommand(EndsApartCommand, &TForm1::endsApartClick);

    connect(&History, &DesignHistory::changed, this, &TForm1::showHistory);
    // A drag, or the arrow keys pressed while a slider keeps the focus, is
    // one step.
    for (QSlider* slider : shapeSliders()) {
        HandlerGuard::connect(slider, &QSlider::valueChanged, this, &TForm1::describeSlider);
        HandlerGuard::connect(slider, &QSlider::valueChanged, this, &TForm1::sliderMoved);
        connect(slider, &QSlider::sliderPressed, &History, &DesignHistory::endRun);
        connect(slider, &QSlider::sliderReleased, &History, &DesignHistory::endRun);
    }
    connect(qApp, &QApplication::focusChanged, &History, &DesignHistory::endRun);
    History.start();
}

std::array<QSlider*, 7> TForm1::trackBars() const
{
    return {TrackBar1, TrackBar2, TrackBar3, TrackBar4, TrackBar5, TrackBar6, TrackBar7};
}

void TForm1::showHistory()
{
    const QUndoStack& steps = History.steps();
    const auto naming = [](const QString& command, const QString& step) {
        return step.isEmpty() ? command : command + ' ' + step;
    };
    UndoCommand->setText(naming("Undo", steps.undoText()));
    UndoCommand->setEnabled(steps.canUndo());
    RedoCommand->setText(naming("Redo", steps.redoText()));
    RedoCommand->setEnabled(steps.canRedo());
    showCaption();
}

void TForm1::showCaption()
{
    if (recovering_ && !History.isModified())
        forgetRecovered(); // stored
    // Before the design's name, so that "*" still ends the caption.
    QString program = ProgramCaption;
    if (!standingCaption_.isEmpty())
        program += QStringLiteral(" (%1)").arg(standingCaption_);
    setWindowTitle(History.caption(program));
}

void TForm1::ShowStanding(const QString& caption, const QString& line)
{
    standingCaption_ = caption;
    showCaption();
    StandingLabel->setText(line);
    StandingLabel->setVisible(!line.isEmpty());
    // The standing line sits below the area's other rows.
    const int lineHeight = line.isEmpty() ? 0 : StandingLabel->heightForWidth(StandingLabel->width());
    StandingLabel->setFixedHeight(lineHeight);
    MeasurementsArea->resize(MeasurementsArea->width(), StandingLabel->y() + (line.isEmpty() ? 0 : lineHeight + 4));
    stackAdditions();
}

void TForm1::undoStep()
{
    History.undo();
}

void TForm1::redoStep()
{
    History.redo();
}

std::array<QSlider*, 11> TForm1::shapeSliders() const
{
    return {TrackBar1, TrackBar2,    TrackBar3,     TrackBar4,     TrackBar5,   TrackBar6,
            TrackBar7, TailWidthBar, TailRadiusBar, TailBezierBar, WidePointBar};
}

int TForm1::trackBarNumber(const QObject* slider) const
{
    const std::array<QSlider*, 11> sliders = shapeSliders();
    return int(std::find(sliders.begin(), sliders.end(), slider) - sliders.begin()) + 1;
}

void TForm1::sliderMoved(QObject* Sender, int position)
{
    History.sliderMoved(trackBarNumber(Sender), position);
}

void TForm1::describeControls()
{
    for (QSlider* slider : shapeSliders())
        describeSlider(slider, slider->value());
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, readouts[i]->text()));
}

void TForm1::describeSlider(QObject* Sender, int position)
{
    const int trackBar = trackBarNumber(Sender);
    describe(shapeSliders()[trackBar - 1], ControlTexts::slider(trackBar, position));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    if (!CommandMenu->isEmpty())
        CommandMenu->popup(event->globalPos());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    HandlerGuard::run([this] { FormClose(this); });
    event->accept();
    // Input already queued for the window (Enter on its focused button) must
    // run no command after the shut-down: the catalogue is closed.
    setEnabled(false);
}

void TForm1::closeWithoutAsking()
{
    closingUnasked_ = true;
    // The close event that asked goes on and closes the window.
    if (closeQuestion_)
        closeQuestion_->done(QMessageBox::Cancel);
    close();
}

bool TForm1::mayClose()
{
    if (closingUnasked_)
        return true;
    const ClosingQuestion asked = ClosingQuestion::of(History, session_.CurrentBoard.Name());
    if (!asked.ask)
        return true;
    QMessageBox question(QMessageBox::Question, ProgramCaption, asked.text,
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setInformativeText(asked.informativeText);
    if (asked.storesAsNew)
        question.button(QMessageBox::Save)->setText("Add");
    question.setDefaultButton(QMessageBox::Save);
    question.setEscapeButton(QMessageBox::Cancel);
    closeQuestion_ = &question;
    const int answer = question.exec();
    closeQuestion_ = nullptr;
    if (closingUnasked_ || answer == QMessageBox::Discard)
        return true;
    if (answer != QMessageBox::Save)
        return false;
    // A design that could not be stored keeps the window open; the box
    // has said why.
    bool storedNow = false;
    HandlerGuard::run([&] { storedNow = History.save(); });
    return storedNow;
}

void TForm1::FormCreate(QObject*)
{
    // Already checked as built, so this runs no porClick.
    por->setChecked(true);
    // The first redraw has nothing to erase.
    session_.Drawing.OutlineDrawn = false;
    Commands.StartUp();
}

void TForm1::FormClose(QObject*)
{
    Commands.ShutDown();
}

void TForm1::Button1Click(QObject*)
{
    session_.redraw(*this);
}

void TForm1::Button2Click(QObject*)
{
    if (!mayGoOn(QStringLiteral("Print it anyway?")))
        return;
    if (PrintCommands::printOutline(Printer, PrintDialogs, *this, PrintCommands::boardShown(session_, *this),
                                    session_.PrintPoints))
        rememberCalibration();
}

void TForm1::printPreview()
{
    if (PrintCommands::previewOutline(Printer, PrintDialogs, *this, PrintCommands::boardShown(session_, *this),
                                      session_.PrintPoints))
        rememberCalibration();
}

void TForm1::halfLengthClick()
{
    session_.PrintHalfLength = HalfLengthCommand->isChecked();
}

void TForm1::constructionLinesClick()
{
    session_.PrintConstructionLines = ConstructionLinesCommand->isChecked();
}

void TForm1::skipEmptySheetsClick()
{
    session_.PrintSkipEmptySheets = SkipEmptySheetsCommand->isChecked();
    Settings.settings().setValue(SkipEmptySheetsKey, session_.PrintSkipEmptySheets);
    keepSettings();
}

// The strip is printed, then the question waits while the user lays it
// out and measures it; a reading that cannot be the strip's is asked again.
void TForm1::calibrationStrip()
{
    const auto strip = PrintCommands::printCalibrationStrip(Printer, PrintDialogs, *this);
    if (!strip)
        return;
    QString refused;
    for (;;) {
        bool given = false;
        const QString tape =
            QInputDialog::getText(this, QStringLiteral("Calibration strip"),
                                  refused + PrintCommands::tapeQuestion(*strip), QLineEdit::Normal, {}, &given);
        if (!given)
            return;
        refused = PrintCommands::calibrateFromTape(*this, *strip, tape);
        if (refused.isEmpty())
            break;
        refused += QStringLiteral("\n\n");
    }
    rememberCalibration();
}

void TForm1::recallCalibration()
{
    // `por` is checked at start-up: the boxes show portrait.
    if (const auto kept = Calibrations.recall(Printer.PrinterName()))
        SetCalibrationTexts(kept->width, kept->height);
}

void TForm1::rememberCalibration()
{
    Calibrations.remember(Printer.PrinterName(), {pw->text(), ph->text()}, por->isChecked());
    keepSettings();
}

void TForm1::keepSettings()
{
    if (const QString notKept = Settings.store(); !notKept.isEmpty())
        throw UserError(notKept);
}

void TForm1::endsApartClick()
{
    History.setEndsApart(EndsApartCommand->isChecked());
    // A step refused leaves the check as the design is.
    EndsApartCommand->setChecked(endsApart_);
}

void TForm1::showEndsApart(bool apart)
{
    if (apart == endsApart_)
        return;
    endsApart_ = apart;
    EndsApartCommand->setChecked(apart);
    HalfLengthCommand->setText(apart
                                   ? QStringLiteral("Half-length template (whole length while nose and tail are apart)")
                                   : QStringLiteral("Half-length template"));
    TailPanel->setVisible(apart);
    stackAdditions();
    HandlerGuard::run([this] { Button1Click(this); });
    History.sliderMoved(EndsApartControl, apart ? 1 : 0);
}

void TForm1::exportOutline()
{
    if (!mayGoOn(QStringLiteral("Export it anyway?")))
        return;
    const QString fileName = ExportDialog1->chooseFile(session_.CurrentBoard.Name());
    if (!fileName.isEmpty())
        ExportCommands::exportShown(fileName, SliderPositions(), session_);
}

void TForm1::inchesClick()
{
    session_.ShownUnits = InchesCommand->isChecked() ? Units::Inches : Units::Millimetres;
    UnitsChoice::store(Settings.settings(), session_.ShownUnits);
    showFigures();
    if (session_.Compare)
        ShowComparison(session_.Compare->differences(SliderPositions(), units()));
    keepSettings();
}

Units TForm1::units() const
{
    return session_.ShownUnits;
}

void TForm1::exportOffsets()
{
    if (!mayGoOn(QStringLiteral("Export its offsets anyway?")))
        return;
    const QString fileName = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export offsets"),
        ExportCommands::offeredFileName(session_.CurrentBoard.Name(), QStringLiteral(" offsets.csv")),
        QStringLiteral("CSV table (*.csv)"));
    if (!fileName.isEmpty())
        ExportCommands::exportOffsetsShown(fileName, SliderPositions(), session_, units());
}

bool TForm1::mayGoOn(const QString& going)
{
    return OutlineWarning::mayGoOn(PrintDialogs, SliderPositions(), going, units());
}

void TForm1::Button3Click(QObject* Sender)
{
    if (Sender == Button3) {
        if (mayGoOn(QStringLiteral("Add it to the catalogue anyway?")))
            History.add();
    } else {
        History.save();
    }
}

void TForm1::Button5Click(QObject*)
{
    History.deleteDesign();
}

void TForm1::UpDown1Click(QObject*, TUDBtnType Button)
{
    History.browse(Button);
}

void TForm1::Button7Click(QObject*)
{
    History.describe();
}

void TForm1::Button6Click(QObject*)
{
    if (PrintCommands::printCalibrationPage(Printer, PrintDialogs, *this))
        rememberCalibration();
}

void TForm1::porClick(QObject*)
{
    PrintCommands::exchangeCalibration(*this);
}

Sliders TForm1::SliderPositions() const
{
    Sliders s{TrackBar1->value(), TrackBar2->value(), TrackBar3->value(), TrackBar4->value(),
              TrackBar5->value(), TrackBar6->value(), TrackBar7->value()};
    s.Tail = TailEnd{endsApart_, TailWidthBar->value(), TailRadiusBar->value(), TailBezierBar->value(),
                     WidePointBar->value()};
    return s;
}

void TForm1::SetSliderPosition(int trackBar, int32_t position)
{
    if (trackBar == EndsApartControl)
        showEndsApart(position != 0);
    else
        shapeSliders()[trackBar - 1]->setValue(position);
}

RedrawSurfaces TForm1::Surfaces()
{
    TForm2* zoom = zoomWindow_;
    return {canvas(),
            width(),
            Panel1->y(),
            zoom ? &zoom->canvas() : nullptr,
            zoom ? zoom->width() : 0,
            zoom ? zoom->height() : 0};
}

void TForm1::SetReadouts(const Measures& measures)
{
    const QString texts[] = {measures.edit1, measures.edit2, measures.edit3};
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        readouts[i]->setText(texts[i]);
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, texts[i]));
}

void TForm1::ShowTrueFigures(const TrueFigures& figures)
{
    figures_ = figures;
    showFigures();
}

void TForm1::showFigures()
{
    if (!figures_)
        return;
    const std::array<FigureText, FigureCount> texts = FigureTexts(figures_->measured, units());
    for (int i = 0; i < FigureCount; ++i) {
        QLineEdit* edit = TrueFigureEdits[i];
        edit->setText(texts[i].value);
        edit->setCursorPosition(0);
        edit->setAccessibleName(texts[i].caption);
        edit->setAccessibleDescription(texts[i].description);
        edit->setToolTip(texts[i].description + QStringLiteral(": ") + texts[i].value);
    }
    OutlineWarningLabel->setText(FaultText(figures_->check, units()));
    OutlineWarningLabel->setToolTip(OutlineWarningLabel->text());
    WidePointLabel->setText(WidePointText(figures_->measured, units()));
    // The readouts measure the drawing; the true figures go beside them.
    const QString trueTexts[] = {FormatLength(figures_->measured.length, units()),
                                 FormatWidth(figures_->middleWidth, units()), texts[3].value};
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, readouts[i]->text(), trueTexts[i]));
}

void TForm1::ShowZoomIfHidden()
{
    if (zoomWindow_ && !zoomWindow_->isVisible())
        zoomWindow_->show();
}

void TForm1::ShowDescription(const std::array<QString, 4>& lines)
{
    ListBox1->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, ListBox1);
        item->setSizeHint(QSize(-1, ListItemHeight));
    }
}

// Without the dialog, nothing is typed: the description stays as it was.
bool TForm1::EditDescription(std::array<QString, 4>& lines)
{
    TForm3* dialog = descriptionDialog_;
    if (!dialog)
        return false;
    QLineEdit* const edits[] = {dialog->Edit1, dialog->Edit2, dialog->Edit3, dialog->Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(lines[i]);
    const int result = dialog->exec();
    // The dialog has no parent window for the window system to return the
    // keyboard to: Ctrl+Z right after it reaches this window.
    activateWindow();
    if (result != QDialog::Accepted)
        return false;
    for (int i = 0; i < 4; ++i)
        lines[i] = edits[i]->text();
    return true;
}

bool TForm1::PortraitChecked() const
{
    return por->isChecked();
}

QString TForm1::WidthText() const
{
    return pw->text();
}

QString TForm1::HeightText() const
{
    return ph->text();
}

void TForm1::SetCalibrationTexts(const QString& width, const QString& height)
{
    pw->setText(width);
    ph->setText(height);
}

void TForm1::ShowNotStored(const QString& reason)
{
    HandlerGuard::showErrorBox(reason);
}

void TForm1::ShowNotice(const QString& text)
{
    QTimer::singleShot(0, this,
                       [this, text] { QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text); });
}
