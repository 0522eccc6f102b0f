#include "forms/Unit1.h"

#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/MessageBox.h"
#include "printing/CalibrationPage.h"
#include "printing/OutlinePrint.h"

TForm1* Form1 = nullptr;

namespace {

void PlaceSlider(TTrackBar& slider, int left, int top, int width, int height, int min, int max, int position,
                 const QString& accessibleName)
{
    slider.SetBounds(left, top, width, height);
    slider.SetRange(min, max);
    slider.SetPosition(position);
    slider.SetAccessibleName(accessibleName);
}

void PlaceLabel(TLabel& label, int left, int top, int width, int height, const QString& caption)
{
    label.SetCaption(caption);
    label.SetBounds(left, top, width, height);
}

void PlaceButton(TButton& button, int left, int top, int width, int height, const QString& caption,
                 const QString& hint = {})
{
    button.SetBounds(left, top, width, height);
    button.SetCaption(caption);
    button.SetHint(hint);
}

void PlaceEdit(TEdit& edit, int left, int top, int width, int height, const QString& text,
               const QString& accessibleName)
{
    edit.SetBounds(left, top, width, height);
    edit.SetText(text);
    edit.SetAccessibleName(accessibleName);
}

} // namespace

TForm1::TForm1() : TForm("Form1")
{
    data2.setDupkeys(dupError);
    data2.setKeyPos(0);
    data2.setFilename(".\\board2");
    LayOut();
    // Only now, with every control at its default, do events reach the
    // handlers: building the window runs no redraw.
    Wire();
}

void TForm1::LayOut()
{
    SetCaption("Board outline designer");
    SetPosition(19, 65);
    SetClientSize(1048, 608);
    // The redraw erases in white and measures by black pixels.
    SetColor(clWhite);
    // The layout's face is 14 px high and narrow; DejaVu Sans runs a sixth
    // wider, and at 12 px its texts take the widths laid out for them
    // ("Calibrate Printer", "Refresh" and the labels are cut at 14 px).
    SetFontHeight(12);

    ListBox1.SetBounds(10, 315, 346, 90);
    ListBox1.SetItemHeight(16);
    ListBox1.SetAccessibleName("Description");
    PlaceEdit(Edit1, 945, 364, 80, 21, "Edit1", "Length (mm)");
    PlaceEdit(Edit2, 945, 394, 80, 21, "Edit2", "Width (mm)");
    PlaceSlider(TrackBar4, 0, 414, 799, 25, -200, 1000, 600, "Zoom pan");
    TrackBar4.SetTickMarks(TTrackBar::TickMarks::BothSides);
    PlaceEdit(Edit3, 945, 423, 80, 21, "Edit2", "Corner width (mm)");
    Panel1.SetBounds(10, 453, 1023, 140);

    PlaceLabel(Label1, 10, 10, 49, 16, "Radius :");
    PlaceSlider(TrackBar2, 89, 10, 188, 21, -100, 200, 0, "Side radius");
    PlaceLabel(Label2, 10, 49, 83, 16, "Bezier points :");
    PlaceSlider(TrackBar1, 89, 49, 188, 21, 0, 500, 0, "Side Bezier points");
    PlaceLabel(Label3, 10, 89, 46, 16, "Length :");
    PlaceSlider(TrackBar3, 89, 89, 188, 21, 0, 400, 100, "Length");
    PlaceLabel(Label4, 286, 10, 49, 16, "Radius :");
    PlaceSlider(TrackBar6, 364, 10, 179, 21, -60, 60, 0, "End radius");
    PlaceLabel(Label5, 286, 49, 83, 16, "Bezier points :");
    PlaceSlider(TrackBar5, 364, 49, 179, 21, 0, 100, 0, "End Bezier points");
    PlaceLabel(Label6, 286, 89, 40, 16, "Width :");
    PlaceSlider(TrackBar7, 364, 89, 179, 21, -100, 100, 0, "Width");
    PlaceButton(Button2, 542, 10, 109, 31, "Print outline");
    por.SetBounds(542, 49, 99, 21);
    por.SetCaption("Print Portriat");
    por.SetChecked(true);
    PlaceButton(Button1, 542, 79, 50, 31, "Refresh");
    GroupBox1.SetBounds(670, 10, 148, 119);
    GroupBox1.SetCaption("Calibrate");
    UpDown1.SetBounds(837, 10, 41, 90);
    UpDown1.SetRange(0, 100);
    UpDown1.SetPosition(0);
    UpDown1.SetAccessibleName("Browse boards");
    PlaceButton(Button4, 886, 10, 51, 31, "Save", "save again");
    PlaceButton(Button3, 886, 69, 51, 31, "Add", "Save as new board");
    PlaceButton(Button7, 945, 10, 51, 31, "Desc", "Description");
    PlaceButton(Button5, 945, 69, 51, 31, "Delete");

    PlaceEdit(pw, 69, 10, 50, 21, "203", "Printable width (mm)");
    PlaceLabel(Label9, 26, 20, 34, 16, "Width");
    PlaceLabel(Label8, 119, 20, 22, 16, "mm");
    PlaceEdit(ph, 69, 39, 50, 21, "282", "Printable height (mm)");
    PlaceLabel(Label10, 22, 49, 39, 16, "Height");
    PlaceLabel(Label7, 119, 49, 22, 16, "mm");
    PlaceButton(Button6, 20, 79, 99, 31, "Calibrate Printer");

    GroupBox1.SetTabOrder({&pw, &ph, &Button6});
    Panel1.SetTabOrder({&Button1, &TrackBar1, &TrackBar2, &TrackBar3, &TrackBar5, &TrackBar6, &TrackBar7, &Button2,
                        &Button3, &UpDown1, &Button4, &Button5, &por, &Button7, &GroupBox1});
    SetTabOrder({&Panel1, &Edit1, &Edit2, &TrackBar4, &Edit3, &ListBox1});
}

