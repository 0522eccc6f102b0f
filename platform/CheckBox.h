#pragma once
#include "platform/Event.h"
#include "platform/WinControl.h"

// A check box. OnClick runs on every change of its state, by the user or by
// code, and not when it is set to the state it has.
class TCheckBox : public TControl {
public:
    TCheckBox(TWinControl& parent, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Checked() const;
    void SetChecked(bool checked);

    TEvent<TObject*> OnClick;
};
