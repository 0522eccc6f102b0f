// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureWindow.h"

#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QWindow>

PictureWindow::PictureWindow(QWidget* parent) : QWidget(parent)
{
    // White, as the surface is: the redraw erases in white and measures by
    // black pixels, and nothing else shows between the surface and a child.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // The native window exists from the start so that the filter sees its
    // very first expose.
    create();
    windowHandle()->installEventFilter(this);
}

Canvas& PictureWindow::canvas()
{
    if (!picture_)
        picture_.emplace(width(), height());
    else if (picture_->width() != width() || picture_->height() != height())
        picture_->resize(width(), height());
    // Whoever takes the canvas draws on it: copy the result to the screen.
    update();
    return picture_->canvas();
}

QImage PictureWindow::picture() const
{
    return picture_ ? picture_->image().copy() : QImage();
}

// The picture is retained, so a window uncovered in part shows it again by
// itself; the paint event is for a window that comes up (shown, restored) or
// changes size. Raising it on every uncovering would also bring back, on an
// X server without compositing, a zoom window that the user has just closed
// over this one.
bool PictureWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle()) {
        const bool isExposed = windowHandle()->isExposed();
        const bool comesUp = isExposed && (!isExposed_ || size() != exposedSize_);
        isExposed_ = isExposed;
        if (comesUp) {
            exposedSize_ = size();
            emit exposed();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PictureWindow::paintEvent(QPaintEvent*)
{
    if (!picture_)
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, picture_->image());
}
