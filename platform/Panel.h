#pragma once
#include "platform/WinControl.h"

// A raised panel in the system's face colour that holds other controls.
class TPanel : public TWinControl {
public:
    TPanel(TWinControl& parent, const QString& name);
};
