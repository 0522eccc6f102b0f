#pragma once
#include "design/Redraw.h"
#include "platform/ImageCanvas.h"

#include <QStringList>

// The two windows at their start-up client sizes, kept in memory: what the
// redraw draws on without a display.
struct MemoryWindows : RedrawTarget {
    ImageCanvas main{1048, 608};
    ImageCanvas zoom{391, 945};
    int panelTop = 453;
    QStringList readouts;
    int zoomShown = 0;

    Canvas& MainCanvas() override { return main.canvas(); }
    int MainClientWidth() const override { return main.width(); }
    int PanelTop() const override { return panelTop; }
    Canvas& ZoomCanvas() override { return zoom.canvas(); }
    int ZoomClientWidth() const override { return zoom.width(); }
    int ZoomClientHeight() const override { return zoom.height(); }
    void SetReadouts(const QString& e1, const QString& e2, const QString& e3) override { readouts = {e1, e2, e3}; }
    void ShowZoomIfHidden() override { ++zoomShown; }
};
