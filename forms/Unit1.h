// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/CalibrationMemory.h"
#include "commands/CatalogueCommands.h"
#include "commands/DesignHistory.h"
#include "commands/DesignView.h"
#include "design/TrueFigures.h"
#include "platform/KeptSettings.h"
#include "platform/PictureWindow.h"
#include "platform/QtDialogs.h"
#include "platform/QtPrinter.h"
#include "platform/UpDown.h"

#include <QPointer>
#include <array>
#include <optional>
#include <utility>

class ComparisonLine;
class DesignSession;
class ExportDialog;
class MeasurementsArea;
class QAction;
class QCheckBox;
class QCloseEvent;
class QContextMenuEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMessageBox;
class QPushButton;
class QSlider;
class StationsPanel;
class TailPanel;
class TForm2;
class TForm3;

// The main window: seven sliders shape and pan the board, the outline is
// drawn and measured on the window itself, and the buttons run the
// commands, each handed over to commands/ at once. It works on the session
// it is given, draws the magnified outline on the zoom window and edits the
// description in the description dialog. Its controls are its own: a test
// finds one by its layout name (QObject::findChild) and the undo history as
// a DesignHistory child.
class TForm1 : public PictureWindow, public DesignView {
    Q_OBJECT

public:
    // Builds the window with every control at its default, then runs
    // FormCreate, which opens the session's catalogue.
    explicit TForm1(DesignSession& session, QWidget* parent = nullptr);

    // The zoom window and the description dialog, made after FormCreate.
    // Only once they are here does any event reach a handler: building and
    // handing in the windows runs no redraw.
    void attachWindows(TForm2& zoomWindow, TForm3& descriptionDialog);

