#pragma once
#include "catalogue/CatalogueCommands.h"
#include "catalogue/Tdata.h"
#include "design/Redraw.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/GroupBox.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "platform/Panel.h"
#include "platform/PrinterSetupDialog.h"
#include "platform/QtPrinter.h"
#include "platform/TrackBar.h"
#include "platform/UpDown.h"
#include "printing/CalibrationBoxes.h"
#include "printing/OutlinePage.h"

// The main window: seven sliders shape and pan the board, the outline is
// drawn and measured on the window itself, and the buttons run the
// commands.
class TForm1 : public TForm, public RedrawTarget, public CalibrationBoxes, public DesignControls {
public:
    TForm1();

    TListBox ListBox1{*this, "ListBox1"};
    TEdit Edit1{*this, "Edit1"};
    TEdit Edit2{*this, "Edit2"};
    TTrackBar TrackBar4{*this, "TrackBar4"};
    TEdit Edit3{*this, "Edit3"};
    TPanel Panel1{*this, "Panel1"};
    TLabel Label1{Panel1, "Label1"};
    TTrackBar TrackBar2{Panel1, "TrackBar2"};
    TLabel Label2{Panel1, "Label2"};
    TTrackBar TrackBar1{Panel1, "TrackBar1"};
    TLabel Label3{Panel1, "Label3"};
    TTrackBar TrackBar3{Panel1, "TrackBar3"};
    TLabel Label4{Panel1, "Label4"};
    TTrackBar TrackBar6{Panel1, "TrackBar6"};
    TLabel Label5{Panel1, "Label5"};
    TTrackBar TrackBar5{Panel1, "TrackBar5"};
    TLabel Label6{Panel1, "Label6"};
    TTrackBar TrackBar7{Panel1, "TrackBar7"};
    TButton Button2{Panel1, "Button2"};
    TCheckBox por{Panel1, "por"};
    TButton Button1{Panel1, "Button1"};
    TGroupBox GroupBox1{Panel1, "GroupBox1"};
    TEdit pw{GroupBox1, "pw"};
    TLabel Label9{GroupBox1, "Label9"};
    TLabel Label8{GroupBox1, "Label8"};
    TEdit ph{GroupBox1, "ph"};
    TLabel Label10{GroupBox1, "Label10"};
    TLabel Label7{GroupBox1, "Label7"};
    TButton Button6{GroupBox1, "Button6"};
    TUpDown UpDown1{Panel1, "UpDown1"};
    TButton Button4{Panel1, "Button4"};
    TButton Button3{Panel1, "Button3"};
    TButton Button7{Panel1, "Button7"};
    TButton Button5{Panel1, "Button5"};

    // The outline of the latest redraw and what the next one erases.
    Redraw Drawing;

    // The catalogue of stored designs, ./board2.TDA, and the design shown.
    Tdata data2;
    BoardRecord CurrentBoard;
    CatalogueCommands Commands{data2, CurrentBoard, *this};

    // The printer of both prints, its set-up dialog, and the outline where
    // the last full-size print left it.
    QtPrinter Printer;
    PrinterSetupDialog PrinterSetupDialog1{Printer, Widget()};
    Outline PrintPoints{};

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The redraw: paint, "Refresh" and every slider change.
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // "Add" and "Save"; the sender tells them apart.
    void Button3Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    void UpDown1Click(TObject* Sender, TUDBtnType Button);
    void Button7Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void porClick(TObject* Sender);

    // The seven slider positions as they stand now.
    Sliders SliderPositions() const override;
    void SetSliderPosition(int trackBar, int32_t position) override;
    void ShowDescription(const std::array<QString, 4>& lines) override;
    bool EditDescription(std::array<QString, 4>& lines) override;
    void ShowNotStored(const QString& reason) override;

    ::Canvas& MainCanvas() override;
    int MainClientWidth() const override;
    int PanelTop() const override;
    ::Canvas& ZoomCanvas() override;
    int ZoomClientWidth() const override;
    int ZoomClientHeight() const override;
    void SetReadouts(const QString& edit1, const QString& edit2, const QString& edit3) override;
    void ShowZoomIfHidden() override;

    bool PortraitChecked() const override;
    QString WidthText() const override;
    QString HeightText() const override;
    // The description lines printed with the outline.
    DescriptionLines PrintedDescription() const;

private:
    void LayOut();
    void Wire();
};

extern TForm1* Form1;
