#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The main window first, its controls at their defaults and its
    // FormCreate run; then the zoom window and the description dialog,
    // hidden until the main window shows them.
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;
    Form1.setZoomWindow(&Form2);
    Form1.setDescriptionDialog(&Form3);
    // Its first paint runs the first redraw, which shows the zoom window.
    Form1.show();
    return application.exec();
}