void TForm1::Wire()
{
    OnCreate.Connect(this, &TForm1::FormCreate);
    OnClose.Connect(this, &TForm1::FormClose);
    OnPaint.Connect(this, &TForm1::Button1Click);
    Button1.OnClick.Connect(this, &TForm1::Button1Click);
    for (TTrackBar* slider : {&TrackBar1, &TrackBar2, &TrackBar3, &TrackBar4, &TrackBar5, &TrackBar6, &TrackBar7})
        slider->OnChange.Connect(this, &TForm1::Button1Click);
    Button2.OnClick.Connect(this, &TForm1::Button2Click);
    Button3.OnClick.Connect(this, &TForm1::Button3Click);
    Button4.OnClick.Connect(this, &TForm1::Button3Click);
    Button5.OnClick.Connect(this, &TForm1::Button5Click);
    UpDown1.OnClick.Connect(this, &TForm1::UpDown1Click);
    Button7.OnClick.Connect(this, &TForm1::Button7Click);
    Button6.OnClick.Connect(this, &TForm1::Button6Click);
    por.OnClick.Connect(this, &TForm1::porClick);
}

void TForm1::FormCreate(TObject*)
{
    // Already checked as built, so this runs no porClick.
    por.SetChecked(true);
    // The first redraw has nothing to erase.
    Drawing.OutlineDrawn = false;
    Commands.StartUp();
}

void TForm1::FormClose(TObject*, TCloseAction&)
{
    Commands.ShutDown();
}

void TForm1::Button1Click(TObject*)
{
    Drawing.Run(SliderPositions(), *this);
}

void TForm1::Button2Click(TObject*)
{
    PrintOutline(Printer, PrinterSetupDialog1, *this, Drawing.OutlinePoints, SliderPositions(), PrintedDescription(),
                 PrintPoints);
}

void TForm1::Button3Click(TObject* Sender)
{
    if (Sender == &Button3)
        Commands.Add();
    else
        Commands.Save();
}

void TForm1::Button5Click(TObject*)
{
    Commands.Delete();
}

void TForm1::UpDown1Click(TObject*, TUDBtnType Button)
{
    Commands.Browse(Button);
}

void TForm1::Button7Click(TObject*)
{
    Commands.Describe();
}

void TForm1::Button6Click(TObject*)
{
    PrintCalibrationPage(Printer, PrinterSetupDialog1, *this);
}

void TForm1::porClick(TObject*)
{
    const QString width = pw.Text();
    const QString height = ph.Text();
    pw.SetText(height);
    ph.SetText(width);
}

bool TForm1::PortraitChecked() const
{
    return por.Checked();
}

QString TForm1::WidthText() const
{
    return pw.Text();
}

QString TForm1::HeightText() const
{
    return ph.Text();
}

DescriptionLines TForm1::PrintedDescription() const
{
    DescriptionLines lines;
    for (int i = 0; i < BoardRecord::DescriptionLines; ++i)
        lines[i] = CurrentBoard.Description(i);
    return lines;
}

void TForm1::SetSliderPosition(int trackBar, int32_t position)
{
    TTrackBar* const sliders[] = {&TrackBar1, &TrackBar2, &TrackBar3, &TrackBar4, &TrackBar5, &TrackBar6, &TrackBar7};
    sliders[trackBar - 1]->SetPosition(position);
}

void TForm1::ShowDescription(const std::array<QString, 4>& lines)
{
    ListBox1.Clear();
    for (const QString& line : lines)
        ListBox1.AddLine(line);
}

bool TForm1::EditDescription(std::array<QString, 4>& lines)
{
    TEdit* const edits[] = {&Form3->Edit1, &Form3->Edit2, &Form3->Edit3, &Form3->Edit4};
    for (int i = 0; i < 4; ++i)
        edits[i]->SetText(lines[i]);
    if (Form3->ShowModal() != mrOk)
        return false;
    for (int i = 0; i < 4; ++i)
        lines[i] = edits[i]->Text();
    return true;
}

void TForm1::ShowNotStored(const QString& reason)
{
    ShowErrorBox(reason);
}

Sliders TForm1::SliderPositions() const
{
    return Sliders{TrackBar1.Position(), TrackBar2.Position(), TrackBar3.Position(), TrackBar4.Position(),
                   TrackBar5.Position(), TrackBar6.Position(), TrackBar7.Position()};
}

Canvas& TForm1::MainCanvas()
{
    return Canvas();
}

int TForm1::MainClientWidth() const
{
    return ClientWidth();
}

int TForm1::PanelTop() const
{
    return Panel1.Top();
}

Canvas& TForm1::ZoomCanvas()
{
    return Form2->Canvas();
}

int TForm1::ZoomClientWidth() const
{
    return Form2->ClientWidth();
}

int TForm1::ZoomClientHeight() const
{
    return Form2->ClientHeight();
}

void TForm1::SetReadouts(const QString& edit1, const QString& edit2, const QString& edit3)
{
    Edit1.SetText(edit1);
    Edit2.SetText(edit2);
    Edit3.SetText(edit3);
}

void TForm1::ShowZoomIfHidden()
{
    if (!Form2->Visible())
        Form2->Show();
}
