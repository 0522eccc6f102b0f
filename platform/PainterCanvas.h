// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/Canvas.h"

class QPainter;

// Canvas operations on a QPainter that is already active on its device
// (an image or a printer). Antialiasing is off: lines and curves land on
// whole pixels, the same every time.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter);

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void PolyBezier(std::span<const TPoint> points) override;
    TColor Pixels(int x, int y) const override;
    void TextOut(int x, int y, const QString& text) override;
    int TextHeight(const QString& text) const override;

protected:
    QPainter& painter() { return painter_; }

private:
    void applyPen();

    QPainter& painter_;
    TPoint current_;
};
