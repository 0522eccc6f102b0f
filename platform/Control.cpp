/*
 * Holds one Qt widget through a QPointer and passes geometry, naming and focus queries on to it.
 * The widget can be deleted by this control or by its Qt parent, and in the second case the
 * pointer turns null. Methods that read or change the widget need it alive.
 */
#include "platform/Control.h"

#include "platform/WinControl.h"

#include <QWidget>

TControl::TControl(QWidget* widget, TWinControl* parent, const QString& name) : widget_(widget), parent_(parent)
{
    if (parent)
        widget->setParent(parent->Widget());
    widget->setObjectName(name);
    widget->setAccessibleName(name);
}

TControl::~TControl()
{
    // The parent may already have taken the widget down with it.
    delete widget_.data();
}

QWidget* TControl::Widget() const
{
    return widget_.data();
}

QString TControl::Name() const
{
    return widget_->objectName();
}

int TControl::Left() const
{
    return widget_->x();
}

int TControl::Top() const
{
    return widget_->y();
}

int TControl::Width() const
{
    return widget_->width();
}

int TControl::Height() const
{
    return widget_->height();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget_->setGeometry(left, top, width, height);
}

bool TControl::Visible() const
{
    return widget_->isVisible();
}

void TControl::SetAccessibleName(const QString& name)
{
    widget_->setAccessibleName(name);
}

void TControl::CollectTabStops(std::vector<QWidget*>& stops) const
{
    // TabFocus is one bit of the policy, so StrongFocus and WheelFocus count too, while ClickFocus
    // does not.
    if (widget_->focusPolicy() & Qt::TabFocus)
        stops.push_back(widget_.data());
}
