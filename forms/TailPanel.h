// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <QFrame>
#include <array>

class QSlider;

// "TailPanel", below Panel1 while the design's ends are apart: the tail's
// sliders, laid out as the nose's are in Panel1, and a note on which end is
// which. It tells each move of a slider; the window shows the tail it holds.
class TailPanel : public QFrame {
    Q_OBJECT

public:
    // Hidden, as wide as `beside` and coloured as it, every slider at 0.
    TailPanel(const QWidget& beside, QWidget* parent);

    // The slider of `control`, TailWidthSlider to WidePointSlider
    // (TailWidthBar, TailRadiusBar, TailBezierBar, WidePointBar).
    QSlider* slider(int control) const;
    // The tail as the sliders shape it, apart or not.
    TailEnd tail(bool apart) const;

signals:
    // A slider at a new position, whether the user or code moved it.
    void moved(int control, int position);
    // A drag begun or let go: a slider's moves before and after are steps
    // of their own.
    void dragged();

private:
    std::array<QSlider*, 4> sliders_;
};
