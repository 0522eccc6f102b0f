#include "platform/TrackBar.h"

TrackBar::TrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickInterval(1);
    setTickPosition(QSlider::TicksBelow);
    setSingleStep(1);
    setPageStep(2);
    // Opaque, so that drawing on the window beneath never shows through.
    setAutoFillBackground(true);
}
