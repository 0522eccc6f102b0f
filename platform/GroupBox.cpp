/*
 * Wraps a QGroupBox that takes no keyboard focus itself; setting the caption also renames the
 * group for assistive tools.
 */
#include "platform/GroupBox.h"

#include <QGroupBox>

TGroupBox::TGroupBox(TWinControl& parent, const QString& name) : TWinControl(new QGroupBox, &parent, name)
{
    As<QGroupBox>()->setFocusPolicy(Qt::NoFocus);
}

QString TGroupBox::Caption() const
{
    return As<QGroupBox>()->title();
}

void TGroupBox::SetCaption(const QString& caption)
{
    As<QGroupBox>()->setTitle(caption);
    SetAccessibleName(caption);
}
