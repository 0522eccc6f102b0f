// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit1.h"

#include "commands/ClosingQuestion.h"
#include "commands/DesignSession.h"
#include "commands/ExportCommands.h"
#include "commands/OutlineWarning.h"
#include "commands/PrintCommands.h"
#include "commands/StationBlock.h"
#include "commands/UnitsChoice.h"
#include "design/ControlTexts.h"
#include "design/NearestSliders.h"
#include "design/SliderStations.h"
#include "forms/ComparisonLine.h"
#include "forms/ExportDialog.h"
#include "forms/FiguresDialog.h"
#include "forms/LayoutControls.h"
#include "forms/LayoutFont.h"
#include "forms/MeasurementsArea.h"
#include "forms/ResizeDialog.h"
#include "forms/StationsPanel.h"
#include "forms/TailPanel.h"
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
#include <QTimer>
#include <QToolButton>

namespace {

// Where "Skip empty sheets" is kept between runs.
const char* const SkipEmptySheetsKey = "print/skipEmptySheets";

// The pan slider, TrackBar4: it moves the zoom window's view, not the shape.
constexpr int PanSlider = 4;

// Why the shape's sliders are greyed while a station outline is shown.
const char* const StationsNotSliders =
    "This design is drawn through stations: edit it in the stations table, or Resize...";

// The height of one line of the description list.
constexpr int ListItemHeight = 16;

// The main window's client height as laid out; the measurements area below
// Panel1 then adds its own.
constexpr int ClientHeight = 608;

// Between the controls the window adds below Panel1, and below the last.
constexpr int AdditionsGap = 7;

// The caption, before the design's name.
const char* const ProgramCaption = "Board outline designer";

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

} // namespace

