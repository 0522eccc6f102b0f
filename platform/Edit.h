#pragma once
#include "platform/WinControl.h"

// A one-line edit box.
class TEdit : public TControl {
public:
    TEdit(TWinControl& parent, const QString& name);

    QString Text() const;
    void SetText(const QString& text);
    // The most characters the user can type; 0 means no limit.
    void SetMaxLength(int length);
    int MaxLength() const;
};
