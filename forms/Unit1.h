#pragma once
#include "catalogue/CatalogueCommands.h"
#include "catalogue/Tdata.h"
#include "design/DesignHistory.h"
#include "design/Redraw.h"
#include "platform/PictureWindow.h"
#include "platform/PrintPreviewDialog.h"
#include "platform/PrinterSetupDialog.h"
#include "platform/QtPrinter.h"
#include "platform/QuestionBox.h"
#include "platform/UpDown.h"
#include "printing/CalibrationBoxes.h"
#include "printing/OutlinePrint.h"

#include <QPointer>
#include <array>
#include <string>

class ExportDialog;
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
class TForm2;
class TForm3;
class TrackBar;

// The main window: seven sliders shape and pan the board, the outline is
// drawn and measured on the window itself, and the buttons run the
// commands. It draws the magnified outline on the zoom window and edits the
// description in the description dialog, both handed to it before it is
// shown.
class TForm1 : public PictureWindow, public RedrawTarget, public CalibrationBoxes, public DesignControls {
    Q_OBJECT

public:
    // Builds the window with every control at its default, then runs
    // FormCreate, which opens the catalogue ./board2.TDA.
    explicit TForm1(QWidget* parent = nullptr);
    // The same on the catalogue that `catalogueFilename` names, a Filename
    // as data2 takes it (DesignCatalogue::filenameOf).
    explicit TForm1(const std::string& catalogueFilename, QWidget* parent = nullptr);

    void setZoomWindow(TForm2* zoomWindow);
    void setDescriptionDialog(TForm3* descriptionDialog);

    // Closes the window, and runs FormClose, without asking whether to store
    // a changed design: at logout nobody can answer. A question already
    // shown is taken back.
    void closeWithoutAsking();

    QListWidget* ListBox1; // the four description lines of CurrentBoard
    QLineEdit* Edit1;      // "Edit1": length in mm
    QLineEdit* Edit2;      // "Edit2": width across the middle in mm
    TrackBar* TrackBar4;   // zoom pan
    QLineEdit* Edit3;      // "Edit2": width between the corners in mm
    QFrame* Panel1;        // the sliders and the commands
    QLabel* Label1;        // "Radius :"
    TrackBar* TrackBar2;   // side radius
    QLabel* Label2;        // "Bezier points :"
    TrackBar* TrackBar1;   // side Bezier points
    QLabel* Label3;        // "Length :"
    TrackBar* TrackBar3;   // length
    QLabel* Label4;        // "Radius :"
    TrackBar* TrackBar6;   // end radius
    QLabel* Label5;        // "Bezier points :"
    TrackBar* TrackBar5;   // end Bezier points
    QLabel* Label6;        // "Width :"
    TrackBar* TrackBar7;   // width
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

    // The window's commands beyond its buttons: a right-click menu on the
    // drawing, each command also on a keyboard shortcut.
    QMenu* CommandMenu;

    // The outline of the latest redraw and what the next one erases.
    Redraw Drawing;

    // The catalogue of stored designs, ./board2.TDA unless the window was
    // given another, and the design shown.
    Tdata data2;
    BoardRecord CurrentBoard;
    CatalogueCommands Commands{data2, CurrentBoard, *this};
    // Undo and redo of the user's changes, and whether the design shown is
    // stored; the buttons run the catalogue commands through it.
    DesignHistory History{Commands, CurrentBoard, *this};

    // The printer of both prints, its set-up dialog, the outline print's
    // preview and its question before a large job, and the outline where the
    // last full-size print left it.
    QtPrinter Printer;
    PrinterSetupDialog PrinterSetupDialog1{Printer, this};
    PrintPreviewDialog PrintPreview{Printer, this};
    QuestionBox LargeJobQuestion{this};
    Outline PrintPoints{};
    // The outline print and its preview give only the sheets up to the
    // outline's mid-length: a checkable command of CommandMenu, off at start
    // and kept until the program ends.
    QAction* HalfLengthCommand = nullptr;
    bool PrintHalfLength = false;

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
    // CommandMenu's "Print preview..." and "Half-length template".
    void printPreview();
    void halfLengthClick();

    // The seven slider positions as they stand now.
    Sliders SliderPositions() const override;
    void SetSliderPosition(int trackBar, int32_t position) override;
    void ShowDescription(const std::array<QString, 4>& lines) override;
    bool EditDescription(std::array<QString, 4>& lines) override;
    void ShowNotStored(const QString& reason) override;
    // A warning box once the window is up: FormCreate runs before it shows.
    void ShowNotice(const QString& text) override;

    Canvas& MainCanvas() override;
    int MainClientWidth() const override;
    int PanelTop() const override;
    Canvas& ZoomCanvas() override;
    int ZoomClientWidth() const override;
    int ZoomClientHeight() const override;
    void SetReadouts(const QString& edit1, const QString& edit2, const QString& edit3) override;
    void ShowZoomIfHidden() override;

    bool PortraitChecked() const override;
    QString WidthText() const override;
    QString HeightText() const override;
    // The description lines printed with the outline.
    DescriptionLines PrintedDescription() const;
    // What "Print outline" and its preview print now.
    PrintedBoard BoardToPrint() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layOut();
    void wire();
    // "Export outline..." (Ctrl+E): the design at true size as an SVG, DXF
    // or one-sheet PDF file.
    void addExportCommands();
    void exportOutline();
    void addPrintCommands();
    // A command of CommandMenu, its shortcut working whether the menu is
    // shown or not; `handler` runs through the error guard.
    QAction* addCommand(const QString& text, const QKeySequence& shortcut, void (TForm1::*handler)());
    std::array<TrackBar*, 7> trackBars() const; // TrackBar1 to TrackBar7
    int trackBarNumber(const QObject* slider) const;

    // "Undo" and "Redo", each naming its step, the caption naming the design
    // and marking it changed, and the question at closing.
    void addHistoryCommands();
    void undoStep();
    void redoStep();
    void sliderMoved(QObject* Sender, int position);
    // Whether closing may go on: true when nothing would be lost, or the
    // user stored the design or chose to discard it.
    bool mayClose();

    // Screen readers and tooltips tell each slider's and readout's value.
    void describeControls();
    void describeSlider(QObject* Sender, int position);

    bool closingUnasked_ = false;
    QPointer<QMessageBox> closeQuestion_;

    TForm2* zoomWindow_ = nullptr;
    TForm3* descriptionDialog_ = nullptr;
    ExportDialog* exportDialog_ = nullptr;
};