TForm1::TForm1(DesignSession& session, QWidget* parent)
    : PictureWindow(parent), session_(session),
      Settings(KeptSettings::userFile(QStringLiteral("board")), session.catalogueFiles()),
      Commands(session.data2, session.CurrentBoard, *this), History(Commands, session.CurrentBoard, *this, this)
{
    layOut();
    addPanels();
    addCommands();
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

void TForm1::addPanels()
{
    MeasurementsArea1 = new MeasurementsArea({Panel1->x(), 601}, Panel1->palette(), this);
    TailPanel1 = new TailPanel(*Panel1, this);
    StationsPanel1 = new StationsPanel(*Panel1, this);
    CompareLine1 = new ComparisonLine(*Panel1, this);
    stackAdditions();
    const auto& fields = MeasurementsArea1->fields();
    setTabOrder(ListBox1, fields[0]);
    for (int i = 1; i < FigureCount; ++i)
        setTabOrder(fields[i - 1], fields[i]);
    // The tail's sliders in the order they lie: radius, Bezier points,
    // width, wide point.
    QWidget* const tail[] = {fields.back(), TailPanel1->slider(TailRadiusSlider), TailPanel1->slider(TailBezierSlider),
                             TailPanel1->slider(TailWidthSlider), TailPanel1->slider(WidePointSlider)};
    for (size_t i = 1; i < std::size(tail); ++i)
        setTabOrder(tail[i - 1], tail[i]);
    // Then the stations, as they lie below.
    setTabOrder(tail[std::size(tail) - 1], StationsPanel1->findChild<QWidget*>("StationTable"));
    setTabOrder(StationsPanel1->findChild<QWidget*>("StationTable"),
                StationsPanel1->findChild<QWidget*>("AddStationButton"));
    setTabOrder(StationsPanel1->findChild<QWidget*>("AddStationButton"),
                StationsPanel1->findChild<QWidget*>("RemoveStationButton"));
}

void TForm1::addCommands()
{
    CommandMenu = new QMenu(this);
    CommandMenu->setObjectName("CommandMenu");
    struct Entry {
        QAction* TForm1::*command; // none: a separator
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    // The menu's one order; the commands are wired once the windows are in.
    const Entry menu[] = {
        {&TForm1::UndoCommand, "UndoCommand", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {&TForm1::RedoCommand, "RedoCommand", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {},
        // The design at true size as an SVG, DXF or one-sheet PDF file.
        {&TForm1::ExportCommand, "ExportCommand", "Export outline...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {&TForm1::PreviewCommand, "PreviewCommand", "Print preview...", QKeySequence(QStringLiteral("Ctrl+Shift+P"))},
        // The outline print and its preview give only the sheets up to the
        // outline's mid-length; kept until the program ends.
        {&TForm1::HalfLengthCommand, "HalfLengthCommand", "Half-length template",
         QKeySequence(QStringLiteral("Ctrl+Shift+H"))},
        // TailPanel shown below Panel1.
        {&TForm1::EndsApartCommand, "EndsApartCommand", "Nose and tail apart", QKeySequence(Qt::CTRL | Qt::Key_T)},
        // The slider design drawn through stations, to be edited as a shaper would.
        {&TForm1::EditAsStationsCommand, "EditAsStationsCommand", "Edit as stations",
         QKeySequence(QStringLiteral("Ctrl+Shift+M"))},
        // Unchecked, the sheets carry only the outline, the centre line, the
        // labels and the marks: a clean template to cut along.
        {&TForm1::ConstructionLinesCommand, "ConstructionLinesCommand", "Construction lines",
         QKeySequence(QStringLiteral("Ctrl+Shift+L"))},
        // Checked, the first row leaves out its sheets with nothing to cut too.
        {&TForm1::SkipEmptySheetsCommand, "SkipEmptySheetsCommand", "Skip empty sheets",
         QKeySequence(QStringLiteral("Ctrl+Shift+B"))},
        {&TForm1::CalibrationStripCommand, "CalibrationStripCommand", "Calibration strip...",
         QKeySequence(QStringLiteral("Ctrl+Shift+C"))},
        {},
        // Every measurement the program adds in feet and inches; the readouts
        // stay in millimetres. Kept from one run to the next.
        {&TForm1::InchesCommand, "InchesCommand", "Inches", QKeySequence(Qt::CTRL | Qt::Key_I)},
        // The half-widths at stations along the board as a CSV table.
        {&TForm1::OffsetsCommand, "OffsetsCommand", "Export offsets...", QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
        {},
        // A station design from a shaper's figures, then the one shown at a
        // new size; StationsPanel shown below Panel1 with it.
        {&TForm1::NewFromFiguresCommand, "NewFromFiguresCommand", "New from measurements...",
         QKeySequence(Qt::CTRL | Qt::Key_M)},
        {&TForm1::ResizeCommand, "ResizeCommand", "Resize...", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {},
        {&TForm1::DesignsCommand, "DesignsCommand", "Designs...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {&TForm1::AddAsCommand, "AddAsCommand", "Add as...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {&TForm1::RenameCommand, "RenameCommand", "Rename...", QKeySequence(Qt::Key_F2)},
        {&TForm1::CompareCommand, "CompareCommand", "Compare with...", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {&TForm1::StopCompareCommand, "StopCompareCommand", "Stop comparing", QKeySequence(Qt::Key_Escape)},
    };
    for (const Entry& entry : menu) {
        if (entry.command)
            this->*entry.command = addCommand(entry.name, entry.text, entry.shortcut);
        else
            CommandMenu->addSeparator();
    }
    RedoCommand->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* command : {HalfLengthCommand, EndsApartCommand, ConstructionLinesCommand, SkipEmptySheetsCommand,
                             InchesCommand, CompareCommand})
        command->setCheckable(true);
    ConstructionLinesCommand->setChecked(session_.PrintConstructionLines);
    session_.PrintSkipEmptySheets = Settings.settings().value(SkipEmptySheetsKey, false).toBool();
    SkipEmptySheetsCommand->setChecked(session_.PrintSkipEmptySheets);
    session_.ShownUnits = UnitsChoice::load(Settings.settings());
    InchesCommand->setChecked(session_.ShownUnits == Units::Inches);
    StopCompareCommand->setEnabled(false);
    ExportDialog1 = new ExportDialog(this);
}

// What the window adds below Panel1 lies in one column: the measurements
// area always, then the tail's panel while the ends are apart, then the
// comparison's differences while comparing. The window grows downward to
// hold what shows, and gives the room back.
void TForm1::stackAdditions()
{
    int top = MeasurementsArea1->geometry().bottom() + 1 + AdditionsGap;
    for (QWidget* added : {static_cast<QWidget*>(TailPanel1), static_cast<QWidget*>(StationsPanel1),
                           static_cast<QWidget*>(CompareLine1)}) {
        if (!added->isVisibleTo(this))
            continue;
        added->move(added->x(), top);
        top = added->geometry().bottom() + 1 + AdditionsGap;
    }
    resize(width(), top);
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
    wireCommand(DesignsCommand, &TForm1::openDesigns);
    wireCommand(AddAsCommand, &TForm1::addAs);
    wireCommand(RenameCommand, &TForm1::renameDesign);
    wireCommand(CompareCommand, &TForm1::compareWith);
    wireCommand(StopCompareCommand, &TForm1::stopComparing);
    wireCommand(InchesCommand, &TForm1::inchesClick);
    wireCommand(OffsetsCommand, &TForm1::exportOffsets);
    wireCommand(EndsApartCommand, &TForm1::endsApartClick);
    wireCommand(EditAsStationsCommand, &TForm1::editAsStations);
    wireCommand(NewFromFiguresCommand, &TForm1::newFromFigures);
    wireCommand(ResizeCommand, &TForm1::resizeDesign);
    connect(StationsPanel1, &StationsPanel::changed, this, [this](const StationDesign& design, const QString& step) {
        HandlerGuard::run([&] { stationsEdited(design, step); });
    });

    connect(&History, &DesignHistory::changed, this, &TForm1::showHistory);
    // A drag, or the arrow keys pressed while a slider keeps the focus, is
    // one step.
    for (int control = 1; control <= int(trackBars().size()); ++control) {
        QSlider* slider = shapeSlider(control);
        connect(slider, &QSlider::valueChanged, this, [this, control](int position) { shapeMoved(control, position); });
        connect(slider, &QSlider::sliderPressed, &History, &DesignHistory::endRun);
        connect(slider, &QSlider::sliderReleased, &History, &DesignHistory::endRun);
    }
    connect(TailPanel1, &TailPanel::moved, this, &TForm1::shapeMoved);
    connect(TailPanel1, &TailPanel::dragged, &History, &DesignHistory::endRun);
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

void TForm1::showStanding(const QString& caption, const QString& line)
{
    standingCaption_ = caption;
    showCaption();
    MeasurementsArea1->showStanding(line);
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

QSlider* TForm1::shapeSlider(int control) const
{
    return control <= int(trackBars().size()) ? trackBars()[control - 1] : TailPanel1->slider(control);
}

void TForm1::shapeMoved(int control, int position)
{
    HandlerGuard::run([&] { Button1Click(shapeSlider(control)); });
    HandlerGuard::run([&] { describeSlider(control, position); });
    HandlerGuard::run([&] { History.sliderMoved(control, position); });
}

void TForm1::describeControls()
{
    for (int control = 1; control <= WidePointSlider; ++control)
        describeSlider(control, shapeSlider(control)->value());
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, readouts[i]->text()));
}

void TForm1::describeSlider(int control, int position)
{
    describe(shapeSlider(control), ControlTexts::slider(control, position));
    if (stations_ && control != PanSlider)
        shapeSlider(control)->setToolTip(StationsNotSliders);
}

void TForm1::enableShapeControls()
{
    for (int control = 1; control <= WidePointSlider; ++control) {
        if (control == PanSlider)
            continue;
        shapeSlider(control)->setEnabled(!stations_);
        describeSlider(control, shapeSlider(control)->value());
    }
    EndsApartCommand->setEnabled(!stations_);
    EditAsStationsCommand->setEnabled(!stations_);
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
    Commands.startUp();
}

void TForm1::FormClose(QObject*)
{
    Commands.shutDown();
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
        setCalibrationTexts(kept->width, kept->height);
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

// The sliders stay at the nearest shape of the station outline, which is
// about their own; how far the two outlines lie apart is told with the scale.
void TForm1::editAsStations()
{
    const Sliders shown = sliderPositions();
    if (shown.Stations)
        return;
    const SliderStations made = StationBlock::fromSliders(shown);
    if (!made.result)
        throw UserError(QStringLiteral("This design cannot be drawn through stations: %1").arg(made.result.refusal));
    const StationDesign& stations = made.result.outline->design();
    madeAsStations_.emplace(stations, QStringLiteral("Follows the slider outline within %1 mm (largest %2 mm from "
                                                     "the tail)")
                                          .arg(made.deviationMm, 0, 'f', 1)
                                          .arg(RoundHalfEven(made.deviationAt.x())));
    History.showDesign(WithStations(shown, stations), EditAsStationsCommand->text());
}

void TForm1::setEndsApart(bool apart)
{
    if (apart == endsApart_)
        return;
    endsApart_ = apart;
    EndsApartCommand->setChecked(apart);
    HalfLengthCommand->setText(apart
                                   ? QStringLiteral("Half-length template (whole length while nose and tail are apart)")
                                   : QStringLiteral("Half-length template"));
    TailPanel1->setVisible(apart);
    stackAdditions();
    HandlerGuard::run([this] { Button1Click(this); });
    History.endsApartShown(apart);
}

void TForm1::newFromFigures()
{
    FiguresDialog dialog(units(), this);
    const int result = dialog.exec();
    activateWindow();
    if (result == QDialog::Accepted && dialog.design())
        History.showNew(WithStations(sliderPositions(), *dialog.design()), QStringLiteral("New from measurements"));
}

void TForm1::resizeDesign()
{
    const Sliders shown = sliderPositions();
    std::optional<StationDesign> design = shown.Stations;
    if (!design) {
        const SliderStations drawn = StationBlock::fromSliders(shown);
        if (!drawn.result)
            throw UserError(drawn.result.refusal);
        design = drawn.result.outline->design();
    }
    ResizeDialog dialog(*design, units(), this);
    const int result = dialog.exec();
    activateWindow();
    if (result == QDialog::Accepted && dialog.design())
        History.showDesign(WithStations(shown, *dialog.design()), QStringLiteral("Resize"));
}

void TForm1::stationsEdited(const StationDesign& design, const QString& step)
{
    History.showDesign(WithStations(sliderPositions(), design), step);
}

void TForm1::exportOutline()
{
    if (!mayGoOn(QStringLiteral("Export it anyway?")))
        return;
    const QString fileName = ExportDialog1->chooseFile(session_.CurrentBoard.Name());
    if (!fileName.isEmpty())
        ExportCommands::exportShown(fileName, sliderPositions(), session_);
}

void TForm1::inchesClick()
{
    session_.ShownUnits = InchesCommand->isChecked() ? Units::Inches : Units::Millimetres;
    UnitsChoice::store(Settings.settings(), session_.ShownUnits);
    showFigures();
    if (stations_)
        StationsPanel1->showDesign(*stations_, units());
    if (session_.Compare)
        showComparison(session_.Compare->differences(sliderPositions(), units()));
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
        ExportCommands::exportOffsetsShown(fileName, sliderPositions(), session_, units());
}

bool TForm1::mayGoOn(const QString& going)
{
    return OutlineWarning::mayGoOn(PrintDialogs, sliderPositions(), going, units());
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

Sliders TForm1::sliderPositions() const
{
    Sliders s{TrackBar1->value(), TrackBar2->value(), TrackBar3->value(), TrackBar4->value(),
              TrackBar5->value(), TrackBar6->value(), TrackBar7->value()};
    s.Tail = TailPanel1->tail(endsApart_);
    s.Stations = stations_;
    return s;
}

void TForm1::showStations(const std::optional<StationDesign>& stations)
{
    if (stations == stations_)
        return;
    stations_ = stations;
    enableShapeControls();
    StationsPanel1->setVisible(stations.has_value());
    if (stations)
        StationsPanel1->showDesign(*stations, units());
    stackAdditions();
    HandlerGuard::run([this] { Button1Click(this); });
    History.stationsShown(stations);
}

void TForm1::setSliderPosition(int trackBar, int32_t position)
{
    shapeSlider(trackBar)->setValue(position);
}

RedrawSurfaces TForm1::surfaces()
{
    TForm2* zoom = zoomWindow_;
    return {canvas(),
            width(),
            Panel1->y(),
            zoom ? &zoom->canvas() : nullptr,
            zoom ? zoom->width() : 0,
            zoom ? zoom->height() : 0};
}

void TForm1::setReadouts(const Measures& measures)
{
    const QString texts[] = {measures.edit1, measures.edit2, measures.edit3};
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        readouts[i]->setText(texts[i]);
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, texts[i]));
}

void TForm1::showTrueFigures(const TrueFigures& figures)
{
    figures_ = figures;
    showFigures();
}

void TForm1::showFigures()
{
    if (!figures_)
        return;
    MeasurementsArea1->showFigures(*figures_, units());
    // The readouts measure the drawing; the true figures go beside them.
    const QString trueTexts[] = {FormatLength(figures_->measured.length, units()),
                                 FormatWidth(figures_->middleWidth, units()),
                                 FigureTexts(figures_->measured, units())[3].value};
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, readouts[i]->text(), trueTexts[i]));
}

void TForm1::showDrawingScale(const QString& line)
{
    const int height = MeasurementsArea1->height();
    const bool made = madeAsStations_ && stations_ == madeAsStations_->first;
    MeasurementsArea1->showScale(made ? line + QStringLiteral(". ") + madeAsStations_->second : line);
    if (MeasurementsArea1->height() != height)
        stackAdditions();
}

void TForm1::showZoomIfHidden()
{
    if (zoomWindow_ && !zoomWindow_->isVisible())
        zoomWindow_->show();
}

void TForm1::showDescription(const std::array<QString, 4>& lines)
{
    ListBox1->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, ListBox1);
        item->setSizeHint(QSize(-1, ListItemHeight));
    }
}

// Without the dialog, nothing is typed: the description stays as it was.
bool TForm1::editDescription(std::array<QString, 4>& lines)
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

bool TForm1::portraitChecked() const
{
    return por->isChecked();
}

QString TForm1::widthText() const
{
    return pw->text();
}

QString TForm1::heightText() const
{
    return ph->text();
}

void TForm1::setCalibrationTexts(const QString& width, const QString& height)
{
    pw->setText(width);
    ph->setText(height);
}

void TForm1::showNotStored(const QString& reason)
{
    HandlerGuard::showErrorBox(reason);
}

void TForm1::showNotice(const QString& text)
{
    QTimer::singleShot(0, this,
                       [this, text] { QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text); });
}
