/*
 * Wraps a QPushButton whose clicked signal raises OnClick with this object as sender; the caption
 * doubles as the accessible name.
 */
#include "platform/Button.h"

#include <QPushButton>

TButton::TButton(TWinControl& parent, const QString& name) : TControl(new QPushButton, &parent, name)
{
    // With the widget as context object, the connection ends when the widget goes.
    QObject::connect(As<QPushButton>(), &QPushButton::clicked, As<QPushButton>(), [this] { OnClick(this); });
}

QString TButton::Caption() const
{
    return As<QPushButton>()->text();
}

void TButton::SetCaption(const QString& caption)
{
    As<QPushButton>()->setText(caption);
    SetAccessibleName(caption);
}

void TButton::SetHint(const QString& hint)
{
    hint_ = hint;
    As<QPushButton>()->setAccessibleDescription(hint);
}
