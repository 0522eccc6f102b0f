// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/BoardCurve.h"
#include "design/Units.h"

#include <QStringList>

// A long side may run this far past the corner where it meets an end
// before the corner counts as a hook.
inline constexpr double HookToleranceMm = 1.0;

// What makes an outline not the shape of a board. Each is only reported:
// such an outline can still be drawn, stored, printed and exported.
struct OutlineCheck {
    // The outline meets itself anywhere but where one piece of it hands
    // over to the next: two segments cross or touch, a segment loops or
    // runs back over itself, or two run over each other. Within a
    // micrometre counts as meeting. A loop or flap shorter than twice
    // HookToleranceMm along the curve is left alone, as a short hook is:
    // none of it lies farther than HookToleranceMm from where it closes.
    bool crossesItself = false;
    // A corner width below zero: the lower corners lie above the upper ones.
    bool insideOut = false;
    // The farthest a long side runs past a corner along the board, in mm
    // (0 when none does).
    double hookMm = 0;

    bool hooked() const { return hookMm > HookToleranceMm; }
    bool isBoard() const { return !crossesItself && !insideOut && !hooked(); }
};

OutlineCheck CheckOutline(const CurveChain& curve);

// What is wrong, one short sentence a user understands for each fault, in
// the order of OutlineCheck's fields; none for a board.
QStringList DescribeFaults(const OutlineCheck& check, Units units);
