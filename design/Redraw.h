// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "platform/Canvas.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The light colour of a second design's outline drawn behind the design:
// never the exact black that the readouts' scan looks for.
constexpr TColor clCompare = 0xB4B4B4;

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
// corners. With the ends apart, each end is measured on its own side of
// the centre: the length from the tail's end to the nose's, and the
// corner widths nose first, "320 / 380".
struct Measures {
    QString edit1, edit2, edit3;
};

// What a run drew of a station outline (StationDrawing), for the next run
// to erase: its curve on each window, the one-pixel lines (the measuring
// lines, the end line, the chord), the centre line two pixels wide and the
// chord on the zoom window.
struct StationPicture {
    double mmPerPixel = 2;
    std::vector<TPoint> curve;
    std::vector<TPoint> zoomCurve;
    std::vector<std::pair<TPoint, TPoint>> lines;
    std::pair<TPoint, TPoint> centreLine;
    std::pair<TPoint, TPoint> zoomChord;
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
    // With the ends apart, the X at which the scan left from the centre
    // found the tail; none while the ends are together.
    std::optional<int32_t> TailMark;
    // A second design's sliders, its outline drawn in clCompare behind the
    // design at each run (after the erase, before the design), on both
    // windows, at the design's pan; none: nothing behind it.
    std::optional<Sliders> CompareWith;
    // A station outline, or a design compared with one, is drawn from its
    // curve at the scale of the design's drawing.
    // What the last run drew of it, for the next one to erase.
    std::optional<std::vector<TPoint>> CompareDrawn;
    std::optional<std::vector<TPoint>> CompareZoomDrawn;

    // A station outline as the last run drew it, at its own scale; none
    // while the design shown is a slider outline, drawn at 2 mm a pixel
    // with the values above (OutlinePoints then still holds the slider
    // outline of the station design, which is not drawn).
    std::optional<StationPicture> StationDrawn;

    Measures run(const Sliders& sliders, const RedrawSurfaces& surfaces);

private:
    // `mmPerPixel`: the scale the design is drawn at.
    void drawCompare(const Sliders& sliders, const RedrawSurfaces& surfaces, double mmPerPixel);
    // The slider outline drawn last, drawn again in white.
    void eraseOutline(const RedrawSurfaces& surfaces);
    void eraseStations(const RedrawSurfaces& surfaces);
    // The station outline of `sliders` drawn and measured as the slider
    // outline is, at the scale that fits it.
    Measures runStations(const Sliders& sliders, const RedrawSurfaces& surfaces);
};
