/*
 * Wraps a QLabel that is fitted to its text and sent beneath its siblings again at each new
 * caption.
 */
#include "platform/Label.h"

#include <QLabel>

TLabel::TLabel(TWinControl& parent, const QString& name) : TControl(new QLabel, &parent, name)
{
    As<QLabel>()->lower();
}

QString TLabel::Caption() const
{
    return As<QLabel>()->text();
}

void TLabel::SetCaption(const QString& caption)
{
    As<QLabel>()->setText(caption);
    As<QLabel>()->adjustSize();
    As<QLabel>()->lower();
    SetAccessibleName(caption);
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    TControl::SetBounds(left, top, width, height);
    // Undoes the width and height just set, leaving the position.
    As<QLabel>()->adjustSize();
}
