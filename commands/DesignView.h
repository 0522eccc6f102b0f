// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"
#include "design/Redraw.h"
#include "design/TrueFigures.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The main window as its commands see it: what they read from its controls
// and what they show on it. The window implements it; the tests implement
// it in memory.
class DesignView {
public:
    virtual ~DesignView() = default;

    // The seven sliders, TrackBar1 to TrackBar7, the tail's controls and the
    // station outline shown as they stand now.
    virtual Sliders sliderPositions() const = 0;
    // Moves TrackBar<n> (1..7), or the tail's control n (8..11, see
    // ShapeControl), clamped to its range; a real change redraws.
    virtual void setSliderPosition(int trackBar, int32_t position) = 0;
    // Shows the design's ends apart or together ("Nose and tail apart");
    // a real change redraws.
    virtual void setEndsApart(bool apart) = 0;

    // Shows the station outline `stations` as the design, the sliders then
    // only holding its nearest shape; none: the sliders' own shape. A real
    // change redraws.
    virtual void showStations(const std::optional<StationDesign>& stations) = 0;

    // What the redraw draws on: the main window and the zoom window.
    virtual RedrawSurfaces surfaces() = 0;
    // Edit1 to Edit3.
    virtual void setReadouts(const Measures& measures) = 0;
    // The differences from the design compared with; empty: no comparison.
    virtual void showComparison(const QString& differences) = 0;
    // The true figures of the outline just drawn, after its readouts; a
    // view without a measurements area shows none.
    virtual void showTrueFigures(const TrueFigures&) {}
    // Shows the zoom window where it is hidden.
    virtual void showZoomIfHidden() = 0;

    // Empties the description list ListBox1 and shows these four lines.
    virtual void showDescription(const std::array<QString, 4>& lines) = 0;
    // The description dialog, opened with `lines`; true when the user chose
    // "Ok", with the dialog's texts in `lines`.
    virtual bool editDescription(std::array<QString, 4>& lines) = 0;

    // The name dialog of "Add as..." and "Rename...", titled `title`,
    // explaining `rules` and opened with `name`; true when the user chose
    // Ok, with what was typed in `name`.
    virtual bool editName(const QString& title, const QString& rules, QString& name) = 0;

    // `por`, `pw` and `ph`: the orientation and the calibration of a print,
    // read only at the moment a job needs them.
    virtual bool portraitChecked() const = 0;
    virtual QString widthText() const = 0;
    virtual QString heightText() const = 0;
    virtual void setCalibrationTexts(const QString& width, const QString& height) = 0;

    // Tells the user that a change to the catalogue was not stored, and why.
    virtual void showNotStored(const QString& reason) = 0;
    // Tells the user once what they must know of the catalogue, such as a
    // journal that was set aside when it was opened.
    virtual void showNotice(const QString& text) = 0;
    // How the catalogue stands, shown from the start for as long as it
    // holds: a word for the caption and a line with what the user can do;
    // both empty when designs can be stored.
    virtual void showStanding(const QString& caption, const QString& line)
    {
        (void)caption;
        (void)line;
    }
};
