#pragma once
#include "platform/WinControl.h"

// A text label. It sizes itself to its text and lies beneath the controls
// beside it, as a label drawn on its parent would.
class TLabel : public TControl {
public:
    TLabel(TWinControl& parent, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
    // Keeps the position; the size always fits the text.
    void SetBounds(int left, int top, int width, int height) override;
};
