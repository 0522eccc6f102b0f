#pragma once
#include "platform/Event.h"
#include "platform/WinControl.h"

// A push button.
class TButton : public TControl {
public:
    TButton(TWinControl& parent, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
    // Kept with the button and told to screen readers; never popped up.
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);

    TEvent<TObject*> OnClick;

private:
    QString hint_;
};
