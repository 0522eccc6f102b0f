#include "forms/Unit2.h"

#include "forms/LayoutFont.h"

TForm2::TForm2(QWidget* parent) : PictureWindow(parent)
{
    setObjectName("Form2");
    setWindowTitle("Form2");
    move(888, 6);
    resize(391, 945);
    setFont(LayoutFont(10));
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}
