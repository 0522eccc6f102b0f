#include "forms/Unit2.h"

TForm2::TForm2(QWidget* parent) : PictureWindow(parent)
{
    setObjectName("Form2");
    setWindowTitle("Form2");
    move(888, 6);
    resize(391, 945);
    QFont face("DejaVu Sans");
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(10); // 11 px in the narrower face of the layout
    setFont(face);
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}
