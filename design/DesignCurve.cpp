// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/DesignCurve.h"

#include "design/BoardCurve.h"
#include "design/StationOutline.h"

CurveChain DesignCurve(const Sliders& design)
{
    // A design holds only station outlines that could be made; one that
    // cannot falls back to what a program without them shows.
    if (design.Stations)
        if (StationResult made = StationOutline::make(*design.Stations))
            return made.outline->curve();
    return BoardCurve(ComputeOutline(design));
}
