#include "platform/Panel.h"

#include <QApplication>
#include <QFrame>

TPanel::TPanel(TWinControl& parent, const QString& name) : TWinControl(new QFrame, &parent, name)
{
    auto* frame = As<QFrame>();
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    // Its own colour, not the window's white: the panel covers the drawing.
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
}
