// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "commands/BoardRecord.h"
#include "commands/Comparison.h"
#include "design/Redraw.h"
#include "design/TrueFigures.h"
#include "design/Units.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class DesignView;
class Tdata;

// What one run of the program keeps besides its windows, the values that
// live for the whole run: the catalogue `data2` and the design shown,
// `CurrentBoard`; what the redraw keeps for its next erase; and the outline
// where the last full-size print left it. The program makes it and hands it
// to the main window, whose commands work on it.
class DesignSession {
public:
    // The catalogue at `cataloguePath`, set up as the main window holds it;
    // FormCreate opens it.
    explicit DesignSession(const std::string& cataloguePath);
    ~DesignSession();
    DesignSession(const DesignSession&) = delete;
    DesignSession& operator=(const DesignSession&) = delete;

private:
    // Held apart, so that the windows that hold the session need not know
    // the catalogue's workings; data2 is bound to it.
    std::unique_ptr<Tdata> catalogue_;

public:
    Tdata& data2;
    BoardRecord CurrentBoard;
    Redraw Drawing;
    Outline PrintPoints{};
    // "Half-length template": the outline print and its preview give only
    // the sheets up to the outline's mid-length. Off at start.
    bool PrintHalfLength = false;
    // "Construction lines": the hatching and the control-point lines on the
    // printed sheets. On at start; without them the template is clean.
    bool PrintConstructionLines = true;
    // "Skip empty sheets": the first row of the print leaves out its sheets
    // with nothing to cut, as the rows below it do. Off until the user
    // chooses it, then kept in the settings.
    bool PrintSkipEmptySheets = false;
    // The units the program shows its own figures in ("Inches"), which the
    // stations on the printed template follow; kept by UnitsChoice.
    Units ShownUnits = Units::Millimetres;
    // "Compare with...": the design drawn behind the one shown; none at
    // start. A change runs a whole redraw.
    std::optional<Comparison> Compare;

    // The redraw (`Button1Click`): the outline of the view's sliders drawn
    // and measured on its windows, the readouts written, the true figures
    // shown beside them, the zoom window shown; with a comparison, its
    // outline behind and its differences.
    void redraw(DesignView& view);

    // The catalogue file and its journal, which no export, setting or kept
    // design may overwrite.
    QStringList catalogueFiles() const;

private:
    // The true figures of the outline last measured: a paint or "Refresh"
    // that draws the same outline again measures nothing.
    // A station design is measured on its own curve, a slider design on the
    // outline drawn.
    using Measured = std::pair<Outline, std::optional<StationDesign>>;
    const TrueFigures& trueFiguresOf(const Sliders& shown);
    std::optional<std::pair<Measured, TrueFigures>> measured_;
};
