// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Redraw.h"
#include "platform/ImageCanvas.h"

#include <QStringList>

// The two windows at their start-up client sizes, kept in memory: what the
// redraw draws on without a display, and the readouts of the last redraw.
struct MemoryWindows {
    virtual ~MemoryWindows() = default;
    ImageCanvas main{1048, 608};
    ImageCanvas zoom{391, 945};
    int panelTop = 453;
    QStringList readouts;

    virtual Canvas& mainCanvas() { return main.canvas(); }
    RedrawSurfaces surfaces()
    {
        return {mainCanvas(), main.width(), panelTop, &zoom.canvas(), zoom.width(), zoom.height()};
    }
};
