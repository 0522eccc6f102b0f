#include "forms/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("Form3")
{
    SetCaption("Descripton");
    SetPosition(210, 234);
    SetClientSize(352, 116);
    SetFontHeight(10); // 11 px in the narrower face of the layout

    Label1.SetCaption("Description:");
    Label1.SetBounds(8, 8, 56, 13);
    Button1.SetBounds(288, 8, 57, 25);
    Button1.SetCaption("Ok");
    Button2.SetBounds(288, 40, 57, 25);
    Button2.SetCaption("Close");
    int top = 8;
    int line = 1;
    for (TEdit* edit : {&Edit1, &Edit2, &Edit3, &Edit4}) {
        edit->SetBounds(80, top, 193, 21);
        edit->SetMaxLength(40);
        edit->SetAccessibleName(QStringLiteral("Description line %1").arg(line++));
        top += 24;
    }
    SetTabOrder({&Button1, &Button2, &Edit1, &Edit2, &Edit3, &Edit4});

    Button1.OnClick.Connect(this, &TForm3::Button1Click);
    Button2.OnClick.Connect(this, &TForm3::Button2Click);
}

void TForm3::Button1Click(TObject*)
{
    SetModalResult(mrOk);
}

void TForm3::Button2Click(TObject*)
{
    SetModalResult(mrCancel);
}
