#include "forms/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Form2")
{
    SetCaption("Form2");
    SetPosition(888, 6);
    SetClientSize(391, 945);
    SetColor(clWhite);
    SetFontHeight(10); // 11 px in the narrower face of the layout
}
