#pragma once
#include "design/Outline.h"
#include "platform/Canvas.h"

#include <QString>

// What a redraw draws on and measures: the main window's surface, its width
// and the top of Panel1, where the width scan ends; the zoom window's
// surface and size, no surface while there is no zoom window.
struct RedrawSurfaces {
    Canvas& main;
    int mainWidth;
    int panelTop;
    Canvas* zoom;
    int zoomWidth;
    int zoomHeight;
};

// The three readouts a redraw measures, in whole millimetres: Edit1 the
// length, Edit2 the width across the middle, Edit3 the width between the
// corners.
struct Measures {
    QString edit1, edit2, edit3;
};

// The main window's redraw and what it keeps from one run to the next so
// that the next run can erase exactly what this one drew.
class Redraw {
public:
    Outline OutlinePoints{};
    Outline ZoomPoints{};
    bool OutlineDrawn = false;
    int32_t CentreX = 0;
    int32_t CentreY = 0;
    int32_t WidthMark = 0;
    int32_t LengthMark = 0;

    Measures run(const Sliders& sliders, const RedrawSurfaces& surfaces);
};
