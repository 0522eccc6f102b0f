#include "commands/DesignSession.h"

#include "commands/DesignCatalogue.h"
#include "commands/DesignView.h"

DesignSession::DesignSession(const std::string& cataloguePath)
{
    DesignCatalogue::setUp(data2, cataloguePath);
}

void DesignSession::redraw(DesignView& view)
{
    const Sliders shown = view.SliderPositions();
    Drawing.CompareWith = Compare ? std::optional<Sliders>(Compare->sliders) : std::nullopt;
    view.SetReadouts(Drawing.run(shown, view.Surfaces()));
    view.ShowComparison(Compare ? Compare->differences(shown) : QString());
    view.ShowZoomIfHidden();
}
