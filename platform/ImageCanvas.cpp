// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageCanvas.h"

class ImageCanvas::Surface : public PainterCanvas {
public:
    Surface(QPainter& painter, const QImage& image) : PainterCanvas(painter), image_(image) {}

    TColor Pixels(int x, int y) const override
    {
        // Outside the image reads as white: in a 100 pixel wide image, x = 100 is already outside.
        if (!image_.valid(x, y))
            return clWhite;
        // Drops the alpha byte: 0xFFFF0000 becomes 0xFF0000.
        return image_.pixel(x, y) & 0xFFFFFF;
    }

private:
    const QImage& image_;
};

ImageCanvas::ImageCanvas(int width, int height)
{
    resize(width, height);
}

Canvas& ImageCanvas::canvas()
{
    return *canvas_;
}

const Canvas& ImageCanvas::canvas() const
{
    return *canvas_;
}

ImageCanvas::~ImageCanvas() = default;

void ImageCanvas::resize(int width, int height)
{
    Canvas::TPen pen;
    if (canvas_)
        pen = canvas_->Pen;
    // The canvas refers to the painter and the painter draws on the image, so they are released in
    // that order before the image is replaced.
    canvas_.reset();
    painter_.reset();
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>();
    // A zero width or height gives a null image, which no painter can begin on.
    if (!image_.isNull())
        painter_->begin(&image_);
    canvas_ = std::make_unique<Surface>(*painter_, image_);
    canvas_->Pen = pen;
}
