#pragma once
#include "catalogue/DesignCatalogue.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"

// The three windows as the program's main() builds them: the main window
// first on its catalogue, its FormCreate run, then the zoom window and the
// description dialog, both hidden and handed to it.
struct Windows {
    TForm1 Form1;
    TForm2 Form2;
    TForm3 Form3;

    explicit Windows(const std::string& catalogueFilename = DesignCatalogue::DefaultFilename) : Form1(catalogueFilename)
    {
        Form1.setZoomWindow(&Form2);
        Form1.setDescriptionDialog(&Form3);
    }
};
