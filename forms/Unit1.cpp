#include "forms/Unit1.h"

#include "catalogue/DesignCatalogue.h"
#include "design/ControlTexts.h"
#include "forms/ExportDialog.h"
#include "forms/LayoutFont.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/HandlerGuard.h"
#include "platform/TrackBar.h"
#include "printing/CalibrationPage.h"
#include "printing/ExportDrawing.h"
#include "printing/OutlineExport.h"
#include "printing/OutlinePrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// The height of one line of the description list.
constexpr int ListItemHeight = 16;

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

QLineEdit* addEdit(QWidget* parent, const char* name, const QRect& bounds, const QString& text,
                   const QString& accessibleName)
{
    auto* edit = addControl<QLineEdit>(parent, name, accessibleName);
    edit->setText(text);
    edit->setGeometry(bounds);
    return edit;
}

// TrackBar<number>, with the range of its positions. Screen readers are
// told its name with its value once the window is built.
TrackBar* addSlider(QWidget* parent, const char* name, const QRect& bounds, int number, int position)
{
    auto* slider = addControl<TrackBar>(parent, name, {});
    slider->setGeometry(bounds);
    const SliderRange& range = TrackBarRanges[number - 1];
    slider->setRange(range.minimum, range.maximum);
    slider->setValue(position);
    return slider;
}

} // namespace

TForm1::TForm1(QWidget* parent) : TForm1(DesignCatalogue::DefaultFilename, parent) {}

TForm1::TForm1(const std::string& catalogueFilename, QWidget* parent) : PictureWindow(parent)
{
    DesignCatalogue::setUp(data2, catalogueFilename);
    layOut();
    CommandMenu = new QMenu(this);
    CommandMenu->setObjectName("CommandMenu");
    // Only now, with every control at its default, do events reach the
    // handlers: building the window runs no redraw.
    wire();
    describeControls();
    addHistoryCommands();
    CommandMenu->addSeparator();
    addExportCommands();
    addPrintCommands();
    HandlerGuard::run([this] { FormCreate(this); });
}

void TForm1::setZoomWindow(TForm2* zoomWindow)
{
    zoomWindow_ = zoomWindow;
}

void TForm1::setDescriptionDialog(TForm3* descriptionDialog)
{
    descriptionDialog_ = descriptionDialog;
}

void TForm1::layOut()
{
    setObjectName("Form1");
    setWindowTitle(ProgramCaption);
    move(19, 65);
    resize(1048, 608);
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

    Panel1 = addControl<QFrame>(this, "Panel1", "Panel1");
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

    UpDown1 = addControl<UpDown>(Panel1, "UpDown1", "Browse boards");
    UpDown1->setGeometry(837, 10, 41, 90);
    UpDown1->setRange(0, 100);
    UpDown1->setPosition(0);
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

void TForm1::wire()
{
    HandlerGuard::connect(this, &PictureWindow::exposed, this, &TForm1::Button1Click);
    HandlerGuard::connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    for (TrackBar* slider : trackBars())
        HandlerGuard::connect(slider, &QSlider::valueChanged, this, &TForm1::Button1Click);
    HandlerGuard::connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    HandlerGuard::connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    HandlerGuard::connect(Button4, &QPushButton::clicked, this, &TForm1::Button3Click);
    HandlerGuard::connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    HandlerGuard::connect(UpDown1, &UpDown::clicked, this, &TForm1::UpDown1Click);
    HandlerGuard::connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    HandlerGuard::connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    HandlerGuard::connect(por, &QCheckBox::toggled, this, &TForm1::porClick);
}

QAction* TForm1::addCommand(const QString& text, const QKeySequence& shortcut, void (TForm1::*handler)())
{
    QAction* action = CommandMenu->addAction(text);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action); // the shortcut works without the menu
    connect(action, &QAction::triggered, this, [this, handler] { HandlerGuard::run([&] { (this->*handler)(); }); });
    return action;
}

