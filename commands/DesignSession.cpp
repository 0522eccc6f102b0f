#include "commands/DesignSession.h"

#include "commands/DesignCatalogue.h"
#include "commands/DesignView.h"

DesignSession::DesignSession(const std::string& cataloguePath)
{
    DesignCatalogue::setUp(data2, cataloguePath);
}

void DesignSession::redraw(DesignView& view)
{
    view.SetReadouts(Drawing.run(view.SliderPositions(), view.Surfaces()));
    view.ShowTrueFigures(MeasureOutline(Drawing.OutlinePoints));
    view.ShowZoomIfHidden();
}
