// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <memory>

// A canvas that keeps its picture in memory: the window's drawing surface,
// copied to the screen by the widget that shows it, and the surface tests
// draw on without a display.
class ImageCanvas {
public:
    ImageCanvas(int width, int height);
    ~ImageCanvas();

    Canvas& canvas();
    const Canvas& canvas() const;
    const QImage& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    // A new surface of this size, all white, as after the system cleared
    // the window; the pen is kept.
    void resize(int width, int height);

private:
    class Surface;

    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<Surface> canvas_;
};