    // Closes the window, and runs FormClose, without asking whether to store
    // a changed design: at logout nobody can answer. A question already
    // shown is taken back.
    void closeWithoutAsking();
    // At logout or SIGTERM: a changed design not stored is kept for the next
    // start, unasked (DesignRecovery).
    void keepForRecovery();
    // At start: a design kept so is offered, and forgotten once declined or
    // stored.
    void offerRecovery();

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    // The redraw: the window's paint event, "Refresh" and every slider change.
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    // "Add" and "Save"; the sender tells them apart.
    void Button3Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void UpDown1Click(QObject* Sender, TUDBtnType Button);
    void Button7Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void porClick(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The window as its commands see it.
    Sliders sliderPositions() const override;
    void setSliderPosition(int trackBar, int32_t position) override;
    // The panel, the command's check and the half-length command's text;
    // a change redraws.
    void setEndsApart(bool apart) override;
    // The station outline shown as the design, or none; a change redraws.
    void showStations(const std::optional<StationDesign>& stations) override;
    RedrawSurfaces surfaces() override;
    void setReadouts(const Measures& measures) override;
    void showComparison(const QString& differences) override;
    void showTrueFigures(const TrueFigures& figures) override;
    void showDrawingScale(const QString& line) override;
    void showZoomIfHidden() override;
    void showDescription(const std::array<QString, 4>& lines) override;
    bool editDescription(std::array<QString, 4>& lines) override;
    bool editName(const QString& title, const QString& rules, QString& name) override;
    bool portraitChecked() const override;
    QString widthText() const override;
    QString heightText() const override;
    void setCalibrationTexts(const QString& width, const QString& height) override;
    void showNotStored(const QString& reason) override;
    // A warning box once the window is up: FormCreate runs before it shows.
    void showNotice(const QString& text) override;
    // In the caption and on a line of the measurements area, from the start.
    void showStanding(const QString& caption, const QString& line) override;

    void layOut();
    // The panels below Panel1, each a widget of its own, in the tab order
    // after the controls of the layout.
    void addPanels();
    // Every command of CommandMenu, the window's right-click menu, in its
    // order, each also on a keyboard shortcut that works whether the menu is
    // shown or not.
    void addCommands();
    void openMenuFromKeyboard();
    QAction* addCommand(const char* name, const QString& text, const QKeySequence& shortcut);
    void stackAdditions();
    // Connects every event to its handler, each through the error guard.
    void wire();
    void wireCommand(QAction* action, void (TForm1::*handler)());
    std::array<QSlider*, 7> trackBars() const; // TrackBar1 to TrackBar7
    // TrackBar<control> for 1 to 7, else the tail's slider of `control`
    // (ShapeControl).
    QSlider* shapeSlider(int control) const;

    // CommandMenu's handlers.
    void undoStep();
    void redoStep();
    void exportOutline();
    void printPreview();
    void halfLengthClick();
    void constructionLinesClick();
    void skipEmptySheetsClick();
    void calibrationStrip();
    // The calibration boxes as a job on the system's default printer last
    // left them, at start-up; kept for the job's printer after each job.
    void recallCalibration();
    void rememberCalibration();
    // Writes the settings to their file after a change; the first time
    // they cannot be kept there, says why.
    void keepSettings();
    void inchesClick();
    void exportOffsets();
    // The units of the measurements the program adds: "Inches" checked or not.
    Units units() const;
    // Print, Export and Add of an outline that is no board go on only when
    // the user says so; `going` asks it ("Print it anyway?").
    bool mayGoOn(const QString& going);
    void endsApartClick();
    void editAsStations();
    // "New from measurements...": a station design from a shaper's figures,
    // shown as a new design, unnamed.
    void newFromFigures();
    // "Resize...": the design shown, as a station design, at a new size.
    void resizeDesign();
    // A change typed on the stations panel, one step.
    void stationsEdited(const StationDesign& design, const QString& step);
    // The undo and redo commands naming their steps, and the caption naming
    // the design and marking it changed.
    void showHistory();
    void showCaption(); // the design's, and how the catalogue stands
    // A slider at a new position: the redraw, the slider told to screen
    // readers and the step in the history, each through the error guard.
    void shapeMoved(int control, int position);
    // Whether closing may go on: true when nothing would be lost, or the
    // user stored the design or chose to discard it.
    bool mayClose();

    // The commands on stored designs ("Designs..."); in Unit1Designs.cpp.
    void openDesigns();
    void addAs();
    void renameDesign();
    void compareWith();
    void stopComparing();
    void showCompareLine(bool show);
    // The design browser titled `title`; the catalogue entry chosen, or -1.
    int32_t chooseDesign(const QString& title);

    // Screen readers and tooltips tell each slider's and readout's value.
    void describeControls();
    void describeSlider(int control, int position);
    // The shape's sliders and "Nose and tail apart" greyed while a station
    // outline is shown, which they cannot shape; the pan stays.
    void enableShapeControls();
    // The measurements area and the readouts' tooltips, in the units chosen,
    // for the outline last drawn.
    void showFigures();

    QListWidget* ListBox1; // the four description lines of CurrentBoard
    QLineEdit* Edit1;      // "Edit1": length in mm
    QLineEdit* Edit2;      // "Edit2": width across the middle in mm
    QSlider* TrackBar4;    // zoom pan
    QLineEdit* Edit3;      // "Edit2": width between the corners in mm
    QFrame* Panel1;        // the sliders and the commands
    QLabel* Label1;        // "Radius :"
    QSlider* TrackBar2;    // side radius
    QLabel* Label2;        // "Bezier points :"
    QSlider* TrackBar1;    // side Bezier points
    QLabel* Label3;        // "Length :"
    QSlider* TrackBar3;    // length
    QLabel* Label4;        // "Radius :"
    QSlider* TrackBar6;    // end radius
    QLabel* Label5;        // "Bezier points :"
    QSlider* TrackBar5;    // end Bezier points
    QLabel* Label6;        // "Width :"
    QSlider* TrackBar7;    // width
    QPushButton* Button2;  // "Print outline"
    QCheckBox* por;        // "Print Portriat"
    QPushButton* Button1;  // "Refresh"
    QGroupBox* GroupBox1;  // "Calibrate"
    QLineEdit* pw;         // "203": printable width in mm
    QLabel* Label9;        // "Width"
    QLabel* Label8;        // "mm"
    QLineEdit* ph;         // "282": printable height in mm
    QLabel* Label10;       // "Height"
    QLabel* Label7;        // "mm"
    QPushButton* Button6;  // "Calibrate Printer"
    UpDown* UpDown1;       // browses the catalogue
    QPushButton* Button4;  // "Save"
    QPushButton* Button3;  // "Add"
    QPushButton* Button7;  // "Desc"
    QPushButton* Button5;  // "Delete"
    QMenu* CommandMenu;
    QAction* UndoCommand;
    QAction* RedoCommand;
    QAction* ExportCommand;              // "Export outline..."
    QAction* PreviewCommand;             // "Print preview..."
    QAction* HalfLengthCommand;          // "Half-length template", checkable, off at start
    QAction* ConstructionLinesCommand;   // "Construction lines", checkable, on at start
    QAction* SkipEmptySheetsCommand;     // "Skip empty sheets", checkable, kept in the settings
    QAction* CalibrationStripCommand;    // "Calibration strip...": the Width box from a tape
    ExportDialog* ExportDialog1;         // the file dialog of "Export outline..."
    QAction* DesignsCommand;             // "Designs...": the design browser
    QAction* AddAsCommand;               // "Add as...": Add under a name the user types
    QAction* RenameCommand;              // "Rename...": the design shown
    QAction* CompareCommand;             // "Compare with...": a second design behind
    QAction* StopCompareCommand;         // Escape: the second design taken away
    ComparisonLine* CompareLine1;        // below Panel1 while comparing
    QAction* InchesCommand;              // "Inches", checkable, kept in the user's settings
    QAction* OffsetsCommand;             // "Export offsets..."
    MeasurementsArea* MeasurementsArea1; // below Panel1
    QString standingCaption_;
    bool recovering_ = false;       // the design kept at logout shown, not yet stored
    void forgetRecovered();         // the caption's word for it: "browse only", "no catalogue"
    QAction* EndsApartCommand;      // "Nose and tail apart", checkable: the design's ends apart
    QAction* EditAsStationsCommand; // "Edit as stations": the slider design as its station outline
    // What "Edit as stations" said of the station outline it made, shown
    // with the drawing's scale while that outline is shown.
    std::optional<std::pair<StationDesign, QString>> madeAsStations_;
    TailPanel* TailPanel1;                  // below Panel1, while the ends are apart
    bool endsApart_ = false;                // as the history knows it; the command's check follows
    std::optional<StationDesign> stations_; // the design shown is this station outline
    QAction* NewFromFiguresCommand;         // "New from measurements..."
    QAction* ResizeCommand;                 // "Resize..."
    StationsPanel* StationsPanel1;          // below Panel1, while a station design is shown

    // The catalogue `data2`, the design shown `CurrentBoard` and the other
    // values of the run.
    DesignSession& session_;
    // The printer of both prints and its dialogs: the set-up dialog, the
    // outline print's preview and its question before a large job.
    QtPrinter Printer;
    QtDialogs PrintDialogs{Printer, this};
    // The program's settings (~/.config/board/board.conf): the calibration
    // of each printer it printed on, and "Inches"; never the catalogue.
    KeptSettings Settings;
    CalibrationMemory Calibrations{Settings.settings()};
    CatalogueCommands Commands;
    // Undo and redo of the user's changes, and whether the design shown is
    // stored; the buttons run the catalogue commands through it.
    DesignHistory History;

    // The true figures of the last redraw; none before the first.
    std::optional<TrueFigures> figures_;
    QPointer<TForm2> zoomWindow_;
    QPointer<TForm3> descriptionDialog_;
    bool closingUnasked_ = false;
    QPointer<QMessageBox> closeQuestion_;
};
