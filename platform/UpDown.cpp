// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UpDown.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The box must have its layout before this is called; the arrows stack in the order of the calls.
QToolButton* addArrow(QWidget& box, Qt::ArrowType arrow, const QString& name, const QString& accessibleName)
{
    auto* button = new QToolButton(&box);
    button->setObjectName(name);
    button->setAccessibleName(accessibleName);
    button->setArrowType(arrow);
    // An arrow held down keeps emitting clicked, so the position goes on stepping.
    button->setAutoRepeat(true);
    // Reached by Tab and pressed by Space; a click leaves the focus where it is.
    button->setFocusPolicy(Qt::TabFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box.layout()->addWidget(button);
    return button;
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = addArrow(*this, Qt::UpArrow, QStringLiteral("up"), QStringLiteral("Next"));
    down_ = addArrow(*this, Qt::DownArrow, QStringLiteral("down"), QStringLiteral("Previous"));
    connect(up_, &QToolButton::clicked, this, [this] { step(btNext); });
    connect(down_, &QToolButton::clicked, this, [this] { step(btPrev); });
}

void UpDown::setRange(int minimum, int maximum)
{
    // A maximum below the minimum is raised to it, since std::clamp needs ordered bounds:
    // setRange(5, 3) gives 5 to 5. The position is pulled into the new range without a signal.
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDown::setPosition(int position)
{
    position_ = std::clamp(position, minimum_, maximum_);
}

void UpDown::step(TUDBtnType button)
{
    const int next = std::clamp(position_ + (button == btNext ? 1 : -1), minimum_, maximum_);
    // With the range 0 to 100 and the position at 100, btNext clamps 101 back to 100: nothing is
    // reported while stopsAtEnds_ is set, otherwise the press is still emitted.
    if (next == position_ && stopsAtEnds_)
        return;
    // Stored before the signal, so that a handler calling position() reads the new value.
    position_ = next;
    emit clicked(button);
}
