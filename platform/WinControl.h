#pragma once
#include "platform/Control.h"

#include <initializer_list>

// A control that holds other controls (a form, a panel, a group box) and
// gives them their keyboard tab order.
class TWinControl : public TControl {
public:
    // The children in the order Tab visits them; a child that holds controls
    // is entered in its turn. Sets the whole window's focus chain anew.
    void SetTabOrder(std::initializer_list<TControl*> children);

    void CollectTabStops(std::vector<QWidget*>& stops) const override;

protected:
    using TControl::TControl;

private:
    std::vector<TControl*> tabOrder_;
};