void TForm1::addExportCommands()
{
    exportDialog_ = new ExportDialog(this);
    addCommand(QStringLiteral("Export outline..."), QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::exportOutline);
}

void TForm1::exportOutline()
{
    const QString fileName = exportDialog_->chooseFile(CurrentBoard.Name());
    if (fileName.isEmpty())
        return;
    // The shape the sliders show now, and the description as it is printed.
    OutlineExport::save(fileName, ExportDrawing(ComputeOutline(SliderPositions()), PrintedDescription()),
                        DesignCatalogue::files(data2.Filename()));
}

std::array<TrackBar*, 7> TForm1::trackBars() const
{
    return {TrackBar1, TrackBar2, TrackBar3, TrackBar4, TrackBar5, TrackBar6, TrackBar7};
}

void TForm1::addHistoryCommands()
{
    QAction* undo = addCommand("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::undoStep);
    QAction* redo = addCommand("Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::redoStep);
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(&History, &DesignHistory::changed, this, [this, undo, redo] {
        const QUndoStack& steps = History.steps();
        const auto naming = [](const QString& command, const QString& step) {
            return step.isEmpty() ? command : command + ' ' + step;
        };
        undo->setText(naming("Undo", steps.undoText()));
        undo->setEnabled(steps.canUndo());
        redo->setText(naming("Redo", steps.redoText()));
        redo->setEnabled(steps.canRedo());
        setWindowTitle(History.caption(ProgramCaption));
    });

    // A drag, or the arrow keys pressed while a slider keeps the focus, is
    // one step.
    for (TrackBar* slider : trackBars()) {
        HandlerGuard::connect(slider, &QSlider::valueChanged, this, &TForm1::sliderMoved);
        connect(slider, &QSlider::sliderPressed, &History, &DesignHistory::endRun);
        connect(slider, &QSlider::sliderReleased, &History, &DesignHistory::endRun);
    }
    connect(qApp, &QApplication::focusChanged, &History, &DesignHistory::endRun);
    History.start();
}

void TForm1::undoStep()
{
    History.undo();
}

void TForm1::redoStep()
{
    History.redo();
}

int TForm1::trackBarNumber(const QObject* slider) const
{
    const std::array<TrackBar*, 7> sliders = trackBars();
    return int(std::find(sliders.begin(), sliders.end(), slider) - sliders.begin()) + 1;
}

void TForm1::sliderMoved(QObject* Sender, int position)
{
    History.sliderMoved(trackBarNumber(Sender), position);
}

void TForm1::describeControls()
{
    for (TrackBar* slider : trackBars()) {
        describeSlider(slider, slider->value());
        HandlerGuard::connect(slider, &QSlider::valueChanged, this, &TForm1::describeSlider);
    }
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, readouts[i]->text()));
}

void TForm1::describeSlider(QObject* Sender, int position)
{
    const int trackBar = trackBarNumber(Sender);
    describe(trackBars()[trackBar - 1], ControlTexts::slider(trackBar, position));
}

