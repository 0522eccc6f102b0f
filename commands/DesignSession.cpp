// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/DesignSession.h"

#include "catalogue/Tdata.h"
#include "commands/DesignCatalogue.h"
#include "commands/DesignView.h"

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
    view.showTrueFigures(trueFiguresOf(Drawing.OutlinePoints));
    view.showComparison(Compare ? Compare->differences(shown, ShownUnits) : QString());
    view.showZoomIfHidden();
}

const TrueFigures& DesignSession::trueFiguresOf(const Outline& outline)
{
    if (!measured_ || measured_->first != outline)
        measured_.emplace(outline, MeasureOutline(outline));
    return measured_->second;
}
