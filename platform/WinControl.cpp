/*
 * Collects the tab stops depth first from the topmost parent and links them pairwise, so setting
 * the order of a nested control also rebuilds the chain around it.
 */
#include "platform/WinControl.h"

#include <QWidget>

void TWinControl::SetTabOrder(std::initializer_list<TControl*> children)
{
    tabOrder_.assign(children);

    const TWinControl* root = this;
    while (root->Parent())
        root = root->Parent();
    std::vector<QWidget*> stops;
    root->CollectTabStops(stops);
    // Linked front to back: stops A, B, C give A-B, then B-C. Fewer than two stops link nothing.
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void TWinControl::CollectTabStops(std::vector<QWidget*>& stops) const
{
    for (const TControl* child : tabOrder_)
        child->CollectTabStops(stops);
}
