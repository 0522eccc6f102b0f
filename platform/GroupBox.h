#pragma once
#include "platform/WinControl.h"

// A framed group of controls under a caption.
class TGroupBox : public TWinControl {
public:
    TGroupBox(TWinControl& parent, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
};
