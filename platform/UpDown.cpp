#include "platform/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

QToolButton* AddArrow(QWidget& box, Qt::ArrowType arrow, const QString& name, const QString& accessibleName)
{
    auto* button = new QToolButton(&box);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box.layout()->addWidget(button);
    return button;
}

} // namespace

TUpDown::TUpDown(TWinControl& parent, const QString& name) : TControl(new QWidget, &parent, name)
{
    QWidget& box = *Widget();
    auto* layout = new QVBoxLayout(&box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton* up = AddArrow(box, Qt::UpArrow, QStringLiteral("up"), QStringLiteral("Next"));
    QToolButton* down = AddArrow(box, Qt::DownArrow, QStringLiteral("down"), QStringLiteral("Previous"));
    QObject::connect(up, &QToolButton::clicked, up, [this] { Step(btNext); });
    QObject::connect(down, &QToolButton::clicked, down, [this] { Step(btPrev); });
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
}

void TUpDown::Step(TUDBtnType button)
{
    const int next = std::clamp(position_ + (button == btNext ? 1 : -1), min_, max_);
    if (next == position_)
        return;
    position_ = next;
    OnClick(this, button);
}
