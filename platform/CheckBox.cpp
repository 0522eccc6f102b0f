/*
 * Wraps a QCheckBox that alone holds the state; SetChecked reaches OnClick through the same signal
 * as a user's click, before it returns.
 */
#include "platform/CheckBox.h"

#include <QCheckBox>

TCheckBox::TCheckBox(TWinControl& parent, const QString& name) : TControl(new QCheckBox, &parent, name)
{
    // The clicked signal would not do here, as Qt does not emit it for setChecked.
    QObject::connect(As<QCheckBox>(), &QCheckBox::toggled, As<QCheckBox>(), [this] { OnClick(this); });
}

QString TCheckBox::Caption() const
{
    return As<QCheckBox>()->text();
}

void TCheckBox::SetCaption(const QString& caption)
{
    As<QCheckBox>()->setText(caption);
    SetAccessibleName(caption);
}

bool TCheckBox::Checked() const
{
    return As<QCheckBox>()->isChecked();
}

void TCheckBox::SetChecked(bool checked)
{
    As<QCheckBox>()->setChecked(checked);
}
