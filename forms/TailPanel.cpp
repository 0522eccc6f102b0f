// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/TailPanel.h"

#include "forms/LayoutControls.h"

#include <QLabel>
#include <QSlider>

// Lays out the four sliders of the tail and reports each change of position with the slider's
// control number. The sliders themselves hold the state: tail reads their positions when asked,
// and slider hands one out by number. Both rely on the order in which sliders_ is filled.
TailPanel::TailPanel(const QWidget& beside, QWidget* parent) : QFrame(parent)
{
    setObjectName("TailPanel");
    setAccessibleName("Tail");
    setGeometry(beside.x(), 0, beside.width(), 84); // placed by the window, below what shows above it
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setPalette(beside.palette());
    setAutoFillBackground(true);
    // The nose's sliders lie at 364 in Panel1; the tail's take the same
    // widths and order: radius, Bezier points, width.
    addLabel(this, "TailRadiusLabel", {10, 10}, "Tail radius :");
    QSlider* radius = addSlider(this, "TailRadiusBar", {130, 10, 179, 21}, TailRadiusSlider, 0);
    addLabel(this, "TailBezierLabel", {10, 49}, "Tail Bezier points :");
    QSlider* bezier = addSlider(this, "TailBezierBar", {130, 49, 179, 21}, TailBezierSlider, 0);
    addLabel(this, "TailWidthLabel", {330, 10}, "Tail width :");
    QSlider* width = addSlider(this, "TailWidthBar", {430, 10, 179, 21}, TailWidthSlider, 0);
    addLabel(this, "WidePointLabel", {330, 49}, "Wide point :");
    QSlider* widePoint = addSlider(this, "WidePointBar", {430, 49, 179, 21}, WidePointSlider, 0);
    addLabel(this, "TailNote", {640, 10},
             "Tail: the left end; nose: the right end (above).\n"
             "Wide point: + towards the nose, - towards the tail.\n"
             "The half-length template prints the whole length.");
    // In the order of the control numbers from TailWidthSlider and of the positions tail passes to
    // TailEnd, not the order on screen.
    sliders_ = {width, radius, bezier, widePoint};
    for (int control = TailWidthSlider; control <= WidePointSlider; ++control) {
        QSlider* bar = slider(control);
        // control is captured by value, so each slider reports its own number.
        connect(bar, &QSlider::valueChanged, this, [this, control](int position) { emit moved(control, position); });
        connect(bar, &QSlider::sliderPressed, this, &TailPanel::dragged);
        connect(bar, &QSlider::sliderReleased, this, &TailPanel::dragged);
    }
    hide();
}

QSlider* TailPanel::slider(int control) const
{
    // TailWidthSlider maps to index 0; a control outside the four makes at throw
    // std::out_of_range.
    return sliders_.at(control - TailWidthSlider);
}

TailEnd TailPanel::tail(bool apart) const
{
    // The positions are filled in whether or not the ends are apart.
    return TailEnd{apart, sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value(), sliders_[3]->value()};
}
