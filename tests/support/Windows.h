#pragma once
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

// The three windows as the program's main() builds them: the main window
// first, its FormCreate run, then the zoom window and the description
// dialog, both hidden and handed to it.
struct Windows {
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;

    Windows()
    {
        Form1.setZoomWindow(&Form2);
        Form1.setDescriptionDialog(&Form3);
    }
};
