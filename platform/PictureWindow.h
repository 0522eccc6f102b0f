// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ImageCanvas.h"

#include <QImage>
#include <QSize>
#include <QWidget>
#include <optional>

// A top-level window whose drawing is kept in an image of its client size;
// paintEvent only copies that image to the screen. exposed() is the window's
// paint event: it is emitted when the window system shows, restores or
// resizes the window, never because Qt repaints the widget (a hover, a
// child's repaint) or part of the window is uncovered.
class PictureWindow : public QWidget {
    Q_OBJECT

public:
    explicit PictureWindow(QWidget* parent = nullptr);

    // The drawing surface of the client area. A new size gives a new white
    // surface, as after the system cleared the window.
    Canvas& canvas();
    // What the surface holds now (a null image before the first drawing).
    QImage picture() const;

signals:
    void exposed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<ImageCanvas> picture_; // made at the first drawing
    bool isExposed_ = false;
    QSize exposedSize_;
};
