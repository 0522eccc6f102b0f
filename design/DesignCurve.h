// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/CurveChain.h"
#include "design/Outline.h"

// The board a design stands for, at true size in millimetres: its station
// outline when it is one (the tail's end at x = 0), else the outline of its
// sliders (BoardCurve, the left corners at x = 0); the centre line on y = 0
// either way. Everything that measures, exports or prints a design whatever
// its kind takes it from here.
CurveChain DesignCurve(const Sliders& design);
