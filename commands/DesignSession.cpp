// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/DesignSession.h"

#include "catalogue/Tdata.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignView.h"
#include "design/DesignCurve.h"
#include "design/StationDrawing.h"

// Gives a session its catalogue and carries out the whole redraw of the design shown. The sliders
// read from the view go to Drawing.run, and the outline it leaves in Drawing then serves, with the
// station design, as the key to the true figures kept from last time. redraw therefore has to run
// the drawing before it asks for the figures.
DesignSession::DesignSession(const std::string& cataloguePath)
    : catalogue_(std::make_unique<Tdata>()), data2(*catalogue_)
{
    DesignCatalogue::setUp(data2, cataloguePath);
}

DesignSession::~DesignSession() = default;

QStringList DesignSession::catalogueFiles() const
{
    return DesignCatalogue::files(data2.path());
}

void DesignSession::redraw(DesignView& view)
{
    const Sliders shown = view.sliderPositions();
    Drawing.CompareWith = Compare ? std::optional<Sliders>(Compare->sliders) : std::nullopt;
    view.setReadouts(Drawing.run(shown, view.surfaces()));
    view.showTrueFigures(trueFiguresOf(shown));
    view.showDrawingScale(Drawing.StationDrawn ? StationDrawing::ScaleText(Drawing.StationDrawn->mmPerPixel)
                                               : QString());
    view.showComparison(Compare ? Compare->differences(shown, ShownUnits) : QString());
    view.showZoomIfHidden();
}

const TrueFigures& DesignSession::trueFiguresOf(const Sliders& shown)
{
    // The returned reference points into measured_, so it holds only until a call with another key
    // replaces the pair.
    const Measured key{Drawing.OutlinePoints, shown.Stations};
    if (!measured_ || measured_->first != key)
        measured_.emplace(key, shown.Stations ? MeasureCurve(DesignCurve(shown)) : MeasureOutline(key.first));
    return measured_->second;
}