void TForm1::addPrintCommands()
{
    addCommand(QStringLiteral("Print preview..."), QKeySequence(QStringLiteral("Ctrl+Shift+P")), &TForm1::printPreview);
    HalfLengthCommand = addCommand(QStringLiteral("Half-length template"), QKeySequence(QStringLiteral("Ctrl+Shift+H")),
                                   &TForm1::halfLengthClick);
    HalfLengthCommand->setCheckable(true);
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
    if (closingUnasked_ || !History.isModified())
        return true;
    const QString name = CurrentBoard.Name();
    const bool stored = History.isStored();
    QMessageBox question(QMessageBox::Question, ProgramCaption,
                         stored           ? QStringLiteral("\"%1\" has changes that are not stored.").arg(name)
                         : name.isEmpty() ? QStringLiteral("This design is not stored in the catalogue.")
                                          : QStringLiteral("\"%1\" is not stored in the catalogue.").arg(name),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    question.setInformativeText(stored ? QStringLiteral("Save the changes before closing?")
                                       : QStringLiteral("Add it to the catalogue before closing?"));
    // Save stores a design never stored as Add does, under a new name.
    if (!stored)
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
    Drawing.OutlineDrawn = false;
    Commands.StartUp();
}

void TForm1::FormClose(QObject*)
{
    Commands.ShutDown();
}

void TForm1::Button1Click(QObject*)
{
    Drawing.run(SliderPositions(), *this);
}

void TForm1::Button2Click(QObject*)
{
    OutlinePrint::print(Printer, PrinterSetupDialog1, LargeJobQuestion, *this, BoardToPrint(), PrintPoints);
}

void TForm1::printPreview()
{
    OutlinePrint::preview(Printer, PrintPreview, LargeJobQuestion, *this, BoardToPrint(), PrintPoints);
}

void TForm1::halfLengthClick()
{
    PrintHalfLength = HalfLengthCommand->isChecked();
}

void TForm1::Button3Click(QObject* Sender)
{
    if (Sender == Button3)
        History.add();
    else
        History.save();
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
    CalibrationPage::print(Printer, PrinterSetupDialog1, *this);
}

void TForm1::porClick(QObject*)
{
    const QString width = pw->text();
    const QString height = ph->text();
    pw->setText(height);
    ph->setText(width);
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

DescriptionLines TForm1::PrintedDescription() const
{
    return CurrentBoard.Descriptions();
}

PrintedBoard TForm1::BoardToPrint() const
{
    return {Drawing.OutlinePoints, SliderPositions(), PrintedDescription(), PrintHalfLength};
}

void TForm1::SetSliderPosition(int trackBar, int32_t position)
{
    trackBars()[trackBar - 1]->setValue(position);
}

void TForm1::ShowDescription(const std::array<QString, 4>& lines)
{
    ListBox1->clear();
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line, ListBox1);
        item->setSizeHint(QSize(-1, ListItemHeight));
    }
}

bool TForm1::EditDescription(std::array<QString, 4>& lines)
{
    QLineEdit* const edits[] = {descriptionDialog_->Edit1, descriptionDialog_->Edit2, descriptionDialog_->Edit3,
                                descriptionDialog_->Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(lines[i]);
    const int result = descriptionDialog_->exec();
    // The dialog has no parent window for the window system to return the
    // keyboard to: Ctrl+Z right after it reaches this window.
    activateWindow();
    if (result != QDialog::Accepted)
        return false;
    for (int i = 0; i < 4; ++i)
        lines[i] = edits[i]->text();
    return true;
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

Sliders TForm1::SliderPositions() const
{
    return Sliders{TrackBar1->value(), TrackBar2->value(), TrackBar3->value(), TrackBar4->value(),
                   TrackBar5->value(), TrackBar6->value(), TrackBar7->value()};
}

Canvas& TForm1::MainCanvas()
{
    return canvas();
}

int TForm1::MainClientWidth() const
{
    return width();
}

int TForm1::PanelTop() const
{
    return Panel1->y();
}

Canvas& TForm1::ZoomCanvas()
{
    return zoomWindow_->canvas();
}

int TForm1::ZoomClientWidth() const
{
    return zoomWindow_->width();
}

int TForm1::ZoomClientHeight() const
{
    return zoomWindow_->height();
}

void TForm1::SetReadouts(const QString& edit1, const QString& edit2, const QString& edit3)
{
    Edit1->setText(edit1);
    Edit2->setText(edit2);
    Edit3->setText(edit3);
    const QString texts[] = {edit1, edit2, edit3};
    QLineEdit* const readouts[] = {Edit1, Edit2, Edit3};
    for (int i = 0; i < 3; ++i)
        describe(readouts[i], ControlTexts::readout(i + 1, texts[i]));
}

void TForm1::ShowZoomIfHidden()
{
    if (!zoomWindow_->isVisible())
        zoomWindow_->show();
}
