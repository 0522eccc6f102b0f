#pragma once
#include "design/Outline.h"
#include "platform/Canvas.h"

#include <QString>

// The two windows as the redraw sees them.
class RedrawTarget {
public:
    virtual ~RedrawTarget() = default;

    virtual Canvas& MainCanvas() = 0;
    virtual int MainClientWidth() const = 0;
    virtual int PanelTop() const = 0; // top of Panel1 in client coordinates

    virtual Canvas& ZoomCanvas() = 0;
    virtual int ZoomClientWidth() const = 0;
    virtual int ZoomClientHeight() const = 0;

    // Length, width across the middle and width between the corners, in mm.
    virtual void SetReadouts(const QString& edit1, const QString& edit2, const QString& edit3) = 0;
    virtual void ShowZoomIfHidden() = 0;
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

    void run(const Sliders& sliders, RedrawTarget& target);
};
