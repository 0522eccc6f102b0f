#include "platform/Edit.h"

#include <QLineEdit>

namespace {
// QLineEdit's own ceiling, which it reports when there is no limit.
constexpr int Unlimited = 32767;
} // namespace

TEdit::TEdit(TWinControl& parent, const QString& name) : TControl(new QLineEdit, &parent, name) {}

QString TEdit::Text() const
{
    return As<QLineEdit>()->text();
}

void TEdit::SetText(const QString& text)
{
    As<QLineEdit>()->setText(text);
}

void TEdit::SetMaxLength(int length)
{
    As<QLineEdit>()->setMaxLength(length > 0 ? length : Unlimited);
}

int TEdit::MaxLength() const
{
    const int length = As<QLineEdit>()->maxLength();
    return length == Unlimited ? 0 : length;
}
